// The change sequence and the WPS watch as tables: a script of events in,
// the steps the driver is told to take out, and how the change ends.
#include "ChangeSequence.h"
#include "Timeouts.h"
#include <QtTest>

namespace {
constexpr int32_t Login = 2, GetConfig = 6, SetIp = 4, SetMode = 10, WpsPbc = 7;

// One event of a script: "reply W R", "timeout W", "settled", "other W"
// (a reply to a request the change did not send).
struct TEvent {
    enum Kind { Reply, Timeout, Settled } Kind;
    int32_t Wait = 0;
    intptr_t Result = 1;
};
TEvent Reply(int32_t wait, intptr_t result = 1) { return {TEvent::Reply, wait, result}; }
TEvent Timeout(int32_t wait) { return {TEvent::Timeout, wait}; }
TEvent Settled() { return {TEvent::Settled}; }

QString StepText(const TChangeStep& step)
{
    switch (step.Kind) {
    case TChangeStep::Nothing:
        return QStringLiteral("-");
    case TChangeStep::SendLogin:
        return step.LogoutFirst ? QStringLiteral("logout+login") : QStringLiteral("login");
    case TChangeStep::SendSet:
        return QStringLiteral("set");
    case TChangeStep::Settle:
        return QStringLiteral("settle %1").arg(step.SettleMs);
    case TChangeStep::ReadBack:
        return QStringLiteral("read");
    case TChangeStep::Handover:
        return QStringLiteral("handover");
    case TChangeStep::Finish:
        return QStringLiteral("finish %1").arg(int(step.Outcome));
    }
    return QString();
}

const TChangeKind IpChange{SetIp, true, false, true, false};
const TChangeKind ModeChange{SetMode, false, true, false, false};
const TChangeKind WpsStart{WpsPbc, false, false, true, true};
}

Q_DECLARE_METATYPE(TChangeKind)
Q_DECLARE_METATYPE(QList<TEvent>)

class TestChangeSequence : public QObject {
    Q_OBJECT
private slots:
    void script_data();
    void script();
    void wps_data();
    void wps();
};

void TestChangeSequence::script_data()
{
    QTest::addColumn<TChangeKind>("kind");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QList<TEvent>>("events");
    QTest::addColumn<QStringList>("steps"); // the start's step, then one per event
    QTest::newRow("address accepted") << IpChange << true
                                      << QList<TEvent>{Reply(SetIp), Settled(), Reply(GetConfig)}
                                      << QStringList{"set", "settle 3000", "read", "finish 0"};
    QTest::newRow("logged out first") << IpChange << false
                                      << QList<TEvent>{Reply(Login), Reply(SetIp), Settled(), Reply(GetConfig)}
                                      << QStringList{"login", "set", "settle 3000", "read", "finish 0"};
    QTest::newRow("refused") << IpChange << true << QList<TEvent>{Reply(SetIp, 0)}
                             << QStringList{"set", "finish 5"};
    QTest::newRow("silence, re-login, accepted")
        << IpChange << true << QList<TEvent>{Timeout(SetIp), Reply(Login), Reply(SetIp), Settled(), Reply(GetConfig)}
        << QStringList{"set", "logout+login", "set", "settle 3000", "read", "finish 0"};
    QTest::newRow("silence twice") << IpChange << true << QList<TEvent>{Timeout(SetIp), Reply(Login), Timeout(SetIp)}
                                   << QStringList{"set", "logout+login", "set", "finish 4"};
    QTest::newRow("no second login after the first") << IpChange << false
                                                     << QList<TEvent>{Reply(Login), Timeout(SetIp)}
                                                     << QStringList{"login", "set", "finish 4"};
    QTest::newRow("re-login refused") << IpChange << true << QList<TEvent>{Timeout(SetIp), Reply(Login, 0)}
                                      << QStringList{"set", "logout+login", "finish 3"};
    QTest::newRow("re-login silent") << IpChange << true << QList<TEvent>{Timeout(SetIp), Timeout(Login)}
                                     << QStringList{"set", "logout+login", "finish 4"};
    QTest::newRow("read-back silent") << IpChange << true << QList<TEvent>{Reply(SetIp), Settled(), Timeout(GetConfig)}
                                      << QStringList{"set", "settle 3000", "read", "finish 4"};
    QTest::newRow("others' messages ignored")
        << IpChange << true
        << QList<TEvent>{Reply(GetConfig), Timeout(Login), Reply(SetMode), Reply(SetIp), Reply(SetIp), Settled(),
                         Reply(GetConfig)}
        << QStringList{"set", "-", "-", "-", "settle 3000", "-", "read", "finish 0"};
    QTest::newRow("mode: read, then settle") << ModeChange << true
                                             << QList<TEvent>{Reply(SetMode), Reply(GetConfig), Settled()}
                                             << QStringList{"set", "read", "settle 3000", "finish 0"};
    QTest::newRow("mode: re-login without logout") << ModeChange << true
                                                   << QList<TEvent>{Timeout(SetMode), Reply(Login), Reply(SetMode, 0)}
                                                   << QStringList{"set", "login", "set", "finish 5"};
    QTest::newRow("wps hands over") << WpsStart << true << QList<TEvent>{Reply(WpsPbc), Reply(GetConfig)}
                                    << QStringList{"set", "handover", "-"};
}

void TestChangeSequence::script()
{
    QFETCH(TChangeKind, kind);
    QFETCH(bool, loggedIn);
    QFETCH(QList<TEvent>, events);
    CChangeSequence change(kind);
    QStringList steps{StepText(change.Start(loggedIn))};
    for (const TEvent& e : events) {
        const TChangeStep step = e.Kind == TEvent::Reply     ? change.OnReply(e.Wait, e.Result)
                                 : e.Kind == TEvent::Timeout ? change.OnTimeout(e.Wait)
                                                             : change.OnSettled();
        steps << StepText(step);
    }
    QTEST(steps, "steps");
}

void TestChangeSequence::wps_data()
{
    QTest::addColumn<bool>("accessPoint");
    QTest::addColumn<QList<qint64>>("statuses"); // code, time (ms) pairs; -1 = the run's limit
    QTest::addColumn<QStringList>("steps");
    const QString configuredSettle = QStringLiteral("read %1").arg(Timeouts::WpsConfiguredSettle);
    const QString idleSettle = QStringLiteral("read %1").arg(Timeouts::WpsIdleSettle);
    QTest::newRow("ap configured") << true << QList<qint64>{3, 0, 11, 500, 34, 3000}
                                   << QStringList{"-", "-", configuredSettle};
    QTest::newRow("client configured") << false << QList<qint64>{3, 0, 34, 3000} << QStringList{"-", "finish 0"};
    QTest::newRow("idle soon after start") << true << QList<qint64>{3, 0, 1, 100000}
                                           << QStringList{"-", idleSettle};
    QTest::newRow("idle too late") << true << QList<qint64>{3, 0, 1, 100001} << QStringList{"-", "finish 5"};
    QTest::newRow("idle without start") << false << QList<qint64>{1, 10} << QStringList{"finish 5"};
    QTest::newRow("fail") << true << QList<qint64>{3, 0, 2, 500} << QStringList{"-", "finish 5"};
    QTest::newRow("no end") << true << QList<qint64>{3, 0, 12, 500, -1, 180000} << QStringList{"-", "-", "finish 4"};
    QTest::newRow("nothing after the end") << false << QList<qint64>{34, 0, 2, 10, -1, 180000}
                                           << QStringList{"finish 0", "-", "-"};
}

void TestChangeSequence::wps()
{
    QFETCH(bool, accessPoint);
    QFETCH(QList<qint64>, statuses);
    CWpsWatch watch(accessPoint);
    QStringList steps;
    for (qsizetype n = 0; n + 1 < statuses.size(); n += 2) {
        const TChangeStep step = statuses[n] < 0 ? watch.OnRunTimeout() : watch.OnStatus(statuses[n], statuses[n + 1]);
        steps << (step.Kind == TChangeStep::ReadBack ? QStringLiteral("read %1").arg(step.SettleMs) : StepText(step));
    }
    QTEST(steps, "steps");
    QVERIFY(!watch.Running());
}

QTEST_GUILESS_MAIN(TestChangeSequence)
#include "tst_ChangeSequence.moc"

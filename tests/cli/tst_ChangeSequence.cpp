// The change sequence as tables: a script of events in, the steps the
// driver is told to take out, and how the change ends.
#include "ChangeSequence.h"
#include <QtTest>

namespace {
// The request codes the scripts name as what a reply or timeout answers; they only need to differ
// from one another.
constexpr int32_t Login = 2, GetConfig = 6, SetIp = 4, SetMode = 10, WpsPbc = 7;

// One event of a script: "reply W R", "timeout W", "settled", "other W"
// (a reply to a request the change did not send).
struct TEvent {
    enum Kind { Reply, Timeout, Settled, ReadBackAfter } Kind;
    // Wait holds the request a reply or timeout answers, or for ReadBackAfter the pause in
    // milliseconds. Result is the reply's outcome: 1 accepted and 0 refused, as the rows use it.
    int32_t Wait = 0;
    intptr_t Result = 1;
};
TEvent Reply(int32_t wait, intptr_t result = 1) { return {TEvent::Reply, wait, result}; }
TEvent Timeout(int32_t wait) { return {TEvent::Timeout, wait}; }
TEvent Settled() { return {TEvent::Settled}; }
// the WPS run's end, as the driver passes it on (pause in milliseconds)
TEvent ReadBackAfter(unsigned settleMs) { return {TEvent::ReadBackAfter, int32_t(settleMs)}; }

// Renders a step as the rows spell it. A Finish shows its outcome as a number, which the rows give
// as 0 accepted, 5 refused, 4 silence and 3 re-login refused.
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

// The first field is the request the change sends. The rows show how the three kinds differ: the
// address change logs out before logging in again and settles before reading back. The mode change
// reads back before settling and logs in again without a logout. The WPS start hands over after
// its reply.
const TChangeKind IpChange{SetIp, true, false, true, false};
const TChangeKind ModeChange{SetMode, false, true, false, false};
const TChangeKind WpsStart{WpsPbc, false, false, true, true};
}

// Registered so that QTest columns can hold these types.
Q_DECLARE_METATYPE(TChangeKind)
Q_DECLARE_METATYPE(QList<TEvent>)

class TestChangeSequence : public QObject {
    Q_OBJECT
private slots:
    void script_data();
    void script();
};

void TestChangeSequence::script_data()
{
    QTest::addColumn<TChangeKind>("kind");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QList<TEvent>>("events");
    // Has one more entry than there are events, because the step Start returns comes first.
    QTest::addColumn<QStringList>("steps"); // the start's step, then one per event
    QTest::newRow("address accepted") << IpChange << true
                                      << QList<TEvent>{Reply(SetIp), Settled(), Reply(GetConfig)}
                                      << QStringList{"set", "settle 3000", "read", "finish 0"};
    // Not logged in: Start asks for a login, without a logout, before the set.
    QTest::newRow("logged out first") << IpChange << false
                                      << QList<TEvent>{Reply(Login), Reply(SetIp), Settled(), Reply(GetConfig)}
                                      << QStringList{"login", "set", "settle 3000", "read", "finish 0"};
    QTest::newRow("refused") << IpChange << true << QList<TEvent>{Reply(SetIp, 0)}
                             << QStringList{"set", "finish 5"};
    QTest::newRow("silence, re-login, accepted")
        << IpChange << true << QList<TEvent>{Timeout(SetIp), Reply(Login), Reply(SetIp), Settled(), Reply(GetConfig)}
        << QStringList{"set", "logout+login", "set", "settle 3000", "read", "finish 0"};
    // Only one re-login is tried, so a second silence ends the change with outcome 4.
    QTest::newRow("silence twice") << IpChange << true << QList<TEvent>{Timeout(SetIp), Reply(Login), Timeout(SetIp)}
                                   << QStringList{"set", "logout+login", "set", "finish 4"};
    // The login at the start uses up the one re-login, so the first silence ends the change.
    QTest::newRow("no second login after the first") << IpChange << false
                                                     << QList<TEvent>{Reply(Login), Timeout(SetIp)}
                                                     << QStringList{"login", "set", "finish 4"};
    QTest::newRow("re-login refused") << IpChange << true << QList<TEvent>{Timeout(SetIp), Reply(Login, 0)}
                                      << QStringList{"set", "logout+login", "finish 3"};
    QTest::newRow("re-login silent") << IpChange << true << QList<TEvent>{Timeout(SetIp), Timeout(Login)}
                                     << QStringList{"set", "logout+login", "finish 4"};
    QTest::newRow("read-back silent") << IpChange << true << QList<TEvent>{Reply(SetIp), Settled(), Timeout(GetConfig)}
                                      << QStringList{"set", "settle 3000", "read", "finish 4"};
    // Traced: a read-back reply before any read, a timeout for a request not awaited and another
    // kind's reply each give no step. The first SetIp reply starts the settle and the second is
    // ignored. Settling then asks for the read, and its reply finishes the change.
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
    // Once the change has handed over, a read-back reply no longer moves it.
    QTest::newRow("wps hands over") << WpsStart << true << QList<TEvent>{Reply(WpsPbc), Reply(GetConfig)}
                                    << QStringList{"set", "handover", "-"};
    // The WPS run's end arrives through ReadBackAfter, whose pause, 10000 ms here, becomes the
    // settle.
    QTest::newRow("wps run ended well") << WpsStart << true
                                        << QList<TEvent>{Reply(WpsPbc), ReadBackAfter(10000), Settled(), Reply(GetConfig)}
                                        << QStringList{"set", "handover", "settle 10000", "read", "finish 0"};
    QTest::newRow("wps refused") << WpsStart << true << QList<TEvent>{Reply(WpsPbc, 0)} << QStringList{"set", "finish 5"};
    // The script ends mid-change: after the re-login the set is sent again and nothing has
    // finished.
    QTest::newRow("wps silent: logout, login") << WpsStart << true << QList<TEvent>{Timeout(WpsPbc), Reply(Login)}
                                               << QStringList{"set", "logout+login", "set"};
}

void TestChangeSequence::script()
{
    QFETCH(TChangeKind, kind);
    QFETCH(bool, loggedIn);
    QFETCH(QList<TEvent>, events);
    // A fresh sequence per row; its Start step is recorded before any event.
    CChangeSequence change(kind);
    QStringList steps{StepText(change.Start(loggedIn))};
    for (const TEvent& e : events) {
        // Any event that is not a reply, a timeout or a ReadBackAfter is taken as Settled.
        const TChangeStep step = e.Kind == TEvent::Reply           ? change.OnReply(e.Wait, e.Result)
                                 : e.Kind == TEvent::Timeout       ? change.OnTimeout(e.Wait)
                                 : e.Kind == TEvent::ReadBackAfter ? change.ReadBackAfter(unsigned(e.Wait))
                                                                   : change.OnSettled();
        steps << StepText(step);
    }
    QTEST(steps, "steps");
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestChangeSequence)
#include "tst_ChangeSequence.moc"

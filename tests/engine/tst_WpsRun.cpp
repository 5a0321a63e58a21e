// What a WPS run's statuses decide, on a clock the test moves.
#include "WpsRun.h"
#include "WpsStatus.h"
#include <QtTest>

using TTimedStatus = QPair<qint64, qint64>; // at (ms since the run began), status
// Registers the pair as a metatype so QTest can carry lists of it in a data column.
Q_DECLARE_METATYPE(TTimedStatus)

class TestWpsRun : public QObject {
    Q_OBJECT

private slots:
    void statusesDecide_data()
    {
        QTest::addColumn<bool>("client");
        QTest::addColumn<QList<TTimedStatus>>("statuses");
        QTest::addColumn<int>("decided"); // the first step that is not Wait
        // Rows where no status decides expect Wait, the value step keeps if the loop ends without
        // a decision.
        const int wait = int(TWpsStep::Wait);
        QTest::newRow("AP: start, progress, idle soon") << false << QList<TTimedStatus>{{0, 3}, {10, 4}, {20, 6}, {5000, 1}}
                                                        << int(TWpsStep::ReadBackAfterIdle);
        QTest::newRow("AP: idle at the window's edge") << false << QList<TTimedStatus>{{0, 3}, {100000, 1}}
                                                       << int(TWpsStep::ReadBackAfterIdle);
        // One millisecond past the previous row turns success into failure, so the window includes
        // its 100000 ms edge.
        QTest::newRow("AP: idle past the window") << false << QList<TTimedStatus>{{0, 3}, {100001, 1}}
                                                  << int(TWpsStep::Failed);
        QTest::newRow("idle without a start of this run") << false << QList<TTimedStatus>{{0, 4}, {10, 1}}
                                                          << int(TWpsStep::Failed);
        // Counted from 90000, idle at 150000 is 60000 ms in and succeeds; counted from 0 it would
        // be 150000 ms and fail.
        QTest::newRow("the window counts from the latest start")
            << false << QList<TTimedStatus>{{0, 3}, {90000, 3}, {150000, 1}} << int(TWpsStep::ReadBackAfterIdle);
        QTest::newRow("AP: configured") << false << QList<TTimedStatus>{{0, 3}, {10, 34}}
                                        << int(TWpsStep::ReadBackAfterConfigured);
        QTest::newRow("client: configured ends the run") << true << QList<TTimedStatus>{{0, 3}, {10, 34}}
                                                         << int(TWpsStep::Succeeded);
        QTest::newRow("failure") << false << QList<TTimedStatus>{{0, 3}, {10, 2}} << int(TWpsStep::Failed);
        QTest::newRow("progress only decides nothing") << true << QList<TTimedStatus>{{0, 3}, {10, 4}, {20, 257}}
                                                       << wait;
    }
    void statusesDecide()
    {
        QFETCH(bool, client);
        QFETCH(QList<TTimedStatus>, statuses);
        QFETCH(int, decided);
        // The clock starts away from zero, so row times only work as offsets from begin.
        int64_t now = 1'000'000;
        const int64_t begin = now;
        // The lambda captures now by reference, so each assignment in the loop moves the run's
        // clock before OnStatus reads it.
        CWpsRun run([&now] { return now; }, client);
        TWpsStep step = TWpsStep::Wait;
        for (const TTimedStatus& s : statuses) {
            now = begin + s.first;
            step = run.OnStatus(s.second);
            // Stops at the first decision, so later statuses in a row cannot change the step that
            // is compared.
            if (step != TWpsStep::Wait)
                break;
        }
        QCOMPARE(int(step), decided);
    }

    // Each run keeps its own start: an earlier run's start does not make a
    // later run's "Idle" a success.
    void startIsPerRun()
    {
        int64_t now = 0;
        CWpsRun first([&now] { return now; }, false);
        QCOMPARE(first.OnStatus(WpsStatus::Start), TWpsStep::Wait);
        now = 10;
        CWpsRun second([&now] { return now; }, false);
        // The second run is created after the first has started, yet it reports no start of its
        // own.
        QVERIFY(!second.Started());
        QCOMPARE(second.OnStatus(WpsStatus::Idle), TWpsStep::Failed);
    }
};

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TestWpsRun)
#include "tst_WpsRun.moc"

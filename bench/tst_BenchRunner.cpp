// The benchmark runner's own logic: reading the probe's lines, medians,
// and running a child to its end or its time limit.
#include "ChildRun.h"
#include "Stats.h"

#include <QtTest>

class TestBenchRunner : public QObject {
    Q_OBJECT
private slots:
    void field_data();
    void field();
    void median_data();
    void median();
    void smallestLeavesFailedRunsOut();
    void runChildCollectsLinesAndExitCode();
    void runChildEndsAHungChild();
};

void TestBenchRunner::field_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("word then number") << "first-paint 12345" << "first-paint" << "12345";
    QTest::newRow("key=value") << "idle cpu-ms=71.5 wall-ms=10001.2" << "wall-ms" << "10001.2";
    QTest::newRow("first of several") << "idle cpu-ms=71.5 wall-ms=10001.2" << "cpu-ms" << "71.5";
    // "ms" occurs only inside "painted-ms=", where it follows a '-', so it is not a key of its
    // own.
    QTest::newRow("a key ending another is not it") << "discovery painted-ms=4.6" << "ms" << "";
    // Field skips the occurrence inside painted-ms and takes the one that follows a space.
    QTest::newRow("found after a longer key") << "discovery painted-ms=4.6 ms=2" << "ms" << "2";
    QTest::newRow("missing") << "discovery listed=10" << "filled-ms" << "";
}

void TestBenchRunner::field()
{
    QFETCH(QString, line);
    QFETCH(QString, key);
    QFETCH(QString, value);
    ChildResult r;
    // The first line names no key, so every row also checks that the search moves on to the next
    // line.
    r.Lines = {"error nothing here", line.toStdString()};
    QCOMPARE(QString::fromStdString(r.Field(key.toStdString())), value);
    // Number is NaN exactly where Field finds nothing.
    QCOMPARE(std::isnan(r.Number(key.toStdString())), value.isEmpty());
}

void TestBenchRunner::median_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("median");
    QTest::newRow("odd count") << QList<double>{5, 1, 3} << 3.0;
    QTest::newRow("even count") << QList<double>{4, 1, 3, 2} << 2.5;
    // Without the NaNs, 7, 9, 8 sorts to 7, 8, 9, whose middle value is 8.
    QTest::newRow("failed runs left out") << QList<double>{NAN, 7, NAN, 9, 8} << 8.0;
}

void TestBenchRunner::median()
{
    QFETCH(QList<double>, values);
    QFETCH(double, median);
    QCOMPARE(Median(std::vector<double>(values.begin(), values.end())), median);
    QVERIFY(std::isnan(Median({NAN, NAN})));
}

void TestBenchRunner::smallestLeavesFailedRunsOut()
{
    QCOMPARE(Smallest({NAN, 4, 2, NAN, 3}), 2.0);
    // An all-NaN list and an empty list both have no smallest value.
    QVERIFY(std::isnan(Smallest({NAN})));
    QVERIFY(std::isnan(Smallest({})));
}

void TestBenchRunner::runChildCollectsLinesAndExitCode()
{
    ChildCommand command;
    // Only the prefixed line is kept, the standard error output goes to Errors, and exit 3 makes
    // the run not Ok.
    command.Argv = {"/bin/sh", "-c", "echo other; echo \"bench: v=$KVA_X\"; echo oops >&2; exit 3"};
    // Env reaches the child, which prints it back as v=42.
    command.Env = {{"KVA_X", "42"}};
    const ChildResult r = RunChild(command);
    QCOMPARE(r.ExitCode, 3);
    QVERIFY(!r.TimedOut);
    QVERIFY(!r.Ok());
    QCOMPARE(r.Lines, std::vector<std::string>{"v=42"});
    QCOMPARE(r.Number("v"), 42.0);
    QCOMPARE(QString::fromStdString(r.Errors), QStringLiteral("oops\n"));
    QVERIFY(r.StartNs > 0);
}

void TestBenchRunner::runChildEndsAHungChild()
{
    ChildCommand command;
    command.Argv = {"/bin/sleep", "60"};
    // sleep outlives the 100 ms limit and is killed with its group, so it never exits normally.
    command.TimeoutMs = 100;
    const ChildResult r = RunChild(command);
    QVERIFY(r.TimedOut);
    QCOMPARE(r.ExitCode, -1);
}

QTEST_GUILESS_MAIN(TestBenchRunner)
#include "tst_BenchRunner.moc"

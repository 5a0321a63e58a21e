// The built kva-setup-cli before it talks to any device: help, refusals of
// the command line, and that it needs no display (it never opens a socket
// in these cases, so this runs outside the private network).
#include "CliRun.h"
#include <QtTest>

// Each slot runs the built program on a row's arguments and checks its exit code, standard output
// and standard error.
class TestCliProgram : public QObject {
    Q_OBJECT
private slots:
    void help_data();
    void help();
    void usageRefused_data();
    void usageRefused();
    void linksNoDisplayLibrary_data();
    void linksNoDisplayLibrary();
};

void TestCliProgram::help_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("usage");
    QTest::newRow("program") << QStringList{"--help"} << "Usage: kva-setup-cli COMMAND [ARGUMENTS] [OPTIONS]\n";
    // Each command's help must begin with its own usage line. The trailing space in the expected
    // prefix makes the command match as a whole word.
    for (const char* command : {"discover", "show", "set-mode", "set-ip", "set-wireless", "survey", "join", "wps",
                                "apply"})
        QTest::addRow("%s", command) << QStringList{QString::fromLatin1(command), "--help"}
                                     << QStringLiteral("Usage: kva-setup-cli %1 ").arg(QLatin1String(command));
}

void TestCliProgram::help()
{
    QFETCH(QStringList, args);
    QFETCH(QString, usage);
    // RunCli runs the program with these arguments and returns its exit code and its captured
    // standard output and standard error.
    const TCliResult run = RunCli(args);
    QCOMPARE(run.Exit, 0);
    QVERIFY2(run.Out.startsWith(usage), qPrintable(run.Out));
    // Help goes only to standard output; standard error must be empty.
    QCOMPARE(run.Err, QString());
}

void TestCliProgram::usageRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("err");
    // Every refusal here exits with 1, prints nothing on standard output, and names the help that
    // applies.
    QTest::newRow("no command") << QStringList() << "kva-setup-cli: name a command (see kva-setup-cli --help)\n";
    QTest::newRow("unknown command") << QStringList{"reboot"}
                                     << "kva-setup-cli: unknown command \"reboot\" (see kva-setup-cli --help)\n";
    // show refuses --password as an unknown option and quotes the option back.
    QTest::newRow("password option") << QStringList{"show", "AA", "--password", "x"}
                                     << "kva-setup-cli show: unknown option --password (see kva-setup-cli show --help)\n";
    // static needs all three of address, mask and gateway; one address alone gets the form
    // message.
    QTest::newRow("set-ip form") << QStringList{"set-ip", "AA", "static", "10.0.0.2"}
                                 << "kva-setup-cli set-ip: expected \"dhcp\" or \"static ADDRESS MASK GATEWAY\" "
                                    "(see kva-setup-cli set-ip --help)\n";
}

void TestCliProgram::usageRefused()
{
    QFETCH(QStringList, args);
    const TCliResult run = RunCli(args);
    QCOMPARE(run.Exit, 1);
    QCOMPARE(run.Out, QString());
    QTEST(run.Err, "err");
}

void TestCliProgram::linksNoDisplayLibrary_data()
{
    QTest::addColumn<QString>("library");
    // Gui, Widgets, OpenGL, PrintSupport, X, GL, EGL and jpeg are display-side libraries the
    // program must not load.
    for (const char* name : {"libQt6Gui", "libQt6Widgets", "libQt6OpenGL", "libQt6PrintSupport", "libxcb", "libX11",
                             "libGL", "libEGL", "libjpeg"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestCliProgram::linksNoDisplayLibrary()
{
    QFETCH(QString, library);
    QProcess ldd;
    // KVA_CLI is a string literal naming the built program; ldd prints the shared libraries it
    // would load.
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(KVA_CLI)});
    // The wait gives up after 30 seconds.
    QVERIFY(ldd.waitForFinished(30000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    // Requiring libQt6Core first proves that ldd listed libraries, so an empty or failed listing
    // cannot pass the absence check.
    QVERIFY2(libraries.contains(QLatin1String("libQt6Core")), qPrintable(libraries));
    // This is a substring match, so libGL also rules out any library whose name begins with libGL.
    QVERIFY2(!libraries.contains(library), qPrintable(libraries));
}

QTEST_GUILESS_MAIN(TestCliProgram)
#include "tst_CliProgram.moc"

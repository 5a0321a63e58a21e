// The private test network script: it refuses to start anything outside a
// network of its own, builds the network its options ask for, passes the
// command's exit code on and leaves nothing behind, also when interrupted.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

// Exit codes of the script that the tests rely on: ExitUsage for options it rejects, ExitRefused
// when it will not run the command outside a private network, and ExitSetup, which
// worksWithoutRoot takes to mean user namespaces are not allowed.
constexpr int ExitUsage = 2;
constexpr int ExitRefused = 3;
constexpr int ExitSetup = 4;

// If KVA_SOURCE_DIR is unset, the path becomes "/tests/netns/kva-netns", and the existence check
// in initTestCase fails.
QString Script()
{
    return qEnvironmentVariable("KVA_SOURCE_DIR") + QStringLiteral("/tests/netns/kva-netns");
}

struct RunResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Waits up to 60 s. On a time-out it kills the process and returns ExitCode -1 with empty output,
// so no expected exit code can match by accident.
RunResult Run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    RunResult result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash or a signal also gives -1 rather than whatever exitCode() holds.
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

RunResult RunScript(const QStringList& args)
{
    return Run(Script(), args);
}

// Sorted words, for comparing sets of names and addresses.
QString Sorted(const QString& words)
{
    // Splitting on any whitespace and sorting makes order and spacing irrelevant, e.g. " veth0
    // lo\n" becomes "lo veth0".
    QStringList list = words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    list.sort();
    return list.join(QLatin1Char(' '));
}

// The machine's own interfaces, as the script must leave them.
QString HostLinks()
{
    // Each "ip -o link" line looks like "2: eth0@if5: <...>". Field 1 between colons is "
    // eth0@if5", the part before '@' is "eth0", and trimming gives the bare name.
    const RunResult r = Run(QStringLiteral("ip"), {QStringLiteral("-o"), QStringLiteral("link")});
    QStringList names;
    for (const QString& line : r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names << line.section(QLatin1Char(':'), 1, 1).section(QLatin1Char('@'), 0, 0).trimmed();
    return Sorted(names.join(QLatin1Char(' ')));
}

// Processes of the whole machine whose command line holds the mark.
QStringList ProcessesWith(const QString& mark)
{
    QStringList found;
    // /proc/<pid>/cmdline holds the arguments separated by NULs, so a byte search finds the mark
    // inside any one argument. The test's own process is skipped, and a process that exits
    // mid-scan fails to open and is skipped too.
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString& pid : pids) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (pid.toInt() != getpid() && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(mark.toUtf8()))
            found << pid;
    }
    return found;
}

bool NoProcessesWith(const QString& mark)
{
    // Polls for up to 5 s while processing events, because processes may still be ending after the
    // script itself has exited.
    return QTest::qWaitFor([&] { return ProcessesWith(mark).isEmpty(); }, 5000);
}

QString UniqueMark()
{
    // Each mark combines the test's pid and a call counter, e.g. "kvamark1234x1". The 'x' keeps
    // pid 12 with count 34 apart from pid 123 with count 4, and concurrent test runs never match
    // each other's processes.
    static int count = 0;
    return QStringLiteral("kvamark%1x%2").arg(getpid()).arg(++count);
}

} // namespace

class tst_NetnsScript : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void refusesWithoutPrivateNetwork_data();
    void refusesWithoutPrivateNetwork();
    void rejectsBadOptions_data();
    void rejectsBadOptions();
    void passesExitCodeOn_data();
    void passesExitCodeOn();
    void buildsTheNetworkAsked_data();
    void buildsTheNetworkAsked();
    void deviceNetworksOfTheirOwn();
    void tearsDownWhenCommandEnds_data();
    void tearsDownWhenCommandEnds();
    void worksWithoutRoot();

private:
    // m_hostLinks is the interface snapshot taken before any test. m_dir holds the marker and
    // handshake files for every test.
    QString m_hostLinks;
    QTemporaryDir m_dir;
};

void tst_NetnsScript::initTestCase()
{
    QVERIFY2(QFile::exists(Script()), qPrintable(Script()));
    QVERIFY(m_dir.isValid());
    // The snapshot must be non-empty, or the comparison in cleanup would prove nothing.
    m_hostLinks = HostLinks();
    QVERIFY(!m_hostLinks.isEmpty());
}

void tst_NetnsScript::cleanup()
{
    // Runs after every test function and data row: the script must have removed every interface it
    // created, whatever way the test ended.
    QCOMPARE(HostLinks(), m_hostLinks);
}

void tst_NetnsScript::refusesWithoutPrivateNetwork_data()
{
    QTest::addColumn<QString>("testOption");
    // Test-only options make the script see no namespace of its own, or one with an extra
    // interface.
    QTest::newRow("no namespace") << "--test-no-namespace";
    QTest::newRow("stray interface") << "--test-extra-link";
}

void tst_NetnsScript::refusesWithoutPrivateNetwork()
{
    QFETCH(QString, testOption);
    // One marker per data row, named by its tag. The command would create it, so its absence
    // proves the command never ran.
    const QString marker = m_dir.filePath(QStringLiteral("ran-") + QString::fromLatin1(QTest::currentDataTag()));
    const RunResult r = RunScript({testOption, QStringLiteral("--"), QStringLiteral("touch"), marker});
    QCOMPARE(r.ExitCode, ExitRefused);
    QVERIFY2(r.Err.contains(QLatin1String("refused")), qPrintable(r.Err));
    QVERIFY(!QFile::exists(marker));
}

void tst_NetnsScript::rejectsBadOptions_data()
{
    QTest::addColumn<QStringList>("args");
    // An empty argument list: no "--" and no command.
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("empty command") << QStringList{"--"};
    QTest::newRow("three adapters") << QStringList{"--pc-adapters", "3", "--", "true"};
    QTest::newRow("address without prefix") << QStringList{"--dev-addr", "169.254.1.2", "--", "true"};
    QTest::newRow("device network without prefix") << QStringList{"--device-net", "169.254.9.2", "--", "true"};
    QTest::newRow("more PC addresses than adapters")
        << QStringList{"--pc-addr", "10.0.0.1/24", "--pc-addr", "10.0.1.1/24", "--", "true"};
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "--", "true"};
    // The devsim program does not exist, which counts as a usage error, not a setup one.
    QTest::newRow("devsim not a program") << QStringList{"--devsim-bin", "/nonexistent", "--devsim", "", "--", "true"};
}

void tst_NetnsScript::rejectsBadOptions()
{
    QFETCH(QStringList, args);
    const RunResult r = RunScript(args);
    QCOMPARE(r.ExitCode, ExitUsage);
}

void tst_NetnsScript::passesExitCodeOn_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("success") << 0;
    QTest::newRow("failure") << 1;
    QTest::newRow("other") << 42;
}

void tst_NetnsScript::passesExitCodeOn()
{
    QFETCH(int, code);
    // The code reaches the script through "sh -c 'exit N'", so 42 checks that codes other than 0
    // and 1 pass through unchanged.
    const RunResult r = RunScript({"--", "sh", "-c", QStringLiteral("exit %1").arg(code)});
    QCOMPARE(r.ExitCode, code);
}

void tst_NetnsScript::buildsTheNetworkAsked_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("pcLinks");
    QTest::addColumn<QString>("pcAddrs");
    QTest::addColumn<QString>("pcMacs");
    QTest::addColumn<QString>("devAddrs");
    // Both sides also hold loopback, so both address lists start with it.
    const QString lo = QStringLiteral("127.0.0.1/8 ");
    // MACs differ per adapter only in the fifth byte: 01 for veth0, 02 for veth1.
    QTest::newRow("default") << QStringList{} << "lo veth0" << lo + "169.254.1.1/24" << "02:4b:56:00:01:01"
                             << lo + "169.254.1.2/24";
    QTest::newRow("two adapters") << QStringList{"--pc-adapters", "2"} << "lo veth0 veth1"
                                  << lo + "169.254.1.1/24 169.254.2.1/24" << "02:4b:56:00:01:01 02:4b:56:00:02:01"
                                  << lo + "169.254.1.2/24 169.254.2.2/24";
    QTest::newRow("other subnet") << QStringList{"--other-subnet"} << "lo veth0" << lo + "169.254.1.1/24"
                                  << "02:4b:56:00:01:01" << lo + "169.254.9.2/24";
    QTest::newRow("two adapters, other subnet")
        << QStringList{"--pc-adapters", "2", "--other-subnet"} << "lo veth0 veth1"
        << lo + "169.254.1.1/24 169.254.2.1/24" << "02:4b:56:00:01:01 02:4b:56:00:02:01" << lo + "169.254.9.2/24";
    QTest::newRow("chosen addresses") << QStringList{"--pc-addr", "10.77.0.1/16", "--dev-addr", "10.77.0.9/16"}
                                      << "lo veth0" << lo + "10.77.0.1/16" << "02:4b:56:00:01:01"
                                      << lo + "10.77.0.9/16";
}

void tst_NetnsScript::buildsTheNetworkAsked()
{
    QFETCH(QStringList, args);
    QFETCH(QString, pcLinks);
    QFETCH(QString, pcAddrs);
    QFETCH(QString, pcMacs);
    QFETCH(QString, devAddrs);
    // What the command sees of both sides, one line each.
    const QString report = QStringLiteral(
        "echo LINKS $(ip -o link | cut -d: -f2 | cut -d@ -f1);"
        "echo ADDRS $(ip -o -4 addr | awk '{print $4}');"
        "echo MACS $(cat /sys/class/net/veth*/address);"
        "echo DEV $(nsenter --net=$KVA_NETNS_DEV_NET ip -o -4 addr | awk '{print $4}');"
        "echo ENV $KVA_NETNS $KVA_NETNS_DEV_ADDRS");
    const RunResult r = RunScript(args + QStringList{"--", "sh", "-c", report});
    QCOMPARE(r.ExitCode, 0);
    QString links, addrs, macs, dev, env;
    // Each line is "KEY values…". The value is everything after the first space, and any key not
    // matched (here ENV) falls to env. For example, "LINKS lo veth0" gives links "lo veth0".
    for (const QString& line : r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString value = line.section(QLatin1Char(' '), 1);
        const QString key = line.section(QLatin1Char(' '), 0, 0);
        (key == "LINKS" ? links : key == "ADDRS" ? addrs : key == "MACS" ? macs : key == "DEV" ? dev : env) = value;
    }
    QCOMPARE(Sorted(links), Sorted(pcLinks));
    QCOMPARE(Sorted(addrs), Sorted(pcAddrs));
    QCOMPARE(Sorted(macs), Sorted(pcMacs));
    QCOMPARE(Sorted(dev), Sorted(devAddrs));
    QCOMPARE(env, QStringLiteral("1 ") + devAddrs.section(QLatin1Char(' '), 1));
}

// Each --device-net is a namespace of its own on the device side's bridge,
// holding loopback and one cable with its address; the PC side is unchanged.
void tst_NetnsScript::deviceNetworksOfTheirOwn()
{
    // KVA_NETNS_EXTRA_NETS lists one namespace path per --device-net, each usable with nsenter
    // --net.
    const QString report = QStringLiteral(
        "echo PC $(ip -o link | cut -d: -f2 | cut -d@ -f1);"
        "for n in $KVA_NETNS_EXTRA_NETS; do"
        "  echo NET $(nsenter --net=$n ip -o link | cut -d: -f2 | cut -d@ -f1)"
        "    $(nsenter --net=$n ip -o -4 addr | awk '{print $4}');"
        "done");
    const RunResult r = RunScript({"--device-net", "169.254.9.2/24", "--device-net", "10.77.0.9/16", "--", "sh",
                                   "-c", report});
    QCOMPARE(r.ExitCode, 0);
    QStringList lines = r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + Sorted(line.section(QLatin1Char(' '), 1));
    QCOMPARE(lines, QStringList({"PC lo veth0", "NET 127.0.0.1/8 169.254.9.2/24 eth0 lo",
                                 "NET 10.77.0.9/16 127.0.0.1/8 eth0 lo"}));
}

void tst_NetnsScript::tearsDownWhenCommandEnds_data()
{
    // 130 and 143 are the shell convention 128 + signal number for SIGINT and SIGTERM.
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("command ends") << "go" << 0;
    QTest::newRow("Ctrl+C") << "interrupt" << 130;
    QTest::newRow("script terminated") << "terminate" << 143;
}

void tst_NetnsScript::tearsDownWhenCommandEnds()
{
    QFETCH(QString, ending);
    QFETCH(int, exitCode);
    const QString devsim = QStringLiteral(KVA_DEVSIM_PATH);
    const QString mark = UniqueMark();
    // The command writes the devsim command line to a ".part" file and then renames it, so the
    // existence check never sees a half-written file.
    const QString started = m_dir.filePath(mark + QStringLiteral(".started"));
    const QString go = m_dir.filePath(mark + QStringLiteral(".go"));
    // A background process of the command's own, then wait for the go. The
    // command ends on Ctrl+C by its own trap: bash alone may survive one that
    // lands while its "sleep 0.05" is ending normally.
    const QString command =
        QStringLiteral("trap 'exit 130' INT; (exec -a %1-bg sleep 300) & tr '\\0' ' ' </proc/$KVA_NETNS_DEVSIM_PID/cmdline >%2.part;"
                       "mv %2.part %2; while [ ! -e %3 ]; do sleep 0.05; done")
            .arg(mark, started, go);
    QProcess script;
    // Its own group with Ctrl+C's default action, as at a terminal, even when
    // the test itself was started with SIGINT ignored (a background job).
    script.setChildProcessModifier([] {
        // setsid puts the script and all its children in a new process group, so kill(-pid)
        // reaches them all, like Ctrl+C at a terminal. SIG_DFL is needed because an ignored
        // disposition survives exec.
        setsid();
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
    });
    // --name puts the mark on the simulated device's command line, and "exec -a" names the
    // background sleep "<mark>-bg", so ProcessesWith finds both.
    script.start(Script(), {"--devsim-bin", devsim, "--devsim", "--name " + mark, "--", "bash", "-c", command});
    // A failed check must not leave the namespace behind.
    const auto killLeftovers = qScopeGuard([&] {
        if (script.state() != QProcess::NotRunning)
            kill(-pid_t(script.processId()), SIGKILL);
    });
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(started); }, 20000));
    QFile devsimCommand(started);
    QVERIFY(devsimCommand.open(QIODevice::ReadOnly));
    // The script itself must start devsim from --devsim-bin and put --ready-file first.
    QVERIFY(devsimCommand.readAll().startsWith((devsim + " --ready-file ").toUtf8()));
    // The simulated device, the background process and the command itself.
    QVERIFY2(ProcessesWith(mark).size() >= 3, qPrintable(ProcessesWith(mark).join(' ')));

    // "go" ends the command's wait loop normally (exit 0). "interrupt" signals the whole group.
    // "terminate" signals only the script, which must then tear everything down on its own.
    if (ending == "go")
        QFile(go).open(QIODevice::WriteOnly);
    else if (ending == "interrupt")
        kill(-pid_t(script.processId()), SIGINT);
    else
        kill(pid_t(script.processId()), SIGTERM);
    QVERIFY(script.waitForFinished(20000));
    QCOMPARE(script.exitCode(), exitCode);
    // Nothing carrying the mark may outlive the script: not the device, the background sleep or
    // the command.
    QVERIFY2(NoProcessesWith(mark), qPrintable(ProcessesWith(mark).join(' ')));
}

void tst_NetnsScript::worksWithoutRoot()
{
    // Only root can drop to another user, and non-root runs already cover this case.
    if (getuid() != 0)
        QSKIP("not root: every other test already runs the script without root");
    // Runs as uid and gid 65534 with no supplementary groups, asking for two adapters.
    const RunResult r = Run(QStringLiteral("setpriv"),
                            {"--reuid=65534", "--regid=65534", "--clear-groups", Script(), "--pc-adapters", "2", "--",
                             "sh", "-c", "ip -o link | cut -d: -f2 | cut -d@ -f1"});
    // ExitSetup here means the machine forbids unprivileged user namespaces, so the test is
    // skipped rather than failed.
    if (r.ExitCode == ExitSetup)
        QSKIP("user namespaces are not allowed here");
    QCOMPARE(r.ExitCode, 0);
    QCOMPARE(Sorted(r.Out), QStringLiteral("lo veth0 veth1"));
}

// A core application without a GUI; the tests need only an event loop and child processes.
QTEST_GUILESS_MAIN(tst_NetnsScript)
#include "tst_NetnsScript.moc"

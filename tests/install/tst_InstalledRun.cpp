// The installed program, started through its bin link from an ordinary
// account (no capabilities; uid "nobody" when the test runs as root) on a
// virtual display inside the private test network: it opens the launcher,
// the wizard finds the simulated device, and its debug log beside the real
// binary says that the neighbour-cache flush was denied.
#include "InstallTestKit.h"
#include "NeighbourCache.h"
#include "PrivateNetwork.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;

// Root of the whole machine, not the root of a user namespace that maps an
// ordinary account (how kva-netns runs when ./test is not root).
bool MachineRoot()
{
    QFile map(QStringLiteral("/proc/self/uid_map"));
    return geteuid() == 0 && map.open(QIODevice::ReadOnly) &&
           map.readAll().simplified() == "0 0 4294967295";
}
}

class TestInstalledRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ordinaryAccountHasNoCapability();
    void installedProgramFindsTheDevice();
    void installedCliWorksWithoutDisplay_data();
    void installedCliWorksWithoutDisplay();

private:
    QStringList AsOrdinaryAccount(const QStringList& command) const;
    // The ordinary account's home and runtime folder; no display, no preload, no password.
    QProcessEnvironment OrdinaryEnvironment() const;
    bool GiveToOrdinaryAccount(const QString& path) const;
    QString Installed(const QString& relative) const { return m_Root.filePath(QStringLiteral("prefix/") + relative); }

    QTemporaryDir m_Root;
};

void TestInstalledRun::initTestCase()
{
    QString why;
    if (!InsidePrivateNetwork(&why))
        QSKIP(qPrintable("refusing to open the protocol's sockets: " + why));
    QVERIFY(m_Root.isValid());
    QVERIFY(QFile::setPermissions(m_Root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                     QFile::ExeGroup));
    const TToolRun install = RunTool(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(KVA_BINARY_DIR),
                                                               QStringLiteral("--prefix"), m_Root.filePath(QStringLiteral("prefix"))});
    QVERIFY2(install.ExitCode == 0, qPrintable(install.Output));
    QVERIFY(QFile::copy(QStringLiteral(KVA_PROBE), m_Root.filePath(QStringLiteral("probe.so"))));

    // What the ordinary account writes: its home, its runtime folder, and
    // the debug log that support asks to create beside the program.
    QFile log(Installed(QStringLiteral("lib/kva-setup/kva-setup.Log")));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.close();
    for (const QString& path : {m_Root.filePath(QStringLiteral("home")), m_Root.filePath(QStringLiteral("runtime"))}) {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(GiveToOrdinaryAccount(path));
    }
    QVERIFY(GiveToOrdinaryAccount(log.fileName()));
    // The display's socket folder, as an X server set up by root has it.
    if (MachineRoot() && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix")))
        QVERIFY(mkdir("/tmp/.X11-unix", 01777) == 0 && chmod("/tmp/.X11-unix", 01777) == 0);
}

bool TestInstalledRun::GiveToOrdinaryAccount(const QString& path) const
{
    return !MachineRoot() || chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0;
}

// setpriv drops every capability for good; the machine's root also becomes
// "nobody", a namespace's root (an ordinary account outside) loses the
// special treatment of uid 0.
QStringList TestInstalledRun::AsOrdinaryAccount(const QStringList& command) const
{
    QStringList args = MachineRoot() ? QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                   QStringLiteral("--clear-groups")}
                                     : QStringList{QStringLiteral("--securebits=+noroot,+noroot_locked")};
    args << QStringLiteral("--inh-caps=-all") << QStringLiteral("--bounding-set=-all") << QStringLiteral("--")
         << command;
    return args;
}

QProcessEnvironment TestInstalledRun::OrdinaryEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_Root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_Root.filePath(QStringLiteral("runtime")));
    for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_PRELOAD", "KVA_PASSWORD"})
        env.remove(QString::fromLatin1(name));
    return env;
}

void TestInstalledRun::ordinaryAccountHasNoCapability()
{
    const TToolRun run = RunTool(QStringLiteral("setpriv"),
                                 AsOrdinaryAccount({QStringLiteral("cat"), QStringLiteral("/proc/self/status")}));
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    QVERIFY2(run.Output.contains(QRegularExpression(QStringLiteral("^CapEff:\\s+0+$"),
                                                    QRegularExpression::MultilineOption)),
             qPrintable(run.Output));
    QVERIFY(!MayAdministerNetwork(run.Output.toLatin1()));
    if (MachineRoot())
        QVERIFY2(run.Output.contains(QRegularExpression(QStringLiteral("^Uid:\\s+65534\\s"),
                                                        QRegularExpression::MultilineOption)),
                 qPrintable(run.Output));
}

void TestInstalledRun::installedProgramFindsTheDevice()
{
    CDevsimProcess device;
    QString error;
    QVERIFY2(device.Start({}, &error), qPrintable(error));

    QProcess run;
    QProcessEnvironment env = OrdinaryEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The probe opens the wizard from the launcher, passes the first pages
    // and reports how many devices the device list shows.
    run.start(QStringLiteral("setpriv"),
              AsOrdinaryAccount({QStringLiteral("xvfb-run"), QStringLiteral("-a"), QStringLiteral("-s"),
                                 QStringLiteral("-screen 0 1024x768x24"), QStringLiteral("env"),
                                 QStringLiteral("LD_PRELOAD=") + m_Root.filePath(QStringLiteral("probe.so")),
                                 QStringLiteral("KVA_BENCH_PROBE=discovery"), Installed(QStringLiteral("bin/kva-setup"))}));
    QVERIFY(run.waitForStarted());
    QVERIFY(run.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("bench: discovery listed=1 ")), qPrintable(output));
    QVERIFY(!device.LogLines().filter(QLatin1String("op=0 DISCOVER")).isEmpty());

    // Found beside the real binary, not beside the link it was started by.
    QFile log(Installed(QStringLiteral("lib/kva-setup/kva-setup.Log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString trace = QString::fromLocal8Bit(log.readAll());
    for (const char* line : {"== START LOG ==", "TFormUDP::SendDiscover()",
                             "  neighbour cache not flushed: not permitted for this user", "[Rx] "})
        QVERIFY2(trace.contains(QLatin1String(line)), line);
    // one search, one line about it
    QCOMPARE(trace.count(QLatin1String("neighbour cache")), 1);
}

void TestInstalledRun::installedCliWorksWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    QTest::newRow("discover") << QStringList{"discover", "--wait", "2"} << "02:4B:56:41:10:01  KVA-410BRX  ";
    QTest::newRow("show") << QStringList{"show", "KVA-410BRX"} << "MAC:          02:4B:56:41:10:01\n";
}

// The command-line companion from the same account, with no display at all.
void TestInstalledRun::installedCliWorksWithoutDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    CDevsimProcess device;
    QString error;
    QVERIFY2(device.Start({}, &error), qPrintable(error));
    QProcess run;
    run.setProcessEnvironment(OrdinaryEnvironment());
    run.start(QStringLiteral("setpriv"), AsOrdinaryAccount(QStringList{Installed(QStringLiteral("bin/kva-setup-cli"))} + args));
    QVERIFY(run.waitForStarted());
    QVERIFY(run.waitForFinished(60000));
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(output + QString::fromUtf8(run.readAllStandardError())));
    QVERIFY2(output.contains(says), qPrintable(output));
}

QTEST_GUILESS_MAIN(TestInstalledRun)
#include "tst_InstalledRun.moc"

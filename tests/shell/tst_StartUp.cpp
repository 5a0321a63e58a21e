// Start-up: the settings defaults, the windows in their order, and the
// single-instance guard between real processes of the program. The program
// runs inside the private test network (it never reaches the real one).
#include "CDebug.h"
#include "Dialogs.h"
#include "GlobalVar.h"
#include "ProgramPath.h"
#include "SingleInstance.h"
#include "StartUp.h"
#include "TFormAutorun.h"
#include "TFormMain.h"
#include "TFormRes.h"
#include "TFormUDP.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <optional>

namespace {
// A copy of the program in a folder of its own, with its settings file and
// an empty log file (so that it traces).
class TProgramCopy {
public:
    explicit TProgramCopy(const QByteArray& settings)
    {
        Exe = m_Dir.filePath(QStringLiteral("kva-setup"));
        QFile::copy(QStringLiteral(KVA_SETUP_EXE), Exe);
        QFile::setPermissions(Exe, QFile::permissions(Exe) | QFile::ExeOwner);
        Write(QStringLiteral("kva-setup.ini"), settings);
        Write(QStringLiteral("kva-setup.Log"), QByteArray());
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_Dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QString Read(const QString& name) const
    {
        QFile file(m_Dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }
    std::unique_ptr<QProcess> Start() const
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(Exe);
        process->setWorkingDirectory(m_Dir.path());
        process->start();
        return process;
    }
    int WindowsCreated() const { return int(Read(QStringLiteral("kva-setup.Log")).count("TFormMain::FormCreate()")); }
    QString Exe;

private:
    QTemporaryDir m_Dir;
};

// Whether the wizard window existed when the launcher was first exposed.
class TExposeWatch : public QObject {
public:
    std::optional<bool> WizardExisted;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && !WizardExisted)
            WizardExisted = FormMain != nullptr;
        return false;
    }
};

QByteArray ShortNameSettings(const QString& shortName)
{
    return "[Product]\nShortName=" + shortName.toUtf8() + "\n";
}
}

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void withoutSettingsFile();
    void secondInstanceEndsAtOnce_data();
    void launcherFrameBeforeTheWizard();
    void setupWizardClickedBeforeTheFirstFrame();
    void secondInstanceEndsAtOnce();
    void failedGuardSaysWhy();

private:
    QTemporaryDir m_Runtime;
    // Start-up in this process without a settings file, up to the shown
    // launcher; the debug log's lines go to `log`.
    void ShowLauncher(TStartUp& startUp, const QTemporaryDir& dir, QStringList& log)
    {
        SetProgramFilePathForTest(dir.filePath("kva-setup").toStdString());
        g_Log.SetSink([&log](const std::string& line) { log << QString::fromStdString(line); });
        startUp.LoadSettings();
        startUp.InitApplication();
        SetDialogHandler({}); // no real message boxes in a test
        startUp.CreateLauncher();
        startUp.ShowLauncher();
    }
    void End(TStartUp& startUp)
    {
        startUp.ShutDown();
        g_Log.SetSink(nullptr);
        SetProgramFilePathForTest(std::string());
    }
    void Stop(QProcess* process)
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
};

void TestStartUp::initTestCase()
{
    // The programs started here keep their locks apart from any other run's.
    QVERIFY(m_Runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", m_Runtime.path().toLocal8Bit());
}

void TestStartUp::withoutSettingsFile()
{
    QTemporaryDir dir;
    SetProgramFilePathForTest(dir.filePath("kva-setup").toStdString());
    TStartUp startUp;
    startUp.LoadSettings();
    QCOMPARE(g_Var.AppTitle, QStringLiteral("kva-setup"));
    QCOMPARE(g_Var.MsgTitle, QStringLiteral("kva-setup"));
    QCOMPARE(g_Var.MutexName, QStringLiteral("KVA-410BRX_Mutex"));
    startUp.InitApplication();
    SetDialogHandler({}); // no real message boxes in a test
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("kva-setup"));

    startUp.CreateWindows();
    QVERIFY(FormRes);
    QCOMPARE(ApplicationMainWindow(), startUp.Autorun.get());
    QCOMPARE(FormAutorun, startUp.Autorun.get());
    QCOMPARE(FormMain, startUp.Main.get());
    QCOMPARE(FormUDP, startUp.Udp.get());
    QCOMPARE(startUp.Autorun->windowTitle(), QStringLiteral("kva-setup"));
    QVERIFY(!startUp.Main->isVisible());
    QCOMPARE(startUp.Main->CurrentPage, nullptr);
    QCoreApplication::sendPostedEvents(); // the wizard's first forward command
    QCOMPARE(startUp.Main->CurrentPageId(), PageId::License);
    QVERIFY(!startUp.Main->isVisible());

    startUp.ShutDown();
    QCOMPARE(FormRes, nullptr);
    QCOMPARE(FormMain, nullptr);
    QCOMPARE(FormAutorun, nullptr);
    QCOMPARE(FormUDP, nullptr);
    QCOMPARE(ApplicationMainWindow(), nullptr);
    SetProgramFilePathForTest(std::string());
}

// The launcher's first frame comes before the wizard, the engine and the
// rest exist; they follow it unasked, once and in their order.
void TestStartUp::launcherFrameBeforeTheWizard()
{
    QTemporaryDir dir;
    QStringList log;
    TStartUp startUp;
    ShowLauncher(startUp, dir, log);
    QCOMPARE(FormMain, nullptr);
    QCOMPARE(FormUDP, nullptr);
    TExposeWatch watch;
    QVERIFY(startUp.Autorun->windowHandle());
    startUp.Autorun->windowHandle()->installEventFilter(&watch);
    QVERIFY(QTest::qWaitForWindowExposed(startUp.Autorun.get()));
    QVERIFY(watch.WizardExisted.has_value());
    QVERIFY(!*watch.WizardExisted);
    QTRY_VERIFY(FormMain);
    QCOMPARE(FormMain, startUp.Main.get());
    QCOMPARE(FormUDP, startUp.Udp.get());
    QTRY_COMPARE(startUp.Main->CurrentPageId(), PageId::License);
    QVERIFY(!startUp.Main->isVisible());
    QTest::qWait(0);
    QCOMPARE(log.count("TFormMain::FormCreate()"), 1);
    End(startUp);
}

// "Setup Wizard" clicked before anything but the launcher exists: the wizard
// is made on the click and opens on its first page, and is not made again.
void TestStartUp::setupWizardClickedBeforeTheFirstFrame()
{
    QTemporaryDir dir;
    QStringList log;
    TStartUp startUp;
    ShowLauncher(startUp, dir, log);
    QCOMPARE(FormMain, nullptr);
    bool opened = false;
    PageId openedOn = PageId::None;
    QTimer::singleShot(0, startUp.Autorun.get(), [&] {
        QVERIFY(FormMain && FormUDP);
        opened = FormMain->isVisible();
        openedOn = FormMain->CurrentPageId();
        FormMain->done(2); // Back on the first page
    });
    startUp.Autorun->BtnSetupWizardClick();
    QVERIFY(opened);
    QCOMPARE(openedOn, PageId::License);
    QVERIFY(startUp.Autorun->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(startUp.Autorun.get()));
    QTest::qWait(0);
    QCOMPARE(FormMain, startUp.Main.get());
    QCOMPARE(log.count("TFormMain::FormCreate()"), 1);
    End(startUp);
}

void TestStartUp::secondInstanceEndsAtOnce_data()
{
    QTest::addColumn<int>("nameLength");
    QTest::newRow("short name") << 0;
    QTest::newRow("name past the file-name limit") << 300;
}

void TestStartUp::secondInstanceEndsAtOnce()
{
    QFETCH(int, nameLength);
    const QString shortName =
        QStringLiteral("KVA-TEST-%1").arg(QCoreApplication::applicationPid()).leftJustified(nameLength, QLatin1Char('n'));
    TProgramCopy first(ShortNameSettings(shortName));
    auto a = first.Start();
    QVERIFY(a->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(first.WindowsCreated(), 1, 30000);

    // The same ShortName: the new process ends at once, showing nothing.
    auto b = first.Start();
    QVERIFY(b->waitForFinished(30000));
    QCOMPARE(b->exitStatus(), QProcess::NormalExit);
    QCOMPARE(b->exitCode(), 0);
    const QString bLog = first.Read(QStringLiteral("kva-setup_000.Log"));
    QVERIFY2(bLog.contains("FAIL another instance is running"), qPrintable(bLog));
    QVERIFY(!bLog.contains("FormCreate"));
    QCOMPARE(first.WindowsCreated(), 1);

    // Another ShortName runs beside it.
    TProgramCopy other(ShortNameSettings(shortName + QStringLiteral("-other")));
    auto c = other.Start();
    QTRY_COMPARE_WITH_TIMEOUT(other.WindowsCreated(), 1, 30000);
    QCOMPARE(c->state(), QProcess::Running);

    // Killed outright, the first instance leaves no stale guard behind.
    a->kill(); // SIGKILL
    QVERIFY(a->waitForFinished(10000));
    auto d = first.Start();
    QTRY_COMPARE_WITH_TIMEOUT(first.WindowsCreated(), 2, 30000);
    QCOMPARE(d->state(), QProcess::Running);

    Stop(c.get());
    Stop(d.get());
}

// A lock that cannot be used (here a link planted where the lock file goes)
// stops the program with its reason in a message, not in silence.
void TestStartUp::failedGuardSaysWhy()
{
    QTemporaryDir dir;
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    SetProgramFilePathForTest(dir.filePath("kva-setup").toStdString());
    TStartUp startUp;
    startUp.LoadSettings();
    const QString lock = dir.filePath(QString::fromStdString(TSingleInstance::LockFileName(g_Var.MutexName.toStdString())));
    QVERIFY(QFile::link(dir.filePath("elsewhere"), lock));
    TDialogRecorder dialogs;
    const TStartUp::Guard guard = startUp.TakeGuard();
    hadRuntime ? qputenv("XDG_RUNTIME_DIR", runtime) : qunsetenv("XDG_RUNTIME_DIR");
    SetProgramFilePathForTest(std::string());
    QCOMPARE(guard, TStartUp::Guard::Failed);
    QVERIFY(!startUp.Instance);
    startUp.ShowGuardFailure();
    QCOMPARE(dialogs.Records.size(), 1);
    QVERIFY(dialogs.Records[0].Text.startsWith("The Setup Wizard cannot start: its lock file cannot be used."));
    QVERIFY2(dialogs.Records[0].Text.contains(lock), qPrintable(dialogs.Records[0].Text));
}

QTEST_MAIN(TestStartUp)
#include "tst_StartUp.moc"

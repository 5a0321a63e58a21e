#include "StartUp.h"
#include "CDebug.h"
#include "Dialogs.h"
#include "FormFonts.h"
#include "GlobalVar.h"
#include "Pages.h"
#include "DesktopShell.h"
#include "QtDialogs.h"
#include "SingleInstance.h"
#include "TFormAutorun.h"
#include "TFormMain.h"
#include "TFormRes.h"
#include "TFormUDP.h"
#include "TFormWPSSurvey.h"
#include "WinMsg.h"
#include "WindowUtil.h"

#include <exception>

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowException(QString()); // anything else: an exception without a message
    }
    return false;
}

TStartUp::TStartUp() = default;

TStartUp::~TStartUp() { ShutDown(); }

void TStartUp::LoadSettings() { g_Var.LoadSettings(); }

TStartUp::Guard TStartUp::TakeGuard()
{
    Instance = std::make_unique<TSingleInstance>(g_Var.MutexName.toStdString());
    switch (Instance->State()) {
    case TSingleInstance::Result::Acquired:
        return Guard::Acquired;
    case TSingleInstance::Result::AlreadyRunning:
        DebugLog("FAIL another instance is running");
        Instance.reset();
        return Guard::AlreadyRunning;
    case TSingleInstance::Result::Failed:
        break;
    }
    DebugLog("FAIL CreateMutex() %s", Instance->Error().c_str());
    GuardError = QString::fromStdString(Instance->Error());
    Instance.reset();
    return Guard::Failed;
}

void TStartUp::ShowGuardFailure() const
{
    const QString text = g_Var.MessageText("ER_Instance_Lock", "The Setup Wizard cannot start: its lock file cannot be used.");
    ShowMessageBox(text + QStringLiteral("\n\n") + GuardError, g_Var.MsgTitle, MsgIcon::Information, MsgButtons::Ok);
}

void TStartUp::InitApplication()
{
    QApplication::setApplicationName(g_Var.AppTitle);
    // Only closing the launcher ends the program, not the last window hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtDialogs();
    InstallDesktopShell();
    RegisterFormFonts();
    RegisterPages();
}

void TStartUp::CreateWindows()
{
    CreateLauncher();
    CreateWizardWindows();
}

void TStartUp::CreateLauncher()
{
    // The skin first: every window takes its pictures from it as it is created.
    if (!FormRes)
        FormRes = new TFormRes();
    Autorun = std::make_unique<TFormAutorun>();
    SetApplicationMainWindow(Autorun.get());
}

void TStartUp::CreateWizardWindows()
{
    if (Main)
        return; // created at the launcher's first frame or by an early click
    // Hidden; it posts itself the first forward command.
    Main = std::make_unique<TFormMain>();
    Udp = std::make_unique<TFormUDP>();
    // The WPS access-point survey dialog comes last (hidden; the WPS page
    // opens a fresh one for each use).
    WpsSurvey = std::make_unique<TFormWPSSurvey>();
    FormWPSSurvey = WpsSurvey.get();
}

void TStartUp::ShowLauncher()
{
    QObject::connect(Autorun.get(), &TFormAutorun::Closed, qApp, &QCoreApplication::quit);
    QObject::connect(Autorun.get(), &TFormAutorun::WizardWanted, Autorun.get(), [this] {
        CreateWizardWindows();
        // Its first page is current before it opens, as when made earlier.
        QCoreApplication::sendPostedEvents(Main.get());
    });
    // The first frame sooner; the rest follows it in the same order.
    CallAfterFirstFrame(Autorun.get(), [this] { CreateWizardWindows(); });
    Autorun->show();
}

int TStartUp::Run()
{
    ShowLauncher();
    return QApplication::exec();
}

void TStartUp::ShutDown()
{
    // The windows before the skin they took their pictures from.
    FormWPSSurvey = nullptr;
    WpsSurvey.reset();
    Udp.reset();
    Main.reset();
    SetApplicationMainWindow(nullptr);
    Autorun.reset();
    delete FormRes;
    FormRes = nullptr;
    Instance.reset();
}

int RunSetupWizard(int argc, char** argv)
{
    TStartUp startUp;
    startUp.LoadSettings();
    const TStartUp::Guard guard = startUp.TakeGuard();
    if (guard == TStartUp::Guard::AlreadyRunning)
        return 0; // a second instance ends silently
    TApplication app(argc, argv);
    startUp.InitApplication();
    if (guard == TStartUp::Guard::Failed) {
        // Not a second instance: the user must learn why nothing opens.
        startUp.ShowGuardFailure();
        return 0;
    }
    try {
        startUp.CreateLauncher();
        startUp.Run();
    } catch (const std::exception& e) {
        ShowException(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    startUp.ShutDown();
    return 0;
}

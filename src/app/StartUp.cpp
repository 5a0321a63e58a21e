#include "StartUp.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "QtDialogs.h"
#include "SingleInstance.h"

#include <QApplication>
#include <memory>

int RunSetupWizard(int argc, char** argv)
{
    g_Var.LoadSettings();

    TSingleInstance guard(g_Var.MutexName.toStdString());
    if (guard.State() == TSingleInstance::Result::Failed) {
        DebugLog("FAIL CreateMutex()");
        return 0;
    }
    if (guard.State() == TSingleInstance::Result::AlreadyRunning) {
        DebugLog("FAIL another instance is running");
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(g_Var.AppTitle);
    InstallQtDialogs();
    // The windows are created here in their fixed order as they are built.
    return 0;
}

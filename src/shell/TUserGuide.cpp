/*
 * Opens the product's user guide and, when no application handles its file type, offers to install
 * the PDF reader. After a successful installer launch, the caller's timer watches for the
 * installer's window. Once that window has been missing on four checks, the timer tries to open
 * the guide again.
 */
#include "TUserGuide.h"
#include "AppMessage.h"
#include "GlobalVar.h"
#include "Shell.h"
#include "Timeouts.h"
#include "WindowFinder.h"

#include <QFileInfo>
#include <QTimer>

TUserGuide::TUserGuide(QTimer* installTimer, QObject* parent) : QObject(parent), m_Timer(installTimer)
{
    connect(m_Timer, &QTimer::timeout, this, &TUserGuide::InstallTimerTick);
}

int TUserGuide::OpenGuide()
{
    const QString name = g_Var.ReadSetting("Product", "UserGuide", QString());
    // A missing setting counts the same as a missing file.
    if (name.isEmpty())
        return 2;
    const QString path = g_Var.ExePath + name;
    if (!QFileInfo(path).isFile())
        return 2;
    if (!HasAssociatedApplication(path))
        return 3;
    // A file that exists and has an application, but does not open, also gives 2.
    return ShellOpen(path) ? 0 : 2;
}

void TUserGuide::Open()
{
    // Result 0 needs no message.
    switch (OpenGuide()) {
    case 2:
        AppError("ER_FILE_UG", "Unable to open the user guide.");
        break;
    case 3:
        // While an installer started from here may still run, ask nothing.
        if (m_Timer->isActive())
            break;
        if (!AppAsk("MSG_InstAcrobat", "Acrobat Reader is not installed. Would you like to install it now?"))
            break;
        if (ShellOpen(g_Var.AcrobatReader)) {
            // The first check uses its own interval; InstallTimerTick switches to the recheck
            // interval once the installer's window is seen.
            m_Timer->setInterval(int(Timeouts::WaitMs(Timeouts::InstallerFirstCheck)));
            m_Timer->start();
        } else {
            AppError("ER_FILE_Acrobat", "Unable to find Acrobat Reader setup file.");
        }
        break;
    default:
        break;
    }
}

void TUserGuide::InstallTimerTick()
{
    if (TopLevelWindowExists(g_Var.AcrobatReaderTitle)) {
        m_Timer->setInterval(int(Timeouts::WaitMs(Timeouts::InstallerRecheck)));
        return;
    }
    // The counter survives sightings of the installer: the fourth check
    // without its window opens the guide.
    if (Counter++ < 3)
        return;
    m_Timer->stop();
    // The reset lets a later install start counting from zero. The result of this second open is
    // not reported.
    Counter = 0;
    OpenGuide();
}

/*
 * Drives the wizard's windows from the outside by polling every 50 ms until a goal is reached.
 * Step is the only work the poll timer does. It fails on any visible message box, watches the
 * login's progress dialog once a login was sent, and otherwise acts on the current page. It acts
 * only when a page first appears and again every 40 polls while it stays. Actions are queued
 * button clicks found by object name, going through the launcher, the licence, the device list and
 * the password pages. Every path that emits Reached or Failed stops the timer first.
 */
#include "WizardDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {
constexpr int PollMs = 50;
constexpr int RetryPolls = 40; // act on an unchanged page again after 2 s
const char* const DefaultPassword = "qemtu";

// Queued, so that a click that opens a modal window does not stop the driver.
void QueueClick(QAbstractButton* button)
{
    // The call returns at once and the click runs later from the event loop, so the poll keeps
    // running even if the click opens a modal dialog.
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}
}

// Visible top-level windows are checked in order. A window matches by its own name before its
// descendants are searched, and the first visible match is returned.
QWidget* FindVisible(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == name)
            return top;
        for (QWidget* w : top->findChildren<QWidget*>(name)) {
            if (w->isVisible())
                return w;
        }
    }
    return nullptr;
}

// The page is the first visible direct child of FormMain whose name starts with "Frame". The
// result is null when FormMain is hidden or no such child shows.
QWidget* CurrentWizardPage()
{
    QWidget* main = FindVisible(QStringLiteral("FormMain"));
    if (!main)
        return nullptr;
    for (QWidget* page : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (page->isVisible() && page->objectName().startsWith(QLatin1String("Frame")))
            return page;
    }
    return nullptr;
}

QTreeWidget* DeviceListView(QWidget* page)
{
    return page ? page->findChild<QTreeWidget*>(QStringLiteral("LvDevList")) : nullptr;
}

// A visible box with empty text gives the same empty result as no box, so Step does not treat it
// as a failure.
QString VisibleMessageBoxText()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
            return box->text();
    }
    return QString();
}

TWizardDriver::TWizardDriver(Goal goal, QObject* parent) : QObject(parent), m_Goal(goal), m_Poll(new QTimer(this))
{
    m_Poll->setInterval(PollMs);
    connect(m_Poll, &QTimer::timeout, this, &TWizardDriver::Step);
}

void TWizardDriver::Start() { m_Poll->start(); }

void TWizardDriver::Finish()
{
    m_Poll->stop();
    emit Reached();
}

void TWizardDriver::Step()
{
    const QString box = VisibleMessageBoxText();
    if (!box.isEmpty()) {
        m_Poll->stop();
        emit Failed(QStringLiteral("message box: ") + box);
        return;
    }
    // Once the login is sent, only the progress dialog can finish the run. Until it does, the page
    // handling below still runs.
    if (m_LoginSent && LoginEnded())
        return;
    QWidget* page = CurrentWizardPage();
    const QString name = page ? page->objectName() : QString();
    // This counts the consecutive polls that saw the same page name, and a change of page resets
    // it to 0.
    m_StepsOnPage = name == m_LastPage ? m_StepsOnPage + 1 : 0;
    if (name != m_LastPage) // shown only when a run fails
        std::fprintf(stderr, "driver: page \"%s\"\n", qPrintable(name));
    m_LastPage = name;
    // The driver acts at counts 0, 40, 80 and so on: on arrival, then every 2 s if the page has
    // not moved.
    if (m_StepsOnPage % RetryPolls != 0)
        return;
    // A null page means FormMain is not showing, so the launcher's wizard button is tried instead.
    if (page) {
        ActOnPage(page);
    } else if (QWidget* launcher = FindVisible(QStringLiteral("FormAutorun"))) {
        Click(launcher, "BtnSetupWizard");
    }
}

void TWizardDriver::ActOnPage(QWidget* page)
{
    const QString name = page->objectName();
    // Both clicks are queued in this order, so the box is ticked before Next runs.
    if (name == QLatin1String("FrameLicense1")) {
        auto* accept = page->findChild<QAbstractButton*>(QStringLiteral("ChkAccept"));
        if (accept && !accept->isChecked())
            QueueClick(accept);
        Click(page, "BtnNext");
    } else if (name == QLatin1String("FrameDevList1")) {
        LeaveDeviceList(page);
    } else if (name == QLatin1String("FramePassword1")) {
        LogIn(page);
    } else if (!m_LoginSent) {
        Click(page, "BtnNext");
    }
}

// The login's progress dialog decides: shown, then closed without a message.
bool TWizardDriver::LoginEnded()
{
    const bool waiting = FindVisible(QStringLiteral("FormProgress")) != nullptr;
    m_DialogSeen = m_DialogSeen || waiting;
    // LoginWait ends as soon as the dialog shows. Login ends only after the dialog was seen and
    // has since closed.
    if ((m_Goal == Goal::LoginWait && waiting) || (m_Goal == Goal::Login && m_DialogSeen && !waiting)) {
        Finish();
        return true;
    }
    return false;
}

void TWizardDriver::LeaveDeviceList(QWidget* page)
{
    QWidget* searching = page->findChild<QWidget*>(QStringLiteral("PlSearch"));
    if (searching && searching->isVisible()) {
        // Setting -1 makes the next poll count 0, so the page is handled again after 50 ms rather
        // than 2 s.
        m_StepsOnPage = -1; // look again at the next poll
        return;
    }
    QTreeWidget* list = DeviceListView(page);
    if (!list || list->topLevelItemCount() == 0) {
        m_Poll->stop();
        emit Failed(QStringLiteral("the device list is empty"));
        return;
    }
    if (m_Goal == Goal::DeviceList) {
        Finish();
        return;
    }
    // The first row is selected so that BtnCfg has a device to configure.
    list->setCurrentItem(list->topLevelItem(0));
    Click(page, "BtnCfg");
}

void TWizardDriver::LogIn(QWidget* page)
{
    if (m_LoginSent)
        return; // the reply decides; a failure shows a message box
    auto* password = page->findChild<QLineEdit*>(QStringLiteral("EdtPassword"));
    if (!password) {
        m_Poll->stop();
        emit Failed(QStringLiteral("no password box"));
        return;
    }
    password->setText(QString::fromLatin1(DefaultPassword));
    // This stays false while the button is missing, hidden or disabled, so the login is retried on
    // the next 40-poll turn.
    m_LoginSent = Click(page, "BtnLogin");
}

bool TWizardDriver::Click(QWidget* page, const char* button)
{
    // A true result means the click is queued, not yet performed.
    auto* b = page->findChild<QAbstractButton*>(QString::fromLatin1(button));
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    QueueClick(b);
    return true;
}

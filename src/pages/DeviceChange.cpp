/*
 * Drives one setting change on the device under a page's progress dialog. Start re-allows a single
 * login, then StartAction either sends the page's set request or logs in first. Each request
 * records its wait code through Await, and OnMessage acts only on replies and time-outs whose
 * WParam equals that code. An accepted setting goes to m_OnAccepted or to ReadBackAfter, whose
 * configuration reply closes the dialog with 1; refusals and silence close it with 2. FinishChange
 * turns the dialog's result into the wizard's next step or the connection error.
 */
#include "DeviceChange.h"
#include "AppMessage.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "NavTables.h"
#include "TFormProgress.h"
#include "TFormUDP.h"
#include "TFrameBase.h"
#include "TextUtil.h"
#include "Timeouts.h"

// One line per step of the change, named after the page that runs it, so a
// support log shows why a change ended as it did.
void CDeviceChange::LogStep(const char* step) const
{
    DebugLog("%s change: %s", m_Page.metaObject()->className(), step);
}

void CDeviceChange::Start()
{
    // Nothing is awaited until StartAction sends its first request.
    Await(0);
    LoginRetryAllowed = true;
    StartAction();
}

void CDeviceChange::StartAction()
{
    if (FormUDP && FormUDP->IsLoggedIn()) {
        Await(m_Steps.SetWait);
        m_Steps.SendSet();
    } else if (FormUDP && LoginRetryAllowed) {
        LogStep("not logged in, logging in first");
        // The flag is cleared before the login goes out, so a refused or unanswered login ends the
        // change with 2 instead of logging in again.
        LoginRetryAllowed = false;
        Await(WAIT_LOGIN);
        FormUDP->SendLogin(Timeouts::WaitMs(Timeouts::Login));
    } else {
        LogStep("not logged in, giving up");
        End(2);
    }
}

void CDeviceChange::Relogin()
{
    LogStep("no answer to the setting, logging in again to send it once more");
    // This spends the one login, so a second time-out of the resent setting ends the change.
    LoginRetryAllowed = false;
    if (m_Steps.LogoutBeforeRelogin)
        FormUDP->SendLogout(Timeouts::WaitMs(Timeouts::Logout));
    // its reply resends the setting
    Await(WAIT_LOGIN);
    FormUDP->SendLogin(Timeouts::WaitMs(Timeouts::Login));
}

void CDeviceChange::ReadBackAfter(unsigned settleMs)
{
    LogStep("reading the configuration back");
    Await(0);
    if (settleMs != 0)
        WaitWithMessages(Timeouts::WaitMs(settleMs));
    // the dialog may have given up meanwhile
    if (!m_Page.Progress || !FormUDP)
        return;
    Await(WAIT_GET_CONFIG);
    FormUDP->SendGetConfig(Timeouts::WaitMs(Timeouts::GetConfig));
}

void CDeviceChange::End(int result)
{
    Await(0);
    if (m_Page.Progress)
        m_Page.Progress->done(result);
}

void CDeviceChange::OnMessage(const TMessageEvent& msg)
{
    const auto wait = int32_t(msg.WParam);
    // Stale answers are dropped: the wait code in WParam must equal the code this change last set
    // through Await.
    if (!m_Page.Progress || !FormUDP || wait != m_Awaiting)
        return;
    if (msg.Msg == UM_UDP_REPLY) {
        if (wait == WAIT_LOGIN) {
            if (msg.LParam) {
                StartAction();
            } else {
                LogStep("login refused, giving up");
                End(2);
            }
        } else if (wait == m_Steps.SetWait) {
            if (!msg.LParam) {
                LogStep("the device refused the setting (result 0)");
                End(2);
            } else {
                LogStep("accepted");
                if (m_OnAccepted) {
                    Await(0);
                    m_OnAccepted();
                } else {
                    ReadBackAfter(m_Steps.PauseBeforeRead ? Timeouts::SettleAfterChange : 0);
                }
            }
        } else if (wait == WAIT_GET_CONFIG) {
            LogStep("configuration read back, done");
            Await(0);
            if (m_Steps.PauseAfterRead)
                WaitWithMessages(Timeouts::WaitMs(Timeouts::SettleAfterChange));
            End(1);
        }
    } else if (msg.Msg == UM_UDP_TIMEOUT) {
        // The first time-out of the set request, with the login still unspent, gets a relogin that
        // resends it; every other awaited time-out ends with 2.
        if (wait == m_Steps.SetWait && LoginRetryAllowed)
            Relogin();
        else if (wait == m_Steps.SetWait || wait == WAIT_LOGIN || wait == WAIT_GET_CONFIG) {
            LogStep(wait == WAIT_GET_CONFIG ? "no answer to the read-back, giving up"
                    : wait == WAIT_LOGIN    ? "no answer to the login, giving up"
                                            : "no answer to the setting, giving up");
            End(2);
        }
    }
}

void FinishChange(int result)
{
    // Any result other than 1 shows the connection error, and only NonWorking mode still moves the
    // wizard on.
    if (result != 1) {
        AppError("ER_CONNECT", "Unable to connect to the device.");
        if (!g_Var.NonWorking)
            return;
    }
    TFrameBase::PostWizardCmd(WIZ_NEXT);
}

#include "DeviceChange.h"
#include "AppMessage.h"
#include "GlobalVar.h"
#include "NavTables.h"
#include "TFormProgress.h"
#include "TFormUDP.h"
#include "TFrameBase.h"
#include "TextUtil.h"
#include "Timeouts.h"

void CDeviceChange::Start()
{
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
        LoginRetryAllowed = false;
        Await(WAIT_LOGIN);
        FormUDP->SendLogin(Timeouts::WaitMs(Timeouts::Login));
    } else {
        End(2);
    }
}

void CDeviceChange::Relogin()
{
    LoginRetryAllowed = false;
    if (m_Steps.LogoutBeforeRelogin)
        FormUDP->SendLogout(Timeouts::WaitMs(Timeouts::Logout));
    // its reply resends the setting
    Await(WAIT_LOGIN);
    FormUDP->SendLogin(Timeouts::WaitMs(Timeouts::Login));
}

void CDeviceChange::ReadBackAfter(unsigned settleMs)
{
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
    if (!m_Page.Progress || !FormUDP || wait != m_Awaiting)
        return;
    if (msg.Msg == UM_UDP_REPLY) {
        if (wait == WAIT_LOGIN) {
            if (msg.LParam)
                StartAction();
            else
                End(2);
        } else if (wait == m_Steps.SetWait) {
            if (!msg.LParam) {
                End(2);
            } else if (m_OnAccepted) {
                Await(0);
                m_OnAccepted();
            } else {
                ReadBackAfter(m_Steps.PauseBeforeRead ? Timeouts::SettleAfterChange : 0);
            }
        } else if (wait == WAIT_GET_CONFIG) {
            Await(0);
            if (m_Steps.PauseAfterRead)
                WaitWithMessages(Timeouts::WaitMs(Timeouts::SettleAfterChange));
            End(1);
        }
    } else if (msg.Msg == UM_UDP_TIMEOUT) {
        if (wait == m_Steps.SetWait && LoginRetryAllowed)
            Relogin();
        else if (wait == m_Steps.SetWait || wait == WAIT_LOGIN || wait == WAIT_GET_CONFIG)
            End(2);
    }
}

void FinishChange(int result)
{
    if (result != 1) {
        AppError("ER_CONNECT", "Unable to connect to the device.");
        if (!g_Var.NonWorking)
            return;
    }
    TFrameBase::PostWizardCmd(WIZ_NEXT);
}

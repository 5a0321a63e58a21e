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
    LoginRetryAllowed = true;
    StartAction();
}

void CDeviceChange::StartAction()
{
    if (FormUDP && FormUDP->IsLoggedIn()) {
        m_Steps.SendSet();
    } else if (FormUDP && LoginRetryAllowed) {
        LoginRetryAllowed = false;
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
    FormUDP->SendLogin(Timeouts::WaitMs(Timeouts::Login));
}

void CDeviceChange::ReadBack()
{
    if (m_Steps.PauseBeforeRead)
        WaitWithMessages(Timeouts::WaitMs(Timeouts::SettleAfterChange));
    // the dialog may have given up meanwhile
    if (m_Page.Progress && FormUDP)
        FormUDP->SendGetConfig(Timeouts::WaitMs(Timeouts::GetConfig));
}

void CDeviceChange::End(int result)
{
    if (m_Page.Progress)
        m_Page.Progress->done(result);
}

void CDeviceChange::OnMessage(const TMessageEvent& msg)
{
    if (!m_Page.Progress || !FormUDP)
        return;
    const auto wait = int32_t(msg.WParam);
    if (msg.Msg == UM_UDP_REPLY) {
        if (wait == WAIT_LOGIN) {
            if (msg.LParam)
                StartAction();
            else
                End(2);
        } else if (wait == m_Steps.SetWait) {
            if (msg.LParam)
                ReadBack();
            else
                End(2);
        } else if (wait == WAIT_GET_CONFIG) {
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

/*
 * Runs a page's request to the device as a state machine driven by replies, time-outs and a
 * single-shot timer. Start sets the running flag and the one allowed login, then LogIn or
 * StartRequest sends a request and records its wait code. OnMessage passes only messages matching
 * that code to OnReply or OnTimeout, which go on to a resend, the read-back or End. PauseThen
 * parks the exchange on the timer with nothing awaited, and End reports the result once through
 * the done callback. TPageExchange keeps an exchange alive while a page's dialog runs, and
 * IpChangeSteps builds the address-change steps.
 */
#include "DeviceExchange.h"
#include "AppMessage.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "NavTables.h"
#include "TFormUDP.h"
#include "TFrameBase.h"
#include "Timeouts.h"

#include <QTimer>

// Without an engine argument the global FormUDP is used; the pause timer is a child of this
// object, so it dies with the exchange.
CDeviceExchange::CDeviceExchange(const char* owner, TExchangeSteps steps, std::function<void(int)> done,
                                 TFormUDP* engine)
    : m_Owner(owner), m_Steps(std::move(steps)), m_Done(std::move(done)), m_Engine(engine ? engine : FormUDP),
      m_Pause(new QTimer(this))
{
    m_Pause->setSingleShot(true);
    // The timer calls whichever member PauseThen stored, so the next step runs from the event loop
    // once the pause is over.
    connect(m_Pause, &QTimer::timeout, this, [this] {
        if (m_AfterPause)
            (this->*m_AfterPause)();
    });
}

CDeviceExchange::~CDeviceExchange() = default;

// One line per step, named after the page, so a support log shows why an
// exchange ended as it did.
void CDeviceExchange::LogStep(const char* step) const { DebugLog("%s change: %s", m_Owner, step); }

void CDeviceExchange::Start()
{
    m_Running = true;
    // Each Start allows one login again and forgets an earlier refusal.
    m_LoginLeft = true;
    m_LoginRefused = false;
    Await(0);
    if (m_Steps.AlwaysLogIn && m_Engine)
        LogIn();
    else
        StartRequest();
}

void CDeviceExchange::StartRequest()
{
    if (m_Engine && m_Engine->IsLoggedIn()) {
        Await(m_Steps.Wait);
        m_Steps.Send();
    } else if (m_Engine && m_LoginLeft) {
        LogStep("not logged in, logging in first");
        LogIn();
    } else {
        LogStep("not logged in, giving up");
        End(2);
    }
}

void CDeviceExchange::LogIn()
{
    // The login is spent before it is sent, so a refused or unanswered login can never lead to
    // another.
    m_LoginLeft = false;
    Await(WAIT_LOGIN);
    m_Engine->SendLogin(g_Var.Device, g_Var.Password, Timeouts::WaitMs(Timeouts::Login));
}

void CDeviceExchange::Relogin()
{
    LogStep("no answer to the setting, logging in again to send it once more");
    if (m_Steps.LogoutBeforeRelogin)
        m_Engine->SendLogout(Timeouts::WaitMs(Timeouts::Logout));
    LogIn(); // its reply resends the setting
}

void CDeviceExchange::PauseThen(unsigned settleMs, void (CDeviceExchange::*next)())
{
    // While paused the awaited code is 0, and OnMessage drops messages with wait 0, so nothing can
    // answer the exchange until next runs. A zero pause calls next at once.
    Await(0);
    m_AfterPause = next;
    if (settleMs == 0)
        (this->*next)();
    else
        m_Pause->start(int(Timeouts::WaitMs(settleMs)));
}

void CDeviceExchange::ReadBackAfter(unsigned settleMs)
{
    LogStep("reading the configuration back");
    PauseThen(settleMs, &CDeviceExchange::ReadNow);
}

void CDeviceExchange::ReadNow()
{
    // The exchange may have ended while the timer ran.
    if (!m_Running || !m_Engine)
        return;
    Await(WAIT_GET_CONFIG);
    m_Engine->SendGetConfig(Timeouts::WaitMs(Timeouts::GetConfig));
}

void CDeviceExchange::End(int result)
{
    Await(0);
    // Stopping the timer keeps a pending ReadNow or FinishDone from running after the end. The
    // m_Running guard makes a second End report nothing.
    m_Pause->stop();
    if (!m_Running)
        return;
    m_Running = false;
    if (m_Done)
        m_Done(result);
}

void CDeviceExchange::OnMessage(const TMessageEvent& msg)
{
    const auto wait = int32_t(msg.WParam);
    if (!m_Running || !m_Engine || wait == 0 || wait != m_Awaiting)
        return;
    if (msg.Msg == UM_UDP_REPLY)
        OnReply(wait, msg.LParam);
    else if (msg.Msg == UM_UDP_TIMEOUT)
        OnTimeout(wait);
}

void CDeviceExchange::OnReply(int32_t wait, LPARAM result)
{
    // A login reply resumes StartRequest on success, unless the page's own request is the login.
    // For the login page, whose Wait is WAIT_LOGIN, the reply is handled below as the page's own
    // request.
    if (wait == WAIT_LOGIN && wait != m_Steps.Wait) {
        if (result) {
            StartRequest();
        } else {
            LogStep("login refused, giving up");
            m_LoginRefused = true;
            End(2);
        }
        return;
    }
    if (wait == m_Steps.Wait) {
        if (m_Steps.RefusedOnZero && !result) {
            LogStep("the device refused the setting (result 0)");
            End(2);
            return;
        }
        // When the page's own request is the configuration read, its reply is stored as the device
        // configuration as well.
        if (wait == WAIT_GET_CONFIG)
            g_Var.TakeDeviceConfig(m_Engine->Config());
        // OnAccepted takes precedence over ReadBack; with neither set, acceptance ends the
        // exchange with 1.
        if (m_Steps.OnAccepted) {
            LogStep("accepted");
            Await(0);
            m_Steps.OnAccepted();
        } else if (m_Steps.ReadBack) {
            LogStep("accepted");
            ReadBackAfter(m_Steps.SettleBeforeRead);
        } else {
            End(1);
        }
        return;
    }
    if (wait == WAIT_GET_CONFIG) {
        LogStep("configuration read back, done");
        g_Var.TakeDeviceConfig(m_Engine->Config());
        PauseThen(m_Steps.SettleAfterRead, &CDeviceExchange::FinishDone);
    }
}

void CDeviceExchange::OnTimeout(int32_t wait)
{
    // Example with IpChangeSteps: the first time-out, with the login unspent, logs out, logs in
    // and resends. A second time-out finds m_LoginLeft false and ends with 2.
    if (wait == m_Steps.Wait && m_Steps.ResendAfterRelogin && m_LoginLeft) {
        Relogin();
        return;
    }
    LogStep(wait == WAIT_GET_CONFIG && wait != m_Steps.Wait ? "no answer to the read-back, giving up"
            : wait == WAIT_LOGIN                           ? "no answer to the login, giving up"
                                                           : "no answer to the setting, giving up");
    End(2);
}

int TPageExchange::Run(TFrameBase& page, TExchangeSteps steps)
{
    // The exchange exists only while RunProgress runs, and its done callback passes the result to
    // EndProgress. The reset afterwards means later messages reach no exchange.
    m_Exchange.emplace(page.metaObject()->className(), std::move(steps),
                       [&page](int result) { page.EndProgress(result); });
    const int result = page.RunProgress([this] { m_Exchange->Start(); });
    m_Exchange.reset();
    return result;
}

TExchangeSteps IpChangeSteps(unsigned designedWait)
{
    // The IP setting's reply carries a result where 0 means refused, and silence gets one
    // logout-and-login resend. The read-back comes after a settle pause; designedWait only sizes
    // the set request's own time-out.
    return TExchangeSteps{
        .Wait = WAIT_IP_SETTING,
        .Send = [designedWait] { FormUDP->SendIPSetting(g_Var.NewIp, Timeouts::WaitMs(designedWait)); },
        .RefusedOnZero = true,
        .ResendAfterRelogin = true,
        .LogoutBeforeRelogin = true,
        .ReadBack = true,
        .SettleBeforeRead = Timeouts::SettleAfterChange,
    };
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

#pragma once
// The one way a page talks to the device: log in when needed, send the
// page's request, log in once more when it goes unanswered, pause while the
// device settles, read the configuration back, and report the outcome once.
// Pauses are timer states, never nested event loops, and only the answers
// to the exchange's own last request count: a late answer to an earlier
// page's request is not this one's.
//
//   const int result = m_Exchange.Run(*this, {.Wait = WAIT_SET_MODE, .Send = ..., .ReadBack = true});
//   ... and in WndProc: m_Exchange.OnMessage(msg);
#include "WinMsg.h"
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

class QTimer;
class TFormUDP;
class TFrameBase;

struct TExchangeSteps {
    int32_t Wait = 0;            // wait-state code of the page's own request
    std::function<void()> Send;  // sends it with its wait
    bool AlwaysLogIn = false;    // log in first even in a session (the login page)
    bool RefusedOnZero = false;  // its reply carries a result; 0 = the device refused
    bool ResendAfterRelogin = false;  // no answer: log in once more and send it again
    bool LogoutBeforeRelogin = false; // ... logging out first
    bool ReadBack = false;            // accepted: read the configuration back
    unsigned SettleBeforeRead = 0;    // designed pause (ms) before the read ...
    unsigned SettleAfterRead = 0;     // ... and after it
    // Accepted: the page takes over (a WPS run watches the device's events)
    // and later calls ReadBackAfter or End.
    std::function<void()> OnAccepted;
};

class CDeviceExchange : public QObject {
public:
    // Results passed to done: 1 the device did it, 2 it did not or did not answer.
    CDeviceExchange(const char* owner, TExchangeSteps steps, std::function<void(int result)> done,
                    TFormUDP* engine = nullptr);
    ~CDeviceExchange() override;

    void Start();
    // Every reply and time-out while the exchange runs.
    void OnMessage(const TMessageEvent& msg);
    // Pauses settleMs (designed length), then reads the configuration back.
    void ReadBackAfter(unsigned settleMs);
    // Reports the result; nothing is awaited any more.
    void End(int result);
    bool Running() const { return m_Running; }
    // The exchange failed because the device refused the login.
    bool LoginRefused() const { return m_LoginRefused; }

private:
    void Await(int32_t wait) { m_Awaiting = wait; }
    void LogStep(const char* step) const;
    void StartRequest();
    void LogIn();
    void Relogin();
    void PauseThen(unsigned settleMs, void (CDeviceExchange::*next)());
    void ReadNow();
    void FinishDone() { End(1); }
    void OnReply(int32_t wait, LPARAM result);
    void OnTimeout(int32_t wait);

    const char* m_Owner;
    TExchangeSteps m_Steps;
    std::function<void(int)> m_Done;
    TFormUDP* m_Engine;
    QTimer* m_Pause;
    void (CDeviceExchange::*m_AfterPause)() = nullptr;
    bool m_Running = false;
    bool m_LoginLeft = false; // the one login this exchange may send
    bool m_LoginRefused = false;
    // The request this exchange waits for; 0 while pausing or done.
    int32_t m_Awaiting = 0;
};

// The exchange a page runs under its progress dialog, alive while the
// dialog is open.
class TPageExchange {
public:
    // The dialog's result: 1 done, 2 failed.
    int Run(TFrameBase& page, TExchangeSteps steps);
    void OnMessage(const TMessageEvent& msg)
    {
        if (m_Exchange)
            m_Exchange->OnMessage(msg);
    }
    CDeviceExchange* operator->() { return &*m_Exchange; }
    explicit operator bool() const { return m_Exchange.has_value(); }

private:
    std::optional<CDeviceExchange> m_Exchange;
};

// The session's new address (g_Var.NewIp), as both address pages send it:
// one more login on silence after a logout, a settle pause, the read-back.
TExchangeSteps IpChangeSteps(unsigned designedWait);

// After a change's dialog: forward on success; otherwise the connection
// message, and forward anyway only in test mode.
void FinishChange(int result);

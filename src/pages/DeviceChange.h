#pragma once
// The sequence a page runs under its progress dialog to change a setting on
// the device: send the set request (logging in first when the engine is
// logged out), log in once more when the request goes unanswered, then read
// the configuration back. The page creates it with its own steps, calls
// Start from the dialog's work routine and passes every protocol message
// to OnMessage while the dialog is open.
#include "WinMsg.h"
#include <cstdint>
#include <functional>

class TFrameBase;
class TMessageEvent;

struct TChangeSteps {
    int32_t SetWait = 0;               // wait-state code of the set request
    std::function<void()> SendSet;     // sends the set request with its wait
    bool PauseBeforeRead = false;      // the device settles before it is read back
    bool PauseAfterRead = false;       // ... or after
    bool LogoutBeforeRelogin = false;  // an unanswered set request first logs out
};

class CDeviceChange {
public:
    // onAccepted, if given: an accepted set request hands over to the page (a
    // WPS run watches the device's events) instead of reading the
    // configuration back; the page then calls ReadBackAfter or End itself.
    CDeviceChange(TFrameBase& page, TChangeSteps steps, std::function<void()> onAccepted = {})
        : m_Page(page), m_Steps(std::move(steps)), m_OnAccepted(std::move(onAccepted))
    {
    }

    // Allows the one login of this change, then runs the start action.
    void Start();
    // Acts on a reply or time-out of the change's own last request while
    // the page's dialog is open.
    void OnMessage(const TMessageEvent& msg);

    // Pauses settleMs (designed length), then reads the configuration back;
    // its reply closes the dialog with OK.
    void ReadBackAfter(unsigned settleMs);
    // Closes the dialog; nothing is awaited any more.
    void End(int result);

    bool LoginRetryAllowed = false;

private:
    void Await(int32_t wait) { m_Awaiting = wait; }
    void LogStep(const char* step) const;
    void StartAction();
    void Relogin();

    TFrameBase& m_Page;
    TChangeSteps m_Steps;
    std::function<void()> m_OnAccepted;
    // The request this change waits for. Anything else (a late answer to
    // the page's entry request, say) is not this change's answer.
    int32_t m_Awaiting = 0;
};

// After the dialog: forward on success; otherwise the connection message,
// and forward anyway only in test mode.
void FinishChange(int result);

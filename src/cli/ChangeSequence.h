#pragma once
// The wizard's sequence for one change on a device, as a state machine that
// knows nothing of the engine: log in if needed, send, one re-login on
// silence, settle, read back. Each event (a reply, a time-out, the end of a
// pause) gives the next step; the driver carries it out on the engine and
// passes only messages of the request awaited (Awaiting) back in.
//
// A WPS run hands over once the device accepts the request: the engine's
// CWpsRun follows the status events, and the driver calls ReadBackAfter.
#include <cstdint>

// What a device's part of a command came to; the numbers are the exit status.
enum class TOutcome { Done = 0, BadInput = 1, NotFound = 2, WrongPassword = 3, Silent = 4, Refused = 5 };

struct TChangeStep {
    enum TKind {
        Nothing,   // not this sequence's message
        SendLogin, // (after a logout without wait when LogoutFirst)
        SendSet,
        Settle,    // pause SettleMs (designed length), then OnSettled
        ReadBack,  // the configuration, awaited as WAIT_GET_CONFIG
        Handover,  // accepted: the WPS watch goes on
        Finish,
    };
    TKind Kind = Nothing;
    bool LogoutFirst = false;
    unsigned SettleMs = 0;
    TOutcome Outcome = TOutcome::Done;
};

struct TChangeKind {
    int32_t SetWait = 0;              // wait-state code of the set request
    bool PauseBeforeRead = false;     // settle between acceptance and read-back
    bool PauseAfterRead = false;      // ... or after the read-back (the mode)
    bool LogoutBeforeRelogin = false; // an unanswered set request first logs out
    bool HandOverOnAccept = false;    // WPS
};

class CChangeSequence {
public:
    explicit CChangeSequence(const TChangeKind& kind) : m_Kind(kind) {}

    // Allows the one login of this change.
    TChangeStep Start(bool loggedIn);
    TChangeStep OnReply(int32_t wait, intptr_t result);
    TChangeStep OnTimeout(int32_t wait);
    TChangeStep OnSettled();
    // After a handover: pause settleMs, then read the configuration back.
    TChangeStep ReadBackAfter(unsigned settleMs);

    // The wait-state code of the request this change waits for; 0 when none.
    int32_t Awaiting() const { return m_Awaiting; }
    bool LoginRetryAllowed() const { return m_LoginRetry; }

private:
    TChangeStep Send(bool loggedIn);
    TChangeStep Finish(TOutcome outcome);

    TChangeKind m_Kind;
    int32_t m_Awaiting = 0;
    bool m_LoginRetry = false;
    bool m_ReadAfterSettle = false; // the pause under way leads to the read-back
};

/*
 * Drives one settings change as a state machine: each call returns the next step for the caller to
 * carry out, and the caller reports back through OnReply, OnTimeout and OnSettled. m_Awaiting
 * holds the one wait code whose reply is expected (0 for none), and m_LoginRetry allows a single
 * login. m_Kind chooses whether an accepted change is handed over or read back, and whether there
 * is a pause before or after the read-back.
 */
#include "ChangeSequence.h"
#include "Timeouts.h"

namespace {
// The engine's wait-state codes this sequence uses.
constexpr int32_t WaitLogin = 2;
constexpr int32_t WaitGetConfig = 6;

TChangeStep Step(TChangeStep::TKind kind)
{
    TChangeStep step;
    step.Kind = kind;
    return step;
}
}

TChangeStep CChangeSequence::Start(bool loggedIn)
{
    m_LoginRetry = true;
    m_ReadAfterSettle = false;
    return Send(loggedIn);
}

TChangeStep CChangeSequence::Send(bool loggedIn)
{
    if (loggedIn) {
        m_Awaiting = m_Kind.SetWait;
        return Step(TChangeStep::SendSet);
    }
    // Not logged in and the one login already spent, so the change ends Silent.
    if (!m_LoginRetry)
        return Finish(TOutcome::Silent);
    m_LoginRetry = false;
    m_Awaiting = WaitLogin;
    return Step(TChangeStep::SendLogin);
}

TChangeStep CChangeSequence::Finish(TOutcome outcome)
{
    m_Awaiting = 0;
    TChangeStep step = Step(TChangeStep::Finish);
    step.Outcome = outcome;
    return step;
}

TChangeStep CChangeSequence::ReadBackAfter(unsigned settleMs)
{
    m_Awaiting = 0;
    if (settleMs == 0) {
        m_Awaiting = WaitGetConfig;
        return Step(TChangeStep::ReadBack);
    }
    m_ReadAfterSettle = true;
    TChangeStep step = Step(TChangeStep::Settle);
    step.SettleMs = settleMs;
    return step;
}

TChangeStep CChangeSequence::OnSettled()
{
    if (m_ReadAfterSettle) {
        m_ReadAfterSettle = false;
        m_Awaiting = WaitGetConfig;
        return Step(TChangeStep::ReadBack);
    }
    return Finish(TOutcome::Done); // the pause after the read-back
}

TChangeStep CChangeSequence::OnReply(int32_t wait, intptr_t result)
{
    // Only the awaited reply counts; a late or stray reply, or any reply while nothing is awaited
    // (after Finish, Handover or during Settle), yields Nothing.
    if (m_Awaiting == 0 || wait != m_Awaiting)
        return Step(TChangeStep::Nothing);
    // A good login goes on to send the setting: Start(false) gives SendLogin, and a nonzero reply
    // to wait 2 then gives SendSet.
    if (wait == WaitLogin)
        return result ? Send(true) : Finish(TOutcome::WrongPassword);
    if (wait == WaitGetConfig) {
        m_Awaiting = 0;
        if (!m_Kind.PauseAfterRead)
            return Finish(TOutcome::Done);
        TChangeStep step = Step(TChangeStep::Settle);
        step.SettleMs = Timeouts::SettleAfterChange;
        return step;
    }
    // Here the reply is to the setting itself, and zero means it was refused.
    if (!result)
        return Finish(TOutcome::Refused);
    if (m_Kind.HandOverOnAccept) {
        m_Awaiting = 0;
        return Step(TChangeStep::Handover);
    }
    // Accepted: the setting is read back at once, or Settle comes first and OnSettled then asks
    // for the read-back.
    return ReadBackAfter(m_Kind.PauseBeforeRead ? Timeouts::SettleAfterChange : 0);
}

TChangeStep CChangeSequence::OnTimeout(int32_t wait)
{
    if (m_Awaiting == 0 || wait != m_Awaiting)
        return Step(TChangeStep::Nothing);
    if (wait == m_Kind.SetWait && m_LoginRetry) {
        // once more after a fresh login; its reply resends the setting
        m_LoginRetry = false;
        m_Awaiting = WaitLogin;
        TChangeStep step = Step(TChangeStep::SendLogin);
        step.LogoutFirst = m_Kind.LogoutBeforeRelogin;
        return step;
    }
    // Any other timeout, including a second one for the setting, ends Silent.
    return Finish(TOutcome::Silent);
}


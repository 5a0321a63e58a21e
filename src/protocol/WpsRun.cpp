#include "WpsRun.h"
#include "Timeouts.h"
#include "WpsStatus.h"

TWpsStep CWpsRun::OnStatus(int64_t code)
{
    switch (code) {
    case WpsStatus::Start:
        m_StartTick = m_Clock();
        return TWpsStep::Wait;
    case WpsStatus::Idle:
        // "Idle" without a start of this run, or long after it, is not its end.
        if (m_StartTick && m_Clock() - *m_StartTick <= int64_t(Timeouts::WaitMs(Timeouts::WpsIdleAfterStart)))
            return TWpsStep::ReadBackAfterIdle;
        return TWpsStep::Failed;
    case WpsStatus::Fail:
        return TWpsStep::Failed;
    case WpsStatus::Configured:
        return m_Client ? TWpsStep::Succeeded : TWpsStep::ReadBackAfterConfigured;
    default:
        return TWpsStep::Wait;
    }
}

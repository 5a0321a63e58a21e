#pragma once
// What the statuses of one WPS run decide, without windows or timers: the
// device reports "Start WSC Process", progress, then an end. "Idle" ends a
// run well only within the window since its start; the run as a whole has a
// limit that the caller's timer enforces. The clock is passed in.
#include <cstdint>
#include <functional>
#include <optional>

enum class TWpsStep {
    Wait,             // nothing decided yet
    ReadBackAfterIdle,       // done: read the device back after the idle settle
    ReadBackAfterConfigured, // done (access point): read back after its settle
    Succeeded,        // done (client: "Configured" ends the run)
    Failed,
};

class CWpsRun {
public:
    using Clock = std::function<int64_t()>; // milliseconds, monotonic
    explicit CWpsRun(Clock clock, bool clientMode) : m_Clock(std::move(clock)), m_Client(clientMode) {}

    TWpsStep OnStatus(int64_t code);
    // The run's limit passed with no end reported.
    TWpsStep OnLimit() { return TWpsStep::Failed; }
    bool Started() const { return m_StartTick.has_value(); }

private:
    Clock m_Clock;
    bool m_Client;
    std::optional<int64_t> m_StartTick; // this run's own start, never another's
};

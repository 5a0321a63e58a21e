/*
 * Keeps one process-wide scale, atomic for any thread, which WaitMs multiplies into each designed
 * length.
 */
#include "Timeouts.h"
#include <atomic>
#include <cmath>

namespace Timeouts {
static std::atomic<double> g_Scale{1.0};

unsigned WaitMs(unsigned designed)
{
    if (designed == 0)
        return 0;
    // Rounded up, so 300 ms at scale 0.001 still waits 1 ms.
    const double scaled = std::ceil(designed * g_Scale.load());
    return scaled < 1 ? 1u : unsigned(scaled);
}

void SetTestScale(double scale) { g_Scale = scale > 0 ? scale : 1.0; }
double TestScale() { return g_Scale; }
}

#pragma once
// One clock for the benchmark runner and the probe inside the measured
// program, so that their stamps can be subtracted.
#include <cstdint>
#include <ctime>

inline int64_t MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// CPU time (user + system) this process has used so far.
inline int64_t ProcessCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

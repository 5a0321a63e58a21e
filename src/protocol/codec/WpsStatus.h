#pragma once
// The WPS status codes a device reports in its events, and their names.
#include <cstdint>

namespace WpsStatus {
inline constexpr int64_t Idle = 1;
inline constexpr int64_t Fail = 2;
inline constexpr int64_t Start = 3; // "Start WSC Process"
inline constexpr int64_t ReceivedEapolStart = 4;
inline constexpr int64_t ReceiveEapRspId = 6;
inline constexpr int64_t Configured = 34;
}

// The status's name as the log shows it; "Unknown" for a code without one.
const char* WpsStatusText(int64_t code);

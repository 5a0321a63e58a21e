#pragma once
// What a request asks for. The operation code alone is too coarse for the
// fault options: one SET_CONFIG may set the IP, the wireless side, the mode
// or start WPS.
#include "DeviceSide.h"

#include <bitset>
#include <optional>
#include <string_view>

enum class RequestKind {
    Discover,
    Login,
    Logout,
    GetConfig,
    GetMode,
    SetIp,
    SetWl,
    SetMode,
    WpsPbc,
    WpsPin,
    Survey,
    StationGetConfig,
    StationSet,
    Unknown, // an operation the device does not serve
};
inline constexpr std::size_t RequestKindCount = std::size_t(RequestKind::Unknown) + 1;
using KindSet = std::bitset<RequestKindCount>;

RequestKind ClassifyRequest(uint8_t operation, const DeviceRequest& request);
// "discover", "login", ..., "station-set", "unknown".
std::string_view KindName(RequestKind kind);
std::optional<RequestKind> KindFromName(std::string_view name);
// A comma-separated list of kind names, or "all"; nullopt on a bad name.
std::optional<KindSet> ParseKindList(std::string_view list);
// The wire name of an operation code ("SET_CONFIG", "OP5" for unnamed ones).
std::string OperationName(uint8_t operation);

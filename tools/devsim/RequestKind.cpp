/*
 * Maps a request's operation code and decoded fields to a RequestKind, and converts kinds to and
 * from the lower-case names the fault options use. KindNames is indexed by the enum's value, so
 * its order must follow the RequestKind declaration one for one. ParseKindList builds a KindSet
 * from those names for the option parser. OperationName gives the upper-case wire names the
 * request log prints.
 */
#include "RequestKind.h"

#include <array>
#include <string>

namespace {

constexpr std::array<std::string_view, RequestKindCount> KindNames = {
    "discover", "login", "logout", "get-config", "get-mode", "set-ip", "set-wl",
    "set-mode", "wps-pbc", "wps-pin", "survey", "station-get-config", "station-set", "unknown",
};

// The checks run in priority order. A SET_CONFIG carrying the push-button field counts as wps-pbc
// even if it also carries IP fields. Only a request with none of the WPS, mode or IP fields falls
// through to set-wl.
RequestKind ClassifySetConfig(const DeviceRequest& r)
{
    if (r.WpsPbc)
        return RequestKind::WpsPbc;
    if (r.WpsPinText)
        return RequestKind::WpsPin;
    if (r.DeviceMode)
        return RequestKind::SetMode;
    if (r.IpMode || r.LanIp || r.LanNetmask || r.LanGateway)
        return RequestKind::SetIp;
    return RequestKind::SetWl;
}

} // namespace

RequestKind ClassifyRequest(uint8_t operation, const DeviceRequest& request)
{
    switch (operation) {
    case OP_DISCOVER: return RequestKind::Discover;
    case OP_LOGIN: return RequestKind::Login;
    case OP_LOGOUT: return RequestKind::Logout;
    case OP_GET_CONFIG:
        // A GET_CONFIG that asks for the device mode without the general config field is the mode
        // read. Any request with the config field stays get-config.
        return (!request.GetConfig && request.DeviceMode) ? RequestKind::GetMode : RequestKind::GetConfig;
    case OP_SET_CONFIG: return ClassifySetConfig(request);
    case OP_SITE_SURVEY: return RequestKind::Survey;
    case OP_STATION_GET_CONFIG: return RequestKind::StationGetConfig;
    case OP_STATION_SET_CONFIG: return RequestKind::StationSet;
    default: return RequestKind::Unknown;
    }
}

std::string_view KindName(RequestKind kind)
{
    return KindNames[std::size_t(kind)];
}

std::optional<RequestKind> KindFromName(std::string_view name)
{
    // This is a linear search, and the index found is the enum value because KindNames follows the
    // enum order.
    for (std::size_t n = 0; n < KindNames.size(); ++n) {
        if (KindNames[n] == name)
            return RequestKind(n);
    }
    return std::nullopt;
}

std::optional<KindSet> ParseKindList(std::string_view list)
{
    KindSet kinds;
    // This sets every bit, the unknown kind included.
    if (list == "all")
        return kinds.set();
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const auto kind = KindFromName(list.substr(0, comma));
        if (!kind)
            return std::nullopt;
        kinds.set(std::size_t(*kind));
        // For "login,survey" the first pass takes "login" and leaves "survey", and the second
        // finds no comma and empties the list. A trailing comma simply ends the loop, while
        // "login,,survey" fails because no kind is named "".
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    // An empty list sets no bit and is refused like a bad name.
    if (kinds.none())
        return std::nullopt;
    return kinds;
}

std::string OperationName(uint8_t operation)
{
    switch (operation) {
    case OP_DISCOVER: return "DISCOVER";
    case OP_LOGIN: return "LOGIN";
    case OP_LOGOUT: return "LOGOUT";
    case OP_GET_CONFIG: return "GET_CONFIG";
    case OP_SET_CONFIG: return "SET_CONFIG";
    case OP_EVENT: return "EVENT";
    case OP_SITE_SURVEY: return "SITE_SURVEY";
    case OP_STATION_GET_CONFIG: return "STATION_GET_CONFIG";
    case OP_STATION_SET_CONFIG: return "STATION_SET_CONFIG";
    // An unnamed code prints in decimal, e.g. 200 gives OP200.
    default: return "OP" + std::to_string(operation);
    }
}

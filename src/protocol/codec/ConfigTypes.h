#pragma once
// The device records shared by the state record, the codec and the engine.
// Plain C++ only: the codec includes this header and links nothing else.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Copies at most N-1 bytes and always terminates: a field is never overrun,
// whatever length the text came with.
template <std::size_t N>
void CopyText(char (&field)[N], std::string_view text)
{
    static_assert(N > 0);
    const std::size_t n = std::min(text.size(), N - 1);
    std::memset(field, 0, N);
    if (n > 0) // an empty view may carry no pointer at all
        std::memcpy(field, text.data(), n);
}

template <std::size_t N>
std::string_view FieldText(const char (&field)[N])
{
    return std::string_view(field, strnlen(field, N));
}

enum : int32_t { DEVICE_AP = 1, DEVICE_WBRIDGE = 2 };

struct IpConfig {
    int32_t IP_MODE = 1; // 1 = automatic, 0 = static
    uint32_t LAN_IP = 0;
    uint32_t LAN_NETMASK = 0;
    uint32_t LAN_GATEWAY = 0;
    uint32_t LAN_DNS1 = 0;
    uint32_t LAN_DNS2 = 0;
    bool operator==(const IpConfig&) const = default;
};

struct WlConfig {
    char WL_SSID[33] = {};
    uint8_t WL_STD_CH = 0;
    uint8_t WL_EXT_CH = 0;
    uint8_t WL_CH_LIST[256] = {};
    int32_t WL_MODE = 0;
    int32_t WL_SECURITY_MODE = 0;
    int32_t WL_AUTH_MODE = 2;
    int32_t WL_WEPKEY_LEN = 0;
    int32_t WL_WEPKEY_INDEX = 1;
    char WL_WEPKEY[128] = {};
    int32_t WL_WPA_MODE = 2;
    int32_t WL_WPA_CIPHER = 2;
    char WL_WPA_PSK[128] = {};
    uint32_t WL_WPS_PIN = 0;
    uint32_t WL_WPS_CLIENT_PIN = 0;
};

struct DeviceRecord {
    uint32_t LocalIp = 0;   // host order
    uint32_t LocalMask = 0; // host order
    uint32_t DeviceIp = 0;  // host order
    uint8_t DeviceMac[6] = {};
    char DevName[34] = {};
};

struct SurveyEntry {
    bool Highlight = false;
    char Ssid[33] = {};
    uint8_t Bssid[6] = {};
    int32_t Signal = 0;
    int32_t Channel = 0;
    uint8_t Encryption = 0;
    uint8_t Authentication = 0;
    uint8_t StationIcon = 0;
    bool WpsCapable = false;
};

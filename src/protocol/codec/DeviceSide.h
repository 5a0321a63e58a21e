#pragma once
// The device's end of the exchange: reading the wizard's requests and
// building the replies and events. Used by the simulated device and tests.
#include "ConfigTypes.h"
#include "Packet.h"
#include "Replies.h"

#include <array>
#include <optional>

// Every item a request may carry; absent items stay empty. Texts are cut
// to the wizard's fields (SSID 32, keys 127, PIN text 32).
struct DeviceRequest {
    std::optional<MacAddress> DestMac;
    bool HasAuth = false;
    bool AuthMatches = false; // the authentication text, exactly
    bool GetConfig = false;   // TLVTYPE_OTHER_GET_CONFIG present
    bool WpsPbc = false;
    std::optional<uint8_t> DeviceMode;
    std::optional<uint8_t> IpMode;
    std::optional<uint32_t> LanIp;
    std::optional<uint32_t> LanNetmask;
    std::optional<uint32_t> LanGateway;
    std::optional<std::string> Ssid;
    std::optional<uint8_t> StdCh;
    std::optional<uint8_t> ExtCh;
    std::optional<uint8_t> WlMode;
    std::optional<uint8_t> Station;
    std::optional<uint8_t> SecurityMode;
    std::optional<uint8_t> AuthMode;
    std::optional<std::string> WepKey;
    std::optional<uint8_t> WepKeyIndex;
    std::optional<uint8_t> WpaMode;
    std::optional<uint8_t> WpaCipher;
    std::optional<std::string> WpaPsk;
    std::optional<std::string> WpsPinText;
    std::vector<uint8_t> OtherTypes; // types not listed above, in order
    bool NotEnoughBytes = false;

    // Stores the IP and wireless items present into the device's records.
    void ApplyTo(IpConfig& ip, WlConfig& wl) const;
};
DeviceRequest DecodeRequest(std::span<const uint8_t> payload);

Datagram BuildDiscoverReply(const MacAddress& deviceMac, std::string_view devName);
Datagram BuildLoginReply(const MacAddress& deviceMac, uint8_t result,
                         std::optional<uint16_t> port = std::nullopt);
// Logout, set and client set replies: one TLVTYPE_OTHER_RESULT.
Datagram BuildResultReply(const MacAddress& deviceMac, uint8_t operation, uint8_t result);
// Every configuration item the wizard reads.
Datagram BuildGetConfigReply(const MacAddress& deviceMac, int32_t deviceMode,
                             const IpConfig& ip, const WlConfig& wl);
Datagram BuildGetModeReply(const MacAddress& deviceMac, int32_t deviceMode);
// As many entries as fit one datagram.
Datagram BuildSurveyReply(const MacAddress& deviceMac, std::span<const SurveyEntry> entries);
// The same with entries given byte for byte after them (anything the wire can carry).
using SurveyWireEntry = std::array<uint8_t, SurveyEntrySize>;
Datagram BuildSurveyReply(const MacAddress& deviceMac, std::span<const SurveyEntry> entries,
                          std::span<const SurveyWireEntry> wireEntries);
void EncodeSurveyEntry(const SurveyEntry& entry, std::span<uint8_t, SurveyEntrySize> out);
Datagram BuildStationGetConfigReply(const MacAddress& deviceMac, std::string_view pinText);
Datagram BuildEvent(const MacAddress& deviceMac, bool connectTimeout,
                    std::optional<uint32_t> wpsStatus);

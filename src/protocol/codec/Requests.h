#pragma once
// Every request the wizard sends, as the plain datagram (header + payload,
// not yet enciphered). The sender enciphers it and sets each socket's MAC.
#include "ConfigTypes.h"
#include "Packet.h"

Datagram BuildDiscover(const MacAddress& ownMac);
Datagram BuildLogin(const MacAddress& ownMac, const MacAddress& deviceMac);
Datagram BuildLogout(const MacAddress& ownMac);
Datagram BuildGetConfig(const MacAddress& ownMac);
Datagram BuildGetMode(const MacAddress& ownMac);
Datagram BuildIPSetting(const MacAddress& ownMac, const IpConfig& ip);
Datagram BuildWlSetting(const MacAddress& ownMac, const WlConfig& wl);
Datagram BuildWlStationSetting(const MacAddress& ownMac, const WlConfig& wl);
Datagram BuildWPSPBC(const MacAddress& ownMac);
// Access-point mode: the wireless adapter's PIN as at least eight digits
// with leading zeros.
Datagram BuildWPSPIN(const MacAddress& ownMac, uint32_t adapterPin);
// Client mode: the SSID of the access point to join, as its bytes.
Datagram BuildWPSPIN(const MacAddress& ownMac, std::string_view apSsid);
Datagram BuildSetMode(const MacAddress& ownMac, int32_t mode);
Datagram BuildSiteSurvey(const MacAddress& ownMac);
Datagram BuildStationGetConfig(const MacAddress& ownMac);

// The longest texts a request carries.
inline constexpr std::size_t MaxSsidLength = 32;
inline constexpr std::size_t MaxKeyLength = 127;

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
// Access-point mode: WL_WPS_CLIENT_PIN as at least eight digits with
// leading zeros; any other mode: the SSID text.
Datagram BuildWPSPIN(const MacAddress& ownMac, const WlConfig& wl, int32_t deviceMode);
Datagram BuildSetMode(const MacAddress& ownMac, int32_t mode);
Datagram BuildSiteSurvey(const MacAddress& ownMac);
Datagram BuildStationGetConfig(const MacAddress& ownMac);

// The longest texts a request carries.
inline constexpr std::size_t MaxSsidLength = 32;
inline constexpr std::size_t MaxKeyLength = 127;

#pragma once
// Addresses as text, written and read one way by the wizard, the simulated
// device and their tests.
#include "Packet.h"

#include <optional>
#include <string>
#include <string_view>

std::string MacText(const uint8_t* mac); // "02:4B:56:41:10:01"
inline std::string MacText(const MacAddress& mac) { return MacText(mac.data()); }
std::string Ipv4Text(uint32_t hostOrder); // "169.254.1.1"
// Exactly four decimal parts of one to three digits, each 0 to 255.
std::optional<uint32_t> ParseIpv4(std::string_view text);
// Six two-digit hex bytes separated by ':' or by '-'.
std::optional<MacAddress> ParseMac(std::string_view text);

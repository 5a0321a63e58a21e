#pragma once
// Texts of the request log: the exact bytes the wizard sent, readable and
// easy to grep.
#include "Packet.h"

#include <string>

std::string HexText(std::span<const uint8_t> bytes);
std::string MacText(const MacAddress& mac);  // 02:4B:56:41:10:01
std::string Ipv4Text(uint32_t hostOrder);    // 169.254.1.1
// "30:01:01 31:04:C0A80001"; a cut item ends it as "cut=<hex>".
std::string TlvText(std::span<const uint8_t> payload);

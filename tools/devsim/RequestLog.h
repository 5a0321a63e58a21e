#pragma once
// Texts of the request log: the exact bytes the wizard sent, readable and
// easy to grep.
#include "AddressText.h"

#include <string>

std::string HexText(std::span<const uint8_t> bytes);
// "30:01:01 31:04:C0A80001"; a cut item ends it as "cut=<hex>".
std::string TlvText(std::span<const uint8_t> payload);

/*
 * Formats MAC and IPv4 addresses as text and parses them back strictly: each part must be wholly
 * digits of the right count, or the parse yields nothing. Split cuts the text at each separator
 * and Number checks one part, so both parsers reject empty, over-long or stray-character parts.
 */
#include "AddressText.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace {

// Keeps empty pieces: "1..2" gives three parts with the middle one empty, and "" gives one empty
// part.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// All of `text` as a number of at most `digits` digits in `base`, else none.
std::optional<unsigned> Number(std::string_view text, std::size_t digits, int base)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Leading zeros pass within the limit: "010" reads as 10, while "0010" has too many digits.
    if (text.empty() || text.size() > digits || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string MacText(const uint8_t* mac)
{
    // Written digit by digit: a list of thousands of devices formats one per row.
    static constexpr char Digits[] = "0123456789ABCDEF";
    // The colons are pre-filled, so only positions 3i and 3i+1 are written; a byte 0x4B becomes
    // "4B".
    std::string text(17, ':');
    for (int i = 0; i < 6; ++i) {
        text[3 * i] = Digits[mac[i] >> 4];
        text[3 * i + 1] = Digits[mac[i] & 0xF];
    }
    return text;
}

std::string Ipv4Text(uint32_t hostOrder)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", hostOrder >> 24, (hostOrder >> 16) & 0xFF,
                  (hostOrder >> 8) & 0xFF, hostOrder & 0xFF);
    return text;
}

std::optional<uint32_t> ParseIpv4(std::string_view text)
{
    const std::vector<std::string_view> parts = Split(text, '.');
    if (parts.size() != 4)
        return std::nullopt;
    uint32_t address = 0;
    for (std::string_view part : parts) {
        const auto byte = Number(part, 3, 10);
        if (!byte || *byte > 255)
            return std::nullopt;
        address = (address << 8) | *byte;
    }
    return address;
}

std::optional<MacAddress> ParseMac(std::string_view text)
{
    std::vector<std::string_view> parts = Split(text, ':');
    // Colons are tried first, then dashes; a text mixing both fails.
    if (parts.size() != 6)
        parts = Split(text, '-');
    if (parts.size() != 6)
        return std::nullopt;
    MacAddress mac;
    for (std::size_t n = 0; n < 6; ++n) {
        const auto byte = parts[n].size() == 2 ? Number(parts[n], 2, 16) : std::nullopt;
        if (!byte)
            return std::nullopt;
        mac[n] = uint8_t(*byte);
    }
    return mac;
}

#include "RequestLog.h"

#include <cstdio>

std::string HexText(std::span<const uint8_t> bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

std::string MacText(const MacAddress& mac)
{
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string Ipv4Text(uint32_t hostOrder)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", hostOrder >> 24, (hostOrder >> 16) & 0xFF,
                  (hostOrder >> 8) & 0xFF, hostOrder & 0xFF);
    return text;
}

std::string TlvText(std::span<const uint8_t> payload)
{
    const TlvList list = WalkTlvs(payload);
    std::string text;
    std::size_t end = 0;
    for (const TlvItem& item : list.Items) {
        const uint8_t head[2] = {item.Type, uint8_t(item.Value.size())};
        if (!text.empty())
            text += ' ';
        text += HexText(std::span(head, 1)) + ':' + HexText(std::span(head + 1, 1));
        if (!item.Value.empty())
            text += ':' + HexText(item.Value);
        end = std::size_t(item.Value.data() + item.Value.size() - payload.data());
    }
    if (list.NotEnoughBytes)
        text += (text.empty() ? "cut=" : " cut=") + HexText(payload.subspan(end));
    return text;
}

/*
 * Renders request bytes as upper-case hex for the request log. HexText writes raw bytes as two
 * digits each, and TlvText walks a payload into type:length:value items, showing any unparsed tail
 * as cut=.
 */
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
        // This is the offset just past this item's value, so a cut item that follows is printed
        // from where the last whole item ended.
        end = std::size_t(item.Value.data() + item.Value.size() - payload.data());
    }
    if (list.NotEnoughBytes)
        text += (text.empty() ? "cut=" : " cut=") + HexText(payload.subspan(end));
    return text;
}

#pragma once
// Big-endian reads that cannot leave their span: a read past the end
// yields nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

inline std::optional<uint32_t> ReadBigEndian(std::span<const uint8_t> bytes, std::size_t offset,
                                             std::size_t width)
{
    if (width > 4 || offset > bytes.size() || bytes.size() - offset < width)
        return std::nullopt;
    uint32_t value = 0;
    for (std::size_t n = 0; n < width; ++n)
        value = (value << 8) | bytes[offset + n];
    return value;
}

// The first width bytes of a TLV value; a shorter value is malformed.
inline std::optional<uint32_t> ReadNumber(std::span<const uint8_t> value, std::size_t width)
{
    return ReadBigEndian(value, 0, width);
}

inline void WriteBigEndian(uint8_t* out, uint32_t value, std::size_t width)
{
    for (std::size_t n = width; n > 0; --n) {
        out[n - 1] = uint8_t(value);
        value >>= 8;
    }
}

/*
 * Builds and checks the datagrams both ends exchange: an 18-byte header carrying magic, version,
 * source MAC, operation and big-endian payload length, followed by a payload, usually TLV items.
 * PacketBuilder fills the header at construction and writes the length only in Finish. WalkTlvs
 * splits a received payload into items that point into it. A received datagram goes through
 * CheckDatagram, then DecipherPayload, then PayloadOf and WalkTlvs. The cipher touches only the
 * payload, so the header stays readable.
 */
#include "Packet.h"
#include "ByteReader.h"
#include "Rc4.h"

#include <algorithm>
#include <cstring>

MacAddress MacFrom(const uint8_t (&mac)[6])
{
    MacAddress out;
    std::copy(std::begin(mac), std::end(mac), out.begin());
    return out;
}

bool ReadHeader(std::span<const uint8_t> datagram, PacketHeader& header)
{
    if (datagram.size() < HeaderSize)
        return false;
    std::copy_n(datagram.begin() + SourceMacOffset, 6, header.SourceMac.begin());
    header.Operation = datagram[OperationOffset];
    header.Length = uint16_t(*ReadBigEndian(datagram, LengthOffset, 2));
    return true;
}

std::span<const uint8_t> PayloadOf(std::span<const uint8_t> datagram)
{
    PacketHeader header;
    if (!ReadHeader(datagram, header))
        return {};
    // A header claiming more than arrived is cut to what arrived: length 10 with 6 payload bytes
    // present yields 6 bytes. Bytes past the claimed length are left out.
    return datagram.subspan(HeaderSize, std::min<std::size_t>(header.Length, datagram.size() - HeaderSize));
}

// Clamping keeps the payload within 0xFFFF bytes, so the 16-bit running length cannot wrap; a size
// of 18 or less leaves no room for items.
PacketBuilder::PacketBuilder(const MacAddress& sourceMac, uint8_t operation, std::size_t bufferSize)
    : m_bufferSize(std::clamp<std::size_t>(bufferSize, HeaderSize, HeaderSize + 0xFFFF))
{
    m_bytes.assign(HeaderSize, 0);
    std::memcpy(m_bytes.data(), PacketMagic.data(), PacketMagic.size());
    m_bytes[8] = PacketVersion;
    std::copy(sourceMac.begin(), sourceMac.end(), m_bytes.begin() + SourceMacOffset);
    m_bytes[OperationOffset] = operation;
}

bool PacketBuilder::AddRaw(std::span<const uint8_t> bytes)
{
    if (bytes.size() > m_bufferSize - m_bytes.size())
        return false;
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    m_length = uint16_t(m_length + bytes.size());
    return true;
}

bool PacketBuilder::AddTlv(uint8_t type, std::span<const uint8_t> value)
{
    // Both limits are checked before writing, so the AddRaw calls below cannot fail and no item is
    // ever half appended.
    if (value.size() > 255 || value.size() + 2 > m_bufferSize - m_bytes.size())
        return false;
    const uint8_t head[2] = {type, uint8_t(value.size())};
    AddRaw(head);
    AddRaw(value);
    return true;
}

bool PacketBuilder::AddByte(uint8_t type, uint8_t value)
{
    return AddTlv(type, std::span(&value, 1));
}

bool PacketBuilder::AddU16(uint8_t type, uint16_t value)
{
    uint8_t bytes[2];
    WriteBigEndian(bytes, value, 2);
    return AddTlv(type, bytes);
}

bool PacketBuilder::AddU32(uint8_t type, uint32_t value)
{
    uint8_t bytes[4];
    WriteBigEndian(bytes, value, 4);
    return AddTlv(type, bytes);
}

bool PacketBuilder::AddText(uint8_t type, std::string_view text)
{
    return AddTlv(type, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Datagram PacketBuilder::Finish() const
{
    // Works on a copy, so the builder may keep adding items and finish again.
    Datagram out = m_bytes;
    WriteBigEndian(out.data() + LengthOffset, m_length, 2);
    return out;
}

TlvList WalkTlvs(std::span<const uint8_t> payload)
{
    TlvList list;
    std::size_t p = 0;
    // p never passes the payload size, so the subtraction cannot wrap. Example: {0x50, 3, 'a',
    // 'b'} needs 5 bytes but holds 4, so NotEnoughBytes is set and no item is kept.
    while (payload.size() - p >= 2) {
        const uint8_t type = payload[p];
        const std::size_t len = payload[p + 1];
        if (p + len + 2 > payload.size()) {
            list.NotEnoughBytes = true;
            break;
        }
        list.Items.push_back({type, payload.subspan(p + 2, len)});
        p += len + 2;
    }
    return list;
}

static bool IsLocalMac(const MacAddress& mac, std::span<const MacAddress> localMacs)
{
    return std::find(localMacs.begin(), localMacs.end(), mac) != localMacs.end();
}

AcceptResult CheckDatagram(std::span<const uint8_t> datagram,
                           std::span<const MacAddress> localMacs,
                           const MacAddress& peerMac)
{
    PacketHeader header;
    if (!ReadHeader(datagram, header))
        return AcceptResult::FailLength;
    if (!std::equal(PacketMagic.begin(), PacketMagic.end(), datagram.begin()))
        return AcceptResult::FailMagic;
    if (datagram[8] != PacketVersion)
        return AcceptResult::FailVersion;
    // A datagram from one of our own adapters is our own request or broadcast coming back.
    if (IsLocalMac(header.SourceMac, localMacs))
        return AcceptResult::FailRequest;
    if (peerMac != BroadcastMac && header.SourceMac != peerMac)
        return AcceptResult::FailDestination;
    // The size must match exactly: a short or padded datagram fails.
    if (HeaderSize + header.Length != datagram.size())
        return AcceptResult::FailTotalLength;
    return AcceptResult::Accepted;
}

const char* AcceptFailureText(AcceptResult result)
{
    switch (result) {
    case AcceptResult::Accepted: return "";
    case AcceptResult::FailLength: return "TFormUDP::ProcRecvData() FAIL length";
    case AcceptResult::FailMagic: return "TFormUDP::ProcRecvData() FAIL magic word";
    case AcceptResult::FailVersion: return "TFormUDP::ProcRecvData() FAIL version";
    case AcceptResult::FailRequest: return "TFormUDP::ProcRecvData() FAIL received a request";
    case AcceptResult::FailDestination:
        return "TFormUDP::ProcRecvData() FAIL destination address doesn't match";
    case AcceptResult::FailTotalLength: return "TFormUDP::ProcRecvData() FAIL total length";
    }
    return "";
}

void EncipherPayload(std::span<uint8_t> datagram, std::string_view key)
{
    const std::span<const uint8_t> payload = PayloadOf(datagram);
    // At most the header's length is ciphered; without payload, or when shorter than the header,
    // nothing changes.
    if (payload.empty())
        return;
    ApplyRc4(reinterpret_cast<const uint8_t*>(key.data()), key.size(),
             datagram.data() + HeaderSize, payload.size());
}

void DecipherPayload(std::span<uint8_t> datagram, std::string_view key)
{
    // Other operations reuse EncipherPayload, since XORing the same keystream twice restores the
    // bytes.
    if (datagram.size() >= HeaderSize && datagram[OperationOffset] != OP_DISCOVER)
        EncipherPayload(datagram, key);
}

void SetSourceMac(std::span<uint8_t> datagram, const MacAddress& mac)
{
    if (datagram.size() >= SourceMacOffset + mac.size())
        std::copy(mac.begin(), mac.end(), datagram.begin() + SourceMacOffset);
}

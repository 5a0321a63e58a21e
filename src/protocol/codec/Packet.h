#pragma once
// The datagram both ends exchange: 18-byte header, TLV payload, the cipher
// rules for the payload and the checks every received datagram must pass.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using MacAddress = std::array<uint8_t, 6>;
using Datagram = std::vector<uint8_t>;

// No session peer.
inline constexpr MacAddress BroadcastMac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

MacAddress MacFrom(const uint8_t (&mac)[6]);

inline constexpr std::string_view PacketMagic = "SWP12345";
inline constexpr uint8_t PacketVersion = 2;
inline constexpr std::size_t HeaderSize = 18;
inline constexpr std::size_t SourceMacOffset = 9;
inline constexpr std::size_t OperationOffset = 15;
inline constexpr std::size_t LengthOffset = 16;

// Requests are built in buffers of these sizes: nothing we send is larger.
inline constexpr std::size_t RequestBufferSize = 1024;
inline constexpr std::size_t DiscoverBufferSize = 256;
// Largest datagram UDP over IPv4 can carry; bounds the device's replies.
inline constexpr std::size_t MaxDatagramSize = 65507;

inline constexpr uint16_t DefaultDevicePort = 5432;
inline constexpr uint16_t LocalUdpPort = 5433;

enum Operation : uint8_t {
    OP_DISCOVER = 0,
    OP_LOGIN = 1,
    OP_LOGOUT = 2,
    OP_GET_CONFIG = 3,
    OP_SET_CONFIG = 4,
    OP_EVENT = 6,
    OP_SITE_SURVEY = 7,
    OP_STATION_GET_CONFIG = 8,
    OP_STATION_SET_CONFIG = 9,
};

enum TlvType : uint8_t {
    DEVICE_MODE = 0x00,
    TLVTYPE_OTHER_DEV_NAME = 0x01,
    TLVTYPE_OTHER_DEST_MAC = 0x02,
    IP_MODE = 0x30,
    LAN_IP = 0x31,
    LAN_NETMASK = 0x32,
    LAN_GATEWAY = 0x33,
    WL_SSID = 0x50,
    WL_CH_LIST = 0x51,
    WL_EXT_CH = 0x52,
    WL_STD_CH = 0x53,
    WL_MODE = 0x54,
    WL_STATION = 0x59,
    WL_SECURITY_MODE = 0x60,
    WL_AUTH_MODE = 0x61,
    WL_WEPKEY_LEN = 0x62,
    WL_WEPKEY = 0x63,
    WL_WEPKEY_INDEX = 0x67,
    WL_WPA_MODE = 0x68,
    WL_WPA_CIPHER = 0x69,
    WL_WPA_PSK = 0x6A,
    WL_WPS_PBC = 0x6B,
    WL_WPS_PIN = 0x6C,
    TLVTYPE_OTHER_AUTH = 0x90,
    TLVTYPE_OTHER_RESULT = 0x91,
    TLVTYPE_OTHER_PORT = 0x92,
    TLVTYPE_OTHER_GET_CONFIG = 0x93,
    TLVTYPE_OTHER_CONNECTTIMEOUT = 0x95,
    TLVTYPE_OTHER_WPS_STATUS = 0x96,
};

// Fixed client authentication text sent with every login.
inline constexpr std::string_view LoginAuthText =
    "Peer unit QX-77 has passed the handshake. Marker text kept by the link for every client ok.";

inline constexpr const char* LogNotEnoughBytes = "  not enough bytes in buffer";

struct PacketHeader {
    MacAddress SourceMac{};
    uint8_t Operation = 0;
    uint16_t Length = 0; // payload bytes, from the header
};

// False (header untouched) when the datagram is shorter than the header.
bool ReadHeader(std::span<const uint8_t> datagram, PacketHeader& header);
// The bytes after the header, at most as many as the header's length says.
std::span<const uint8_t> PayloadOf(std::span<const uint8_t> datagram);

// Appends TLVs behind a header and keeps the 16-bit running length. An item
// that would not fit the buffer size given at construction, or whose value
// is longer than 255 bytes, is refused whole (false) and nothing is appended.
class PacketBuilder {
public:
    PacketBuilder(const MacAddress& sourceMac, uint8_t operation,
                  std::size_t bufferSize = RequestBufferSize);

    bool AddTlv(uint8_t type, std::span<const uint8_t> value);
    bool AddByte(uint8_t type, uint8_t value);
    bool AddU16(uint8_t type, uint16_t value); // big-endian
    bool AddU32(uint8_t type, uint32_t value); // big-endian
    bool AddText(uint8_t type, std::string_view text);
    // Untyped bytes (site-survey entries are not TLVs).
    bool AddRaw(std::span<const uint8_t> bytes);

    uint16_t Length() const { return m_length; }
    // Header with the length written, followed by the payload: 18 + length bytes.
    Datagram Finish() const;

private:
    Datagram m_bytes;
    std::size_t m_bufferSize;
    uint16_t m_length = 0;
};

struct TlvItem {
    uint8_t Type = 0;
    std::span<const uint8_t> Value; // points into the walked payload
};

// The common walk: items in arrival order. A truncated item stops the walk
// (NotEnoughBytes, items before it kept); a single trailing byte is ignored
// without a flag.
struct TlvList {
    std::vector<TlvItem> Items;
    bool NotEnoughBytes = false;
};
TlvList WalkTlvs(std::span<const uint8_t> payload);

// The acceptance checks of a received datagram, in the order they are made.
enum class AcceptResult {
    Accepted,
    FailLength,
    FailMagic,
    FailVersion,
    FailRequest,
    FailDestination,
    FailTotalLength,
};
// localMacs: the adapter MAC of every open socket and our own MAC (our own
// broadcasts come back). peerMac: the session peer, BroadcastMac when none.
AcceptResult CheckDatagram(std::span<const uint8_t> datagram,
                           std::span<const MacAddress> localMacs,
                           const MacAddress& peerMac);
// The log line of a failed check ("" for Accepted).
const char* AcceptFailureText(AcceptResult result);

// RC4 over the payload, never the header; an empty key takes the fixed key.
// Each call starts the keystream afresh. The same call deciphers a request.
void EncipherPayload(std::span<uint8_t> datagram, std::string_view key);
// The receiving rule: discovery replies (operation 0) travel plain.
void DecipherPayload(std::span<uint8_t> datagram, std::string_view key);
void SetSourceMac(std::span<uint8_t> datagram, const MacAddress& mac);

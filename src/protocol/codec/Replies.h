#pragma once
// The device's replies and events as the wizard reads them. Each decoder
// takes the deciphered payload and returns plain values, every text cut to
// the field it fills, plus the log lines of its items in arrival order
// (the caller writes them after its own heading line).
#include "ConfigTypes.h"
#include "Packet.h"

#include <optional>

// Building the log lines is a large part of a reply's decoding: the engine
// asks for them only while its debug log is on.
enum class LogLines { Built, Skipped };

struct DiscoverReply {
    bool Valid = false; // at least one whole TLV
    char DevName[34] = {};
    std::vector<std::string> Log;
};
DiscoverReply DecodeDiscoverReply(std::span<const uint8_t> payload, LogLines lines = LogLines::Built);

struct LoginReply {
    uint8_t Result = 0; // 0 when the reply has none
    bool HasResult = false;
    bool NotEnoughBytes = false; // the walk stopped at a cut item
    std::optional<uint16_t> Port;
    std::vector<std::string> Log;
    // A reply whose items walk to the end and that carries its result. A
    // wrong password deciphers to garbage that is not.
    bool WellFormed() const { return HasResult && !NotEnoughBytes; }
};
LoginReply DecodeLoginReply(std::span<const uint8_t> payload, LogLines lines = LogLines::Built);

// Logout, set and client set replies.
struct ResultReply {
    uint8_t Result = 0; // 0 when the reply has none
    bool HasResult = false;
    bool NotEnoughBytes = false; // the walk stopped at a cut item
    std::vector<std::string> Log;
    // A spoiled copy, not an answer: cut short before its result.
    bool Spoiled() const { return NotEnoughBytes && !HasResult; }
};
ResultReply DecodeResultReply(std::span<const uint8_t> payload, LogLines lines = LogLines::Built);

// One configuration item the wizard stores; Text holds the value bytes
// already cut to the field (SSID 32, channel list 255).
struct ConfigValue {
    uint8_t Type = 0;
    uint32_t Number = 0;
    std::string Text;
};
struct GetConfigReply {
    std::vector<ConfigValue> Values; // stored items in arrival order
    bool NotEnoughBytes = false;     // the walk stopped at a cut item
    std::vector<std::string> Log;
    bool Has(uint8_t type) const;
    // Writes the values in order; fields without an item keep theirs.
    void ApplyTo(int32_t& deviceMode, IpConfig& ip, WlConfig& wl) const;
};
GetConfigReply DecodeGetConfigReply(std::span<const uint8_t> payload, LogLines lines = LogLines::Built);

inline constexpr std::size_t SurveyEntrySize = 49;
// Where each field of one survey entry lies, for the decoder and the encoder.
namespace SurveyEntryAt {
inline constexpr std::size_t Highlight = 0;
inline constexpr std::size_t Ssid = 1;     // 32 bytes, NUL-padded
inline constexpr std::size_t Bssid = 33;   // 6 bytes
inline constexpr std::size_t Signal = 39;  // 3 characters of decimal text
inline constexpr std::size_t Channel = 42; // 3 characters of decimal text
inline constexpr std::size_t Encryption = 45;
inline constexpr std::size_t Authentication = 46;
inline constexpr std::size_t StationIcon = 47;
inline constexpr std::size_t Wps = 48;
}
struct SurveyReply {
    std::vector<SurveyEntry> Entries;
    std::size_t IgnoredTailBytes = 0; // a shorter last piece is not an entry
};
SurveyReply DecodeSurveyReply(std::span<const uint8_t> payload);
SurveyEntry DecodeSurveyEntry(std::span<const uint8_t, SurveyEntrySize> entry);
// Decimal text of a fixed width: leading blanks and a sign allowed, reading
// stops at the first non-digit.
int32_t ReadDecimalText(std::span<const uint8_t> text);

struct StationGetConfigReply {
    bool HasPin = false;
    char ApClientPin[12] = {};
    std::vector<std::string> Log;
};
StationGetConfigReply DecodeStationGetConfigReply(std::span<const uint8_t> payload, LogLines lines = LogLines::Built);

struct EventReply {
    bool ConnectTimeout = false;
    std::vector<uint32_t> WpsStatus; // in arrival order; the last one is the latest
    std::vector<std::string> Log;
};
EventReply DecodeEventReply(std::span<const uint8_t> payload, LogLines lines = LogLines::Built);

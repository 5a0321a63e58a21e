/*
 * Turns the deciphered payload of each reply and event into plain values and, on request, log
 * lines. Every TLV decoder walks the payload with WalkTlvs and reads the items it knows in arrival
 * order. Some decoders note unread types as skipped lines, and each appends the walk's truncation
 * line last. Log output goes through LogWriter, which formats nothing when the caller passes
 * LogLines::Skipped. Configuration items are collected as ConfigValue entries that
 * GetConfigReply::ApplyTo later writes into the IP and wireless records. Survey replies are not
 * TLVs but back-to-back fixed 49-byte entries.
 */
#include "Replies.h"
#include "ByteReader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::string FormatV(const char* format, va_list args)
{
    char line[512];
    // Lines longer than the 511 characters the buffer holds are cut by vsnprintf.
    std::vsnprintf(line, sizeof line, format, args);
    return line;
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = FormatV(format, args);
    va_end(args);
    return line;
}

// A decoding's log lines; when they are skipped nothing is formatted.
class LogWriter {
public:
    // With LogLines::Skipped no target is kept, so every Add below returns without formatting.
    LogWriter(std::vector<std::string>& lines, LogLines wanted)
        : m_Lines(wanted == LogLines::Built ? &lines : nullptr)
    {
    }
    bool Wanted() const { return m_Lines != nullptr; }
    // Callers pass std::string for fixed lines so they take this overload and are never read as a
    // format.
    void Add(std::string line)
    {
        if (m_Lines)
            m_Lines->push_back(std::move(line));
    }
    void Add(const char* format, ...)
    {
        if (!m_Lines)
            return;
        va_list args;
        va_start(args, format);
        m_Lines->push_back(FormatV(format, args));
        va_end(args);
    }

private:
    std::vector<std::string>* m_Lines;
};

std::string_view AsText(std::span<const uint8_t> value)
{
    return std::string_view(reinterpret_cast<const char*>(value.data()), value.size());
}

void NoteSkipped(uint8_t type, LogWriter& log)
{
    log.Add("  TLV=0x%X", type);
}

// The walk's own stop line comes after the items it could read.
void NoteTruncation(const TlvList& list, LogWriter& log)
{
    if (list.NotEnoughBytes)
        log.Add(std::string(LogNotEnoughBytes));
}

// The items the wizard stores as one number of the given width.
std::size_t NumberWidth(uint8_t type)
{
    // Width 0 marks a type that is not a stored number; DecodeNumberItem then declines it.
    switch (type) {
    case DEVICE_MODE:
    case IP_MODE:
    case WL_EXT_CH:
    case WL_STD_CH:
    case WL_SECURITY_MODE:
    case WL_AUTH_MODE:
    case WL_WEPKEY_LEN:
    case WL_WEPKEY_INDEX:
    case WL_WPA_MODE:
    case WL_WPA_CIPHER:
        return 1;
    case LAN_IP:
    case LAN_NETMASK:
    case LAN_GATEWAY:
    case WL_WPS_PIN:
        return 4;
    default:
        return 0;
    }
}

const char* NumberLogFormat(uint8_t type)
{
    switch (type) {
    case DEVICE_MODE: return "  DEVICE_MODE=0x%02X";
    case IP_MODE: return "  IP_MODE=%d";
    case LAN_IP: return "  LAN_IP=%X";
    case LAN_NETMASK: return "  LAN_NETMASK=%X";
    case LAN_GATEWAY: return "  LAN_GATEWAY=%X";
    case WL_EXT_CH: return "  WL_EXT_CH=%d";
    case WL_STD_CH: return "  WL_STD_CH=%d";
    case WL_SECURITY_MODE: return "  WL_SECURITY_MODE=%d";
    case WL_AUTH_MODE: return "  WL_AUTH_MODE=%d";
    case WL_WEPKEY_LEN: return "  WL_WEPKEY_LEN=%d";
    case WL_WEPKEY_INDEX: return "  WL_WEPKEY_INDEX=%d";
    case WL_WPA_MODE: return "  WL_WPA_MODE=%d";
    case WL_WPA_CIPHER: return "  WL_WPA_CIPHER=%d";
    case WL_WPS_PIN: return "  WL_WPS_PIN=0x%08X";
    default: return nullptr;
    }
}

std::string ChannelListLine(std::string_view channels)
{
    std::string list;
    for (unsigned char ch : channels)
        list += Format(" %d", ch);
    // Bytes 1, 6 and 11 give "  WL_CH_LIST=(3)  1 6 11".
    return Format("  WL_CH_LIST=(%d) ", int(channels.size())) + list;
}

// A stored text item; false for types that are not texts.
bool DecodeTextItem(const TlvItem& item, GetConfigReply& reply, LogWriter& log)
{
    std::string_view text = AsText(item.Value);
    if (item.Type == WL_SSID) {
        // One byte short of the field, leaving room for the field's terminator.
        text = text.substr(0, sizeof WlConfig::WL_SSID - 1);
        reply.Values.push_back({item.Type, 0, std::string(text)});
        // Logged through c_str, so an SSID holding a NUL byte logs only up to it.
        log.Add("  WL_SSID=%s", reply.Values.back().Text.c_str());
        return true;
    }
    if (item.Type == WL_CH_LIST) {
        text = text.substr(0, sizeof WlConfig::WL_CH_LIST - 1);
        reply.Values.push_back({item.Type, 0, std::string(text)});
        // The channel line is built before Add is called, so it is guarded to avoid formatting
        // when logging is off.
        if (log.Wanted())
            log.Add(ChannelListLine(text));
        return true;
    }
    return false;
}

bool DecodeNumberItem(const TlvItem& item, GetConfigReply& reply, LogWriter& log)
{
    const std::size_t width = NumberWidth(item.Type);
    // An item ReadNumber cannot read at that width is declined and ends up noted as skipped.
    const std::optional<uint32_t> number = width ? ReadNumber(item.Value, width) : std::nullopt;
    if (!number)
        return false;
    uint32_t value = *number;
    if (item.Type == IP_MODE)
        value = value != 0 ? 1 : 0;
    log.Add(NumberLogFormat(item.Type), value);
    // Returning true still keeps the index from being noted as skipped, and ApplyTo never sees it.
    if (item.Type != WL_WEPKEY_INDEX) // logged only
        reply.Values.push_back({item.Type, value, {}});
    return true;
}

// TLVTYPE_OTHER_RESULT: the last one counts.
bool ReadResult(const TlvItem& item, uint8_t& result, LogWriter& log)
{
    // An empty result value is not a result; each later valid one overwrites the earlier.
    if (item.Type != TLVTYPE_OTHER_RESULT || item.Value.empty())
        return false;
    result = item.Value[0];
    log.Add("  Result=%d", result);
    return true;
}

} // namespace

DiscoverReply DecodeDiscoverReply(std::span<const uint8_t> payload, LogLines lines)
{
    DiscoverReply reply;
    LogWriter log(reply.Log, lines);
    const TlvList list = WalkTlvs(payload);
    for (const TlvItem& item : list.Items) {
        // Any whole item, of any type, makes the reply valid.
        reply.Valid = true;
        if (item.Type == TLVTYPE_OTHER_DEV_NAME) {
            CopyText(reply.DevName, AsText(item.Value));
            log.Add("  DevName=%s", reply.DevName);
        }
    }
    NoteTruncation(list, log);
    return reply;
}

LoginReply DecodeLoginReply(std::span<const uint8_t> payload, LogLines lines)
{
    LoginReply reply;
    LogWriter log(reply.Log, lines);
    const TlvList list = WalkTlvs(payload);
    for (const TlvItem& item : list.Items) {
        if (ReadResult(item, reply.Result, log)) {
            reply.HasResult = true;
            continue;
        }
        if (item.Type != TLVTYPE_OTHER_PORT)
            continue;
        // A port ReadNumber cannot read at width 2 leaves Port empty and is not logged.
        if (const auto port = ReadNumber(item.Value, 2)) {
            reply.Port = uint16_t(*port);
            log.Add("  Port=%d", *reply.Port);
        }
    }
    reply.NotEnoughBytes = list.NotEnoughBytes;
    NoteTruncation(list, log);
    return reply;
}

ResultReply DecodeResultReply(std::span<const uint8_t> payload, LogLines lines)
{
    ResultReply reply;
    LogWriter log(reply.Log, lines);
    const TlvList list = WalkTlvs(payload);
    for (const TlvItem& item : list.Items)
        reply.HasResult = ReadResult(item, reply.Result, log) || reply.HasResult;
    reply.NotEnoughBytes = list.NotEnoughBytes;
    NoteTruncation(list, log);
    return reply;
}

GetConfigReply DecodeGetConfigReply(std::span<const uint8_t> payload, LogLines lines)
{
    GetConfigReply reply;
    LogWriter log(reply.Log, lines);
    const TlvList list = WalkTlvs(payload);
    for (const TlvItem& item : list.Items) {
        // A type that is neither text nor number, or whose value does not read, becomes a skipped
        // line.
        if (!DecodeTextItem(item, reply, log) && !DecodeNumberItem(item, reply, log))
            NoteSkipped(item.Type, log);
    }
    reply.NotEnoughBytes = list.NotEnoughBytes;
    NoteTruncation(list, log);
    return reply;
}

bool GetConfigReply::Has(uint8_t type) const
{
    return std::any_of(Values.begin(), Values.end(), [type](const ConfigValue& v) { return v.Type == type; });
}

void GetConfigReply::ApplyTo(int32_t& deviceMode, IpConfig& ip, WlConfig& wl) const
{
    // Values apply in arrival order, so a repeated item's last value wins.
    for (const ConfigValue& v : Values) {
        switch (v.Type) {
        case DEVICE_MODE: deviceMode = int32_t(v.Number); break;
        case IP_MODE: ip.IP_MODE = int32_t(v.Number); break;
        case LAN_IP: ip.LAN_IP = v.Number; break;
        case LAN_NETMASK: ip.LAN_NETMASK = v.Number; break;
        case LAN_GATEWAY: ip.LAN_GATEWAY = v.Number; break;
        case WL_SSID: CopyText(wl.WL_SSID, v.Text); break;
        case WL_CH_LIST:
            // Clearing first stops a shorter list from leaving the previous list's tail behind.
            std::memset(wl.WL_CH_LIST, 0, sizeof wl.WL_CH_LIST);
            std::memcpy(wl.WL_CH_LIST, v.Text.data(), std::min(v.Text.size(), sizeof wl.WL_CH_LIST - 1));
            break;
        case WL_EXT_CH: wl.WL_EXT_CH = uint8_t(v.Number); break;
        case WL_STD_CH: wl.WL_STD_CH = uint8_t(v.Number); break;
        case WL_SECURITY_MODE: wl.WL_SECURITY_MODE = int32_t(v.Number); break;
        case WL_AUTH_MODE: wl.WL_AUTH_MODE = int32_t(v.Number); break;
        case WL_WEPKEY_LEN: wl.WL_WEPKEY_LEN = int32_t(v.Number); break;
        case WL_WPA_MODE: wl.WL_WPA_MODE = int32_t(v.Number); break;
        case WL_WPA_CIPHER: wl.WL_WPA_CIPHER = int32_t(v.Number); break;
        case WL_WPS_PIN: wl.WL_WPS_PIN = v.Number; break;
        default: break;
        }
    }
}

int32_t ReadDecimalText(std::span<const uint8_t> text)
{
    std::size_t p = 0;
    // Skips space and the characters from tab through carriage return.
    while (p < text.size() && (text[p] == ' ' || (text[p] >= '\t' && text[p] <= '\r')))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    int64_t value = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
        value = std::min<int64_t>(value * 10 + (text[p] - '0'), INT32_MAX);
    return int32_t(negative ? -value : value);
}

SurveyEntry DecodeSurveyEntry(std::span<const uint8_t, SurveyEntrySize> entry)
{
    SurveyEntry e;
    using namespace SurveyEntryAt;
    e.Highlight = entry[Highlight] != 0;
    const auto ssid = entry.subspan<Ssid, 32>();
    // The SSID ends at the first NUL; with none, find yields npos and all 32 bytes are kept.
    CopyText(e.Ssid, AsText(ssid).substr(0, AsText(ssid).find('\0')));
    std::copy_n(entry.begin() + Bssid, 6, e.Bssid);
    e.Signal = ReadDecimalText(entry.subspan<Signal, 3>());
    e.Channel = ReadDecimalText(entry.subspan<Channel, 3>());
    e.Encryption = entry[Encryption];
    e.Authentication = entry[Authentication];
    e.StationIcon = entry[StationIcon];
    e.WpsCapable = entry[Wps] != 0;
    return e;
}

SurveyReply DecodeSurveyReply(std::span<const uint8_t> payload)
{
    SurveyReply reply;
    // Only whole entries are read: 100 bytes give 2 entries and 2 ignored tail bytes.
    while (payload.size() >= SurveyEntrySize) {
        reply.Entries.push_back(DecodeSurveyEntry(payload.first<SurveyEntrySize>()));
        payload = payload.subspan(SurveyEntrySize);
    }
    reply.IgnoredTailBytes = payload.size();
    return reply;
}

StationGetConfigReply DecodeStationGetConfigReply(std::span<const uint8_t> payload, LogLines lines)
{
    StationGetConfigReply reply;
    LogWriter log(reply.Log, lines);
    const TlvList list = WalkTlvs(payload);
    for (const TlvItem& item : list.Items) {
        if (item.Type == WL_WPS_PIN) {
            reply.HasPin = true;
            CopyText(reply.ApClientPin, AsText(item.Value));
            log.Add("  AP Client PIN Code = %s", reply.ApClientPin);
        } else {
            NoteSkipped(item.Type, log);
        }
    }
    NoteTruncation(list, log);
    return reply;
}

EventReply DecodeEventReply(std::span<const uint8_t> payload, LogLines lines)
{
    EventReply reply;
    LogWriter log(reply.Log, lines);
    const TlvList list = WalkTlvs(payload);
    for (const TlvItem& item : list.Items) {
        // The value is read at width 4 for every item, but only a WPS status uses it. A status
        // that does not read is noted as skipped, while a connect timeout counts whatever its
        // value.
        const auto status = ReadNumber(item.Value, 4);
        if (item.Type == TLVTYPE_OTHER_CONNECTTIMEOUT) {
            reply.ConnectTimeout = true;
            log.Add(std::string("  TLVTYPE_OTHER_CONNECTTIMEOUT"));
        } else if (item.Type == TLVTYPE_OTHER_WPS_STATUS && status) {
            reply.WpsStatus.push_back(*status);
            // Logged as signed, so 0xFFFFFFFF shows as -1.
            log.Add("  TLVTYPE_OTHER_WPS_STATUS %d", int32_t(*status));
        } else {
            NoteSkipped(item.Type, log);
        }
    }
    NoteTruncation(list, log);
    return reply;
}

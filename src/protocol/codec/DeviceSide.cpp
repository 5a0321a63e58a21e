/*
 * Plays the device's side of the protocol: decodes a request payload into a DeviceRequest, applies
 * its settings to an IpConfig and WlConfig, and builds each reply datagram. DecodeRequest walks
 * the TLV items and hands each to DecodeField, which looks the type up in three tables (byte,
 * address, text) before checking the flag and special types. Every reply goes through
 * ReplyBuilder, so each carries the device's MAC and the given operation and is capped at
 * MaxDatagramSize.
 */
#include "DeviceSide.h"
#include "ByteReader.h"
#include "Requests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

std::string TextOf(std::span<const uint8_t> value, std::size_t maxLength)
{
    // Raw bytes up to maxLength, embedded zeros included; a longer value is cut, not refused.
    return std::string(reinterpret_cast<const char*>(value.data()), std::min(value.size(), maxLength));
}

// The one-byte item a request field takes, or null.
std::optional<uint8_t> DeviceRequest::*ByteField(uint8_t type)
{
    // A pointer to member, so DecodeField stores every one-byte item with one assignment; null
    // means the type is not a byte field.
    switch (type) {
    case DEVICE_MODE: return &DeviceRequest::DeviceMode;
    case IP_MODE: return &DeviceRequest::IpMode;
    case WL_STD_CH: return &DeviceRequest::StdCh;
    case WL_EXT_CH: return &DeviceRequest::ExtCh;
    case WL_MODE: return &DeviceRequest::WlMode;
    case WL_STATION: return &DeviceRequest::Station;
    case WL_SECURITY_MODE: return &DeviceRequest::SecurityMode;
    case WL_AUTH_MODE: return &DeviceRequest::AuthMode;
    case WL_WEPKEY_INDEX: return &DeviceRequest::WepKeyIndex;
    case WL_WPA_MODE: return &DeviceRequest::WpaMode;
    case WL_WPA_CIPHER: return &DeviceRequest::WpaCipher;
    default: return nullptr;
    }
}

std::optional<uint32_t> DeviceRequest::*AddressField(uint8_t type)
{
    switch (type) {
    case LAN_IP: return &DeviceRequest::LanIp;
    case LAN_NETMASK: return &DeviceRequest::LanNetmask;
    case LAN_GATEWAY: return &DeviceRequest::LanGateway;
    default: return nullptr;
    }
}

// Also reports how many bytes the field keeps, which TextOf then applies.
std::optional<std::string> DeviceRequest::*TextField(uint8_t type, std::size_t& maxLength)
{
    switch (type) {
    case WL_SSID: maxLength = MaxSsidLength; return &DeviceRequest::Ssid;
    case WL_WEPKEY: maxLength = MaxKeyLength; return &DeviceRequest::WepKey;
    case WL_WPA_PSK: maxLength = MaxKeyLength; return &DeviceRequest::WpaPsk;
    case WL_WPS_PIN: maxLength = MaxSsidLength; return &DeviceRequest::WpsPinText;
    default: return nullptr;
    }
}

// False when the item is not one of the request's typed fields or is too short.
bool DecodeField(const TlvItem& item, DeviceRequest& r)
{
    std::size_t maxLength = 0;
    // Tables first, then the special types; an empty byte item, an address under 4 bytes or a MAC
    // under 6 bytes returns false, so its type lands in OtherTypes like an unknown one.
    if (auto field = ByteField(item.Type)) {
        if (item.Value.empty())
            return false;
        // A repeated type overwrites, so the last item of a type wins.
        r.*field = item.Value[0];
    } else if (auto field = AddressField(item.Type)) {
        const auto value = ReadNumber(item.Value, 4);
        if (!value)
            return false;
        // A longer value keeps only its first four bytes, read big-endian.
        r.*field = *value;
    } else if (auto field = TextField(item.Type, maxLength)) {
        r.*field = TextOf(item.Value, maxLength);
    } else if (item.Type == TLVTYPE_OTHER_DEST_MAC) {
        if (item.Value.size() < 6)
            return false;
        MacAddress mac;
        std::copy_n(item.Value.begin(), 6, mac.begin());
        r.DestMac = mac;
    } else if (item.Type == TLVTYPE_OTHER_AUTH) {
        r.HasAuth = true;
        // Compared as at most 255 bytes against LoginAuthText; a mismatch still sets HasAuth.
        r.AuthMatches = TextOf(item.Value, 255) == LoginAuthText;
    } else if (item.Type == TLVTYPE_OTHER_GET_CONFIG) {
        // Presence alone counts; the value is not read.
        r.GetConfig = true;
    } else if (item.Type == WL_WPS_PBC) {
        r.WpsPbc = true;
    } else {
        return false;
    }
    return true;
}

PacketBuilder ReplyBuilder(const MacAddress& deviceMac, uint8_t operation)
{
    return PacketBuilder(deviceMac, operation, MaxDatagramSize);
}

template <std::size_t N>
std::string_view CutField(const char (&field)[N], std::size_t maxLength)
{
    return FieldText(field).substr(0, maxLength);
}

// Clamped and zero-padded, with no terminator written: 7 gives "007", -5 gives "000", 1234 gives
// "999".
void WriteDecimalText(int32_t value, std::span<uint8_t, 3> out)
{
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", std::clamp(value, 0, 999));
    std::copy_n(digits, 3, out.begin());
}

} // namespace

DeviceRequest DecodeRequest(std::span<const uint8_t> payload)
{
    DeviceRequest r;
    const TlvList list = WalkTlvs(payload);
    for (const TlvItem& item : list.Items) {
        if (!DecodeField(item, r))
            r.OtherTypes.push_back(item.Type);
    }
    // Passed on from the walk, alongside the items it did read.
    r.NotEnoughBytes = list.NotEnoughBytes;
    return r;
}

// Only IP and wireless settings are written; DeviceMode, Station, WpsPinText, DestMac and the
// flags are left to the caller.
void DeviceRequest::ApplyTo(IpConfig& ip, WlConfig& wl) const
{
    // Only fields the request carried change; any nonzero IpMode becomes 1.
    if (IpMode)
        ip.IP_MODE = *IpMode != 0 ? 1 : 0;
    if (LanIp)
        ip.LAN_IP = *LanIp;
    if (LanNetmask)
        ip.LAN_NETMASK = *LanNetmask;
    if (LanGateway)
        ip.LAN_GATEWAY = *LanGateway;
    if (Ssid)
        CopyText(wl.WL_SSID, *Ssid);
    if (StdCh)
        wl.WL_STD_CH = *StdCh;
    if (ExtCh)
        wl.WL_EXT_CH = *ExtCh;
    if (WlMode)
        wl.WL_MODE = *WlMode;
    if (SecurityMode)
        wl.WL_SECURITY_MODE = *SecurityMode;
    if (AuthMode)
        wl.WL_AUTH_MODE = *AuthMode;
    // Any other key length, such as 5 or 10, sets WL_WEPKEY_LEN to 0.
    if (WepKey) {
        CopyText(wl.WL_WEPKEY, *WepKey);
        // 13 or 26 characters make a 128-bit key.
        wl.WL_WEPKEY_LEN = (WepKey->size() == 13 || WepKey->size() == 26) ? 1 : 0;
    }
    if (WepKeyIndex)
        wl.WL_WEPKEY_INDEX = *WepKeyIndex;
    if (WpaMode)
        wl.WL_WPA_MODE = *WpaMode;
    if (WpaCipher)
        wl.WL_WPA_CIPHER = *WpaCipher;
    if (WpaPsk)
        CopyText(wl.WL_WPA_PSK, *WpaPsk);
}

Datagram BuildDiscoverReply(const MacAddress& deviceMac, std::string_view devName)
{
    PacketBuilder b = ReplyBuilder(deviceMac, OP_DISCOVER);
    // Cut to 255 bytes, as the other text replies are.
    b.AddText(TLVTYPE_OTHER_DEV_NAME, devName.substr(0, 255));
    return b.Finish();
}

Datagram BuildLoginReply(const MacAddress& deviceMac, uint8_t result, std::optional<uint16_t> port)
{
    PacketBuilder b = ReplyBuilder(deviceMac, OP_LOGIN);
    b.AddByte(TLVTYPE_OTHER_RESULT, result);
    // Without a port item, RecvLogin keeps the session's port, as it does for port 0.
    if (port)
        b.AddU16(TLVTYPE_OTHER_PORT, *port);
    return b.Finish();
}

Datagram BuildResultReply(const MacAddress& deviceMac, uint8_t operation, uint8_t result)
{
    PacketBuilder b = ReplyBuilder(deviceMac, operation);
    b.AddByte(TLVTYPE_OTHER_RESULT, result);
    return b.Finish();
}

Datagram BuildGetConfigReply(const MacAddress& deviceMac, int32_t deviceMode,
                             const IpConfig& ip, const WlConfig& wl)
{
    PacketBuilder b = ReplyBuilder(deviceMac, OP_GET_CONFIG);
    b.AddByte(DEVICE_MODE, uint8_t(deviceMode));
    // Any nonzero IP_MODE is sent as 1; the int32 settings below are narrowed to their low byte.
    b.AddByte(IP_MODE, ip.IP_MODE != 0 ? 1 : 0);
    b.AddU32(LAN_IP, ip.LAN_IP);
    b.AddU32(LAN_NETMASK, ip.LAN_NETMASK);
    b.AddU32(LAN_GATEWAY, ip.LAN_GATEWAY);
    b.AddText(WL_SSID, CutField(wl.WL_SSID, MaxSsidLength));
    // The 256-byte list is read as text up to its first zero byte, and at most 255 bytes.
    const auto* channels = reinterpret_cast<const char*>(wl.WL_CH_LIST);
    b.AddText(WL_CH_LIST, std::string_view(channels, strnlen(channels, 255)));
    b.AddByte(WL_STD_CH, wl.WL_STD_CH);
    b.AddByte(WL_EXT_CH, wl.WL_EXT_CH);
    b.AddByte(WL_SECURITY_MODE, uint8_t(wl.WL_SECURITY_MODE));
    b.AddByte(WL_AUTH_MODE, uint8_t(wl.WL_AUTH_MODE));
    b.AddByte(WL_WEPKEY_LEN, uint8_t(wl.WL_WEPKEY_LEN));
    b.AddByte(WL_WEPKEY_INDEX, uint8_t(wl.WL_WEPKEY_INDEX));
    b.AddByte(WL_WPA_MODE, uint8_t(wl.WL_WPA_MODE));
    b.AddByte(WL_WPA_CIPHER, uint8_t(wl.WL_WPA_CIPHER));
    b.AddU32(WL_WPS_PIN, wl.WL_WPS_PIN);
    return b.Finish();
}

// Only DEVICE_MODE, which is what a mode read in RecvGetConfig requires.
Datagram BuildGetModeReply(const MacAddress& deviceMac, int32_t deviceMode)
{
    PacketBuilder b = ReplyBuilder(deviceMac, OP_GET_CONFIG);
    b.AddByte(DEVICE_MODE, uint8_t(deviceMode));
    return b.Finish();
}

void EncodeSurveyEntry(const SurveyEntry& entry, std::span<uint8_t, SurveyEntrySize> out)
{
    using namespace SurveyEntryAt;
    // Zeroed first so a short SSID is zero-padded and every unset byte reads as 0.
    std::fill(out.begin(), out.end(), 0);
    out[Highlight] = entry.Highlight ? 1 : 0;
    const std::string_view ssid = CutField(entry.Ssid, 32);
    // CutField stops at the field's first zero or at 32 bytes.
    std::copy(ssid.begin(), ssid.end(), out.begin() + Ssid);
    std::copy_n(entry.Bssid, 6, out.begin() + Bssid);
    WriteDecimalText(entry.Signal, out.subspan<Signal, 3>());
    WriteDecimalText(entry.Channel, out.subspan<Channel, 3>());
    out[Encryption] = entry.Encryption;
    out[Authentication] = entry.Authentication;
    out[StationIcon] = entry.StationIcon;
    out[Wps] = entry.WpsCapable ? 1 : 0;
}

Datagram BuildSurveyReply(const MacAddress& deviceMac, std::span<const SurveyEntry> entries)
{
    // The same reply with no raw entries.
    return BuildSurveyReply(deviceMac, entries, {});
}

Datagram BuildSurveyReply(const MacAddress& deviceMac, std::span<const SurveyEntry> entries,
                          std::span<const SurveyWireEntry> wireEntries)
{
    PacketBuilder b = ReplyBuilder(deviceMac, OP_SITE_SURVEY);
    bool fits = true;
    for (const SurveyEntry& entry : entries) {
        uint8_t bytes[SurveyEntrySize];
        EncodeSurveyEntry(entry, bytes);
        // Once an entry does not fit, nothing later is added, typed or raw, so the reply holds a
        // leading part of the list.
        if (!(fits = b.AddRaw(bytes)))
            break;
    }
    // Raw entries follow the typed ones and are sent as given, unencoded.
    for (std::size_t i = 0; fits && i < wireEntries.size(); ++i)
        fits = b.AddRaw(wireEntries[i]);
    return b.Finish();
}

Datagram BuildStationGetConfigReply(const MacAddress& deviceMac, std::string_view pinText)
{
    PacketBuilder b = ReplyBuilder(deviceMac, OP_STATION_GET_CONFIG);
    // The PIN travels as text, cut to 255 bytes.
    b.AddText(WL_WPS_PIN, pinText.substr(0, 255));
    return b.Finish();
}

Datagram BuildEvent(const MacAddress& deviceMac, bool connectTimeout, std::optional<uint32_t> wpsStatus)
{
    PacketBuilder b = ReplyBuilder(deviceMac, OP_EVENT);
    // An empty item: its presence alone reports the time-out.
    if (connectTimeout)
        b.AddTlv(TLVTYPE_OTHER_CONNECTTIMEOUT, {});
    // At most one status per datagram here, after the time-out item when both are sent.
    if (wpsStatus)
        b.AddU32(TLVTYPE_OTHER_WPS_STATUS, *wpsStatus);
    return b.Finish();
}

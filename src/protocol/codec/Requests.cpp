/*
 * Builds each plain request datagram the wizard sends. A PacketBuilder is started with our own MAC
 * and an operation code, items are appended in call order, and Finish yields the datagram.
 * Requests without items go through EmptyRequest. Texts taken from fixed-size config fields are
 * cut to the SSID or key limit. The security items are shared by the access-point and station
 * settings.
 */
#include "Requests.h"

#include <string>

namespace {

// A field without terminator must not carry its neighbour's bytes out.
template <std::size_t N>
std::string_view CutText(const char (&field)[N], std::size_t maxLength)
{
    // The cut only ever shortens: a 40-byte SSID field text becomes its first 32 bytes, and a
    // 5-byte one passes unchanged.
    return FieldText(field).substr(0, maxLength);
}

// Only the discover request passes its own buffer size; the other item-less requests use the
// default.
Datagram EmptyRequest(const MacAddress& ownMac, uint8_t operation,
                      std::size_t bufferSize = RequestBufferSize)
{
    return PacketBuilder(ownMac, operation, bufferSize).Finish();
}

void AddSecurityItems(PacketBuilder& b, const WlConfig& wl)
{
    b.AddByte(WL_SECURITY_MODE, uint8_t(wl.WL_SECURITY_MODE));
    // Mode 1 adds the WEP items and mode 2 adds the WPA items. Any other value sends the mode byte
    // alone.
    switch (uint8_t(wl.WL_SECURITY_MODE)) {
    case 1:
        b.AddByte(WL_AUTH_MODE, uint8_t(wl.WL_AUTH_MODE));
        b.AddText(WL_WEPKEY, CutText(wl.WL_WEPKEY, MaxKeyLength));
        b.AddByte(WL_WEPKEY_INDEX, 0); // the device only uses the first key
        break;
    case 2:
        b.AddByte(WL_WPA_MODE, uint8_t(wl.WL_WPA_MODE));
        b.AddByte(WL_WPA_CIPHER, uint8_t(wl.WL_WPA_CIPHER));
        b.AddText(WL_WPA_PSK, CutText(wl.WL_WPA_PSK, MaxKeyLength));
        break;
    default:
        break;
    }
}

// Pads to at least eight digits without cutting longer ones: 1234567 gives "01234567", and
// 4294967295 stays ten digits.
std::string PinDigits(uint32_t pin)
{
    std::string digits = std::to_string(pin);
    if (digits.size() < 8)
        digits.insert(0, 8 - digits.size(), '0');
    return digits;
}

} // namespace

Datagram BuildDiscover(const MacAddress& ownMac)
{
    return EmptyRequest(ownMac, OP_DISCOVER, DiscoverBufferSize);
}

Datagram BuildLogin(const MacAddress& ownMac, const MacAddress& deviceMac)
{
    PacketBuilder b(ownMac, OP_LOGIN);
    b.AddTlv(TLVTYPE_OTHER_DEST_MAC, deviceMac);
    b.AddText(TLVTYPE_OTHER_AUTH, LoginAuthText);
    return b.Finish();
}

Datagram BuildLogout(const MacAddress& ownMac)
{
    return EmptyRequest(ownMac, OP_LOGOUT);
}

// Shares its operation with BuildGetMode; only the single zero-valued item tells the device which
// answer is asked for.
Datagram BuildGetConfig(const MacAddress& ownMac)
{
    PacketBuilder b(ownMac, OP_GET_CONFIG);
    b.AddByte(TLVTYPE_OTHER_GET_CONFIG, 0);
    return b.Finish();
}

Datagram BuildGetMode(const MacAddress& ownMac)
{
    PacketBuilder b(ownMac, OP_GET_CONFIG);
    b.AddByte(DEVICE_MODE, 0);
    return b.Finish();
}

Datagram BuildIPSetting(const MacAddress& ownMac, const IpConfig& ip)
{
    PacketBuilder b(ownMac, OP_SET_CONFIG);
    // Any nonzero mode is sent as 1, with no addresses. Mode 0 carries the three static addresses
    // after it.
    if (ip.IP_MODE != 0) {
        b.AddByte(IP_MODE, 1);
    } else {
        b.AddByte(IP_MODE, 0);
        b.AddU32(LAN_IP, ip.LAN_IP);
        b.AddU32(LAN_NETMASK, ip.LAN_NETMASK);
        b.AddU32(LAN_GATEWAY, ip.LAN_GATEWAY);
    }
    return b.Finish();
}

Datagram BuildWlSetting(const MacAddress& ownMac, const WlConfig& wl)
{
    PacketBuilder b(ownMac, OP_SET_CONFIG);
    b.AddText(WL_SSID, CutText(wl.WL_SSID, MaxSsidLength));
    b.AddByte(WL_STD_CH, wl.WL_STD_CH);
    // The extension channel item is present only when a standard channel is given.
    if (wl.WL_STD_CH != 0)
        b.AddByte(WL_EXT_CH, wl.WL_EXT_CH);
    b.AddByte(WL_MODE, uint8_t(wl.WL_MODE));
    AddSecurityItems(b, wl);
    return b.Finish();
}

Datagram BuildWlStationSetting(const MacAddress& ownMac, const WlConfig& wl)
{
    PacketBuilder b(ownMac, OP_STATION_SET_CONFIG);
    b.AddText(WL_SSID, CutText(wl.WL_SSID, MaxSsidLength));
    // The station request carries no channel items.
    b.AddByte(WL_STATION, 1);
    b.AddByte(WL_MODE, uint8_t(wl.WL_MODE));
    AddSecurityItems(b, wl);
    return b.Finish();
}

Datagram BuildWPSPBC(const MacAddress& ownMac)
{
    PacketBuilder b(ownMac, OP_SET_CONFIG);
    // The item has an empty value; its presence alone is the request.
    b.AddTlv(WL_WPS_PBC, {});
    return b.Finish();
}

Datagram BuildWPSPIN(const MacAddress& ownMac, uint32_t adapterPin)
{
    PacketBuilder b(ownMac, OP_SET_CONFIG);
    b.AddText(WL_WPS_PIN, PinDigits(adapterPin));
    return b.Finish();
}

Datagram BuildWPSPIN(const MacAddress& ownMac, std::string_view apSsid)
{
    PacketBuilder b(ownMac, OP_SET_CONFIG);
    // The client-mode SSID goes out under the same PIN item type, cut to 32 bytes like the other
    // SSIDs.
    b.AddText(WL_WPS_PIN, apSsid.substr(0, MaxSsidLength));
    return b.Finish();
}

Datagram BuildSetMode(const MacAddress& ownMac, int32_t mode)
{
    PacketBuilder b(ownMac, OP_SET_CONFIG);
    // Only the low byte of the mode is sent, so 257 would go out as 1.
    b.AddByte(DEVICE_MODE, uint8_t(mode));
    return b.Finish();
}

Datagram BuildSiteSurvey(const MacAddress& ownMac)
{
    return EmptyRequest(ownMac, OP_SITE_SURVEY);
}

Datagram BuildStationGetConfig(const MacAddress& ownMac)
{
    return EmptyRequest(ownMac, OP_STATION_GET_CONFIG);
}

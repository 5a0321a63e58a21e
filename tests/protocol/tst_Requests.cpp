// Every request, byte for byte.
#include "CodecTestUtil.h"
#include "Requests.h"

#include <QTest>

namespace {
// OwnMacHex must spell the same six bytes as OwnMac, because expected headers are built from the
// text while requests are built from the array.
const MacAddress OwnMac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const MacAddress DeviceMac{0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
const char* const OwnMacHex = "001122334455";

// The expected request is WireHeader with the own MAC, the op code and the payload length as 16
// bits, followed by the payload itself.
QByteArray Request(uint8_t op, const QByteArray& payload)
{
    return WireHeader(OwnMacHex, op, uint16_t(payload.size())) + payload;
}

// Uses the same layout as in the reply tests. Only values of up to 255 bytes get a matching length
// byte.
QByteArray Tlv(uint8_t type, const QByteArray& value)
{
    return QByteArray(1, char(type)) + char(value.size()) + value;
}

// LAN_DNS1 is set, yet the static-IP row expects no DNS item, which shows the DNS server is left
// out of the request.
IpConfig StaticIp()
{
    IpConfig ip;
    ip.IP_MODE = 0;
    ip.LAN_IP = 0xC0A80102;
    ip.LAN_NETMASK = 0xFFFFFF00;
    ip.LAN_GATEWAY = 0xC0A80101;
    ip.LAN_DNS1 = 0x08080808;
    return ip;
}

// Every wireless field is filled, so each row shows which ones a given security mode and page
// actually send. For example, the WEP key and the WPA settings are set in all rows but reach the
// wire only for their own mode.
WlConfig Wireless(const char* ssid, uint8_t channel, uint8_t extChannel, int security)
{
    WlConfig wl;
    CopyText(wl.WL_SSID, ssid);
    wl.WL_STD_CH = channel;
    wl.WL_EXT_CH = extChannel;
    wl.WL_MODE = 0x109; // only the low byte goes out
    wl.WL_SECURITY_MODE = security;
    wl.WL_AUTH_MODE = 1;
    CopyText(wl.WL_WEPKEY, "12345");
    wl.WL_WEPKEY_INDEX = 3;
    wl.WL_WPA_MODE = 1;
    wl.WL_WPA_CIPHER = 2;
    CopyText(wl.WL_WPA_PSK, "password");
    return wl;
}

// Texts that fill their field to the last byte, without a terminator.
WlConfig FullFields()
{
    // Uses security 2, so the expected request carries the full SSID and the WPA key but not the
    // WEP key.
    WlConfig wl = Wireless("", 0, 0, 2);
    std::memset(wl.WL_SSID, 'S', sizeof wl.WL_SSID);
    std::memset(wl.WL_WPA_PSK, 'P', sizeof wl.WL_WPA_PSK);
    return wl;
}

WlConfig FullWepKey()
{
    // Uses security 1, so the full 'K' key is sent, along with the auth mode and index items.
    WlConfig wl = Wireless("x", 0, 0, 1);
    std::memset(wl.WL_WEPKEY, 'K', sizeof wl.WL_WEPKEY);
    return wl;
}
} // namespace

class TestRequests : public QObject {
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void getConfigIsTwentyOneBytes();
    void requestsFitTheirBuffers();
};

void TestRequests::requests_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");

    // The WEP tail is the auth mode, the key text, then 67 01 00. The index goes out as 0 although
    // Wireless sets 3.
    const QByteArray wep = Tlv(WL_AUTH_MODE, Hex("01")) + Tlv(WL_WEPKEY, "12345") + Hex("67 01 00");
    const QByteArray wpa = Hex("68 01 01 69 01 02") + Tlv(WL_WPA_PSK, "password");

    // Rows with no payload pass {}, so the expected header carries length 0.
    QTest::newRow("discover") << Bytes(BuildDiscover(OwnMac)) << Request(OP_DISCOVER, {});
    QTest::newRow("login") << Bytes(BuildLogin(OwnMac, DeviceMac))
                           << Request(OP_LOGIN, Hex("02 06 00aabbccddee 90 5b")
                                                    + "Peer unit QX-77 has passed the handshake. "
                                                      "Marker text kept by the link for every client ok.");
    QTest::newRow("logout") << Bytes(BuildLogout(OwnMac)) << Request(OP_LOGOUT, {});
    // Written out byte for byte instead of through Request, so the header is checked against fixed
    // bytes and not only against WireHeader. The last three bytes, 93 01 00, are the payload.
    QTest::newRow("get-config") << Bytes(BuildGetConfig(OwnMac))
                                << Hex("53 57 50 31 32 33 34 35 02 00 11 22 33 44 55 03 00 03 93 01 00");
    QTest::newRow("get-mode") << Bytes(BuildGetMode(OwnMac)) << Request(OP_GET_CONFIG, Hex("00 01 00"));
    // A default IpConfig sends only 30 01 01. IP_MODE 7 sends the same, so any non-zero mode goes
    // out as 1.
    QTest::newRow("IP automatic") << Bytes(BuildIPSetting(OwnMac, IpConfig{}))
                                  << Request(OP_SET_CONFIG, Hex("30 01 01"));
    IpConfig oddMode;
    oddMode.IP_MODE = 7;
    QTest::newRow("IP any non-zero mode") << Bytes(BuildIPSetting(OwnMac, oddMode))
                                          << Request(OP_SET_CONFIG, Hex("30 01 01"));
    // Mode 0 sends address, netmask and gateway, but no DNS item.
    QTest::newRow("IP static, no DNS") << Bytes(BuildIPSetting(OwnMac, StaticIp()))
                                       << Request(OP_SET_CONFIG, Hex("30 01 00 31 04 c0a80102"
                                                                     "32 04 ffffff00 33 04 c0a80101"));
    // Channel 0 sends 53 01 00 and no 52 extension item, while channel 6 adds 52 01 02. Security 0
    // ends the list after 60 01 00, and the unknown mode 5 is sent with nothing after it.
    QTest::newRow("wireless auto channel, open")
        << Bytes(BuildWlSetting(OwnMac, Wireless("home", 0, 2, 0)))
        << Request(OP_SET_CONFIG, Tlv(WL_SSID, "home") + Hex("53 01 00 54 01 09 60 01 00"));
    QTest::newRow("wireless channel 6 ext 2, WEP index always 0")
        << Bytes(BuildWlSetting(OwnMac, Wireless("home", 6, 2, 1)))
        << Request(OP_SET_CONFIG, Tlv(WL_SSID, "home") + Hex("53 01 06 52 01 02 54 01 09 60 01 01") + wep);
    QTest::newRow("wireless WPA-PSK")
        << Bytes(BuildWlSetting(OwnMac, Wireless("home", 0, 0, 2)))
        << Request(OP_SET_CONFIG, Tlv(WL_SSID, "home") + Hex("53 01 00 54 01 09 60 01 02") + wpa);
    QTest::newRow("wireless unknown security ends the list")
        << Bytes(BuildWlSetting(OwnMac, Wireless("home", 0, 0, 5)))
        << Request(OP_SET_CONFIG, Tlv(WL_SSID, "home") + Hex("53 01 00 54 01 09 60 01 05"));
    QTest::newRow("wireless 32-character SSID, 127-character key")
        << Bytes(BuildWlSetting(OwnMac, FullFields()))
        << Request(OP_SET_CONFIG, Tlv(WL_SSID, QByteArray(32, 'S')) + Hex("53 01 00 54 01 09 60 01 02")
                                      + Hex("68 01 01 69 01 02") + Tlv(WL_WPA_PSK, QByteArray(127, 'P')));
    QTest::newRow("wireless 127-character WEP key")
        << Bytes(BuildWlSetting(OwnMac, FullWepKey()))
        << Request(OP_SET_CONFIG, Tlv(WL_SSID, "x") + Hex("53 01 00 54 01 09 60 01 01 61 01 01")
                                      + Tlv(WL_WEPKEY, QByteArray(127, 'K')) + Hex("67 01 00"));
    // Station requests send 59 01 01 in place of the channel items and keep the same security
    // tails. An empty SSID still goes out as 50 00.
    QTest::newRow("client wireless, no channels")
        << Bytes(BuildWlStationSetting(OwnMac, Wireless("home", 6, 2, 2)))
        << Request(OP_STATION_SET_CONFIG, Tlv(WL_SSID, "home") + Hex("59 01 01 54 01 09 60 01 02") + wpa);
    QTest::newRow("client wireless WEP")
        << Bytes(BuildWlStationSetting(OwnMac, Wireless("", 0, 0, 1)))
        << Request(OP_STATION_SET_CONFIG, Hex("50 00 59 01 01 54 01 09 60 01 01") + wep);
    QTest::newRow("client wireless open")
        << Bytes(BuildWlStationSetting(OwnMac, Wireless("a", 0, 0, 0)))
        << Request(OP_STATION_SET_CONFIG, Hex("50 01 61 59 01 01 54 01 09 60 01 00"));
    QTest::newRow("WPS push button") << Bytes(BuildWPSPBC(OwnMac)) << Request(OP_SET_CONFIG, Hex("6b 00"));
    // The AP PIN is written as decimal text padded with leading zeros to eight digits. 4000000000
    // exceeds a signed 32-bit int and must still print unsigned.
    QTest::newRow("WPS PIN, AP, padded") << Bytes(BuildWPSPIN(OwnMac, 1234u))
                                         << Request(OP_SET_CONFIG, Tlv(WL_WPS_PIN, "00001234"));
    QTest::newRow("WPS PIN, AP, zero") << Bytes(BuildWPSPIN(OwnMac, 0u))
                                       << Request(OP_SET_CONFIG, Tlv(WL_WPS_PIN, "00000000"));
    QTest::newRow("WPS PIN, AP, eight digits") << Bytes(BuildWPSPIN(OwnMac, 12345670u))
                                               << Request(OP_SET_CONFIG, Tlv(WL_WPS_PIN, "12345670"));
    QTest::newRow("WPS PIN, AP, too large stays unsigned")
        << Bytes(BuildWPSPIN(OwnMac, 4000000000u))
        << Request(OP_SET_CONFIG, Tlv(WL_WPS_PIN, "4000000000"));
    QTest::newRow("WPS PIN, client mode sends the SSID")
        << Bytes(BuildWPSPIN(OwnMac, std::string_view("home")))
        << Request(OP_SET_CONFIG, Tlv(WL_WPS_PIN, "home"));
    QTest::newRow("set mode") << Bytes(BuildSetMode(OwnMac, DEVICE_WBRIDGE))
                              << Request(OP_SET_CONFIG, Hex("00 01 02"));
    // Only the low byte of the mode goes out, so 0x101 becomes 01.
    QTest::newRow("set mode low byte") << Bytes(BuildSetMode(OwnMac, 0x101))
                                       << Request(OP_SET_CONFIG, Hex("00 01 01"));
    QTest::newRow("site survey") << Bytes(BuildSiteSurvey(OwnMac)) << Request(OP_SITE_SURVEY, {});
    QTest::newRow("client get-config") << Bytes(BuildStationGetConfig(OwnMac))
                                       << Request(OP_STATION_GET_CONFIG, {});
}

void TestRequests::requests()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    // Comparing hex text with spaces makes a failing row show readable bytes on both sides.
    QCOMPARE(built.toHex(' '), expected.toHex(' '));
}

// The header is 18 bytes, so a 21-byte datagram leaves exactly three payload bytes.
void TestRequests::getConfigIsTwentyOneBytes()
{
    const Datagram d = BuildGetConfig(OwnMac);
    QCOMPARE(int(d.size()), 21);
    QCOMPARE(Bytes(d).mid(18), Hex("93 01 00"));
}

// The largest settings a page can produce still fit the request buffer.
void TestRequests::requestsFitTheirBuffers()
{
    // Fills the SSID, the WPA key and the WEP key to their full size at once to give the longest
    // wireless inputs.
    WlConfig wl = FullFields();
    std::memset(wl.WL_WEPKEY, 'K', sizeof wl.WL_WEPKEY);
    QVERIFY(BuildWlSetting(OwnMac, wl).size() <= RequestBufferSize);
    QVERIFY(BuildWlStationSetting(OwnMac, wl).size() <= RequestBufferSize);
    QVERIFY(BuildDiscover(OwnMac).size() <= DiscoverBufferSize);
    // 18 header bytes, plus 8 for the MAC item (02 06 and six bytes), plus 93: the head 90 5b is
    // two bytes and carries 0x5b = 91 bytes of text.
    QCOMPARE(int(BuildLogin(OwnMac, DeviceMac).size()), 18 + 8 + 93);
}

QTEST_APPLESS_MAIN(TestRequests)
#include "tst_Requests.moc"

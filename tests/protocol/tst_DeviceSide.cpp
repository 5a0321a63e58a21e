// The device's end: requests read back, replies read by the wizard's decoders.
#include "CodecTestUtil.h"
#include "DeviceSide.h"
#include "Replies.h"
#include "Requests.h"

#include <QTest>

namespace {
// The wizard's address and the device's; requests come from the first, replies from the second.
const MacAddress OwnMac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const MacAddress DeviceMac{0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};

// What the device sees: the request enciphered by the wizard, deciphered
// with the device's password, checked as any datagram.
DeviceRequest Receive(Datagram d, std::string_view password = "pw")
{
    // Enciphering twice with the same key restores the bytes, so only a password equal to "pw"
    // yields the plain payload again; any other password leaves it scrambled.
    EncipherPayload(d, "pw");
    EncipherPayload(d, password);
    // No local MACs are passed, so a request from OwnMac isn't refused as the receiver's own;
    // BroadcastMac as peer means no session, so any source passes. A refused datagram gives a
    // default DeviceRequest.
    if (CheckDatagram(d, {}, BroadcastMac) != AcceptResult::Accepted)
        return {};
    return DecodeRequest(PayloadOf(d));
}

// Both a WEP key and a passphrase are always filled in, so the wireless test can see which one the
// device actually takes for each security mode.
WlConfig SampleWl(int security)
{
    WlConfig wl;
    CopyText(wl.WL_SSID, "garden");
    wl.WL_STD_CH = 11;
    wl.WL_EXT_CH = 1;
    wl.WL_MODE = 9;
    wl.WL_SECURITY_MODE = security;
    wl.WL_AUTH_MODE = 1;
    CopyText(wl.WL_WEPKEY, "0123456789abc");
    wl.WL_WPA_MODE = 0;
    wl.WL_WPA_CIPHER = 1;
    CopyText(wl.WL_WPA_PSK, "a long passphrase");
    wl.WL_WPS_PIN = 12345670;
    return wl;
}

// The wizard's reading of a reply datagram built by the device.
std::span<const uint8_t> Checked(const Datagram& d)
{
    // Only OwnMac counts as local, so replies from DeviceMac pass; a refused datagram yields an
    // empty span instead of a payload.
    const MacAddress locals[] = {OwnMac};
    return CheckDatagram(d, locals, BroadcastMac) == AcceptResult::Accepted ? PayloadOf(d)
                                                                          : std::span<const uint8_t>{};
}
} // namespace

class TestDeviceSide : public QObject {
    Q_OBJECT
private slots:
    void loginRequest();
    void loginWithWrongPasswordIsNotAuthenticated();
    void getConfigAndGetModeRequests();
    void ipSettingAppliesToDevice();
    void wirelessSettingAppliesToDevice_data();
    void wirelessSettingAppliesToDevice();
    void stationSettingCarriesStationItem();
    void wpsRequests();
    void malformedRequestItems();
    void discoverReply();
    void loginReply();
    void resultReplies_data();
    void resultReplies();
    void getConfigReplyRoundTrip();
    void surveyRoundTrip();
    void surveyReplyStaysOneDatagram();
    void stationPinReply();
    void events();
};

void TestDeviceSide::loginRequest()
{
    const DeviceRequest r = Receive(BuildLogin(OwnMac, DeviceMac));
    QVERIFY(r.DestMac && *r.DestMac == DeviceMac);
    QVERIFY(r.HasAuth);
    // Receive deciphers with its default "pw", the same password the wizard enciphered with, so
    // the login's auth item matches.
    QVERIFY(r.AuthMatches);
    // OtherTypes collects items the decoder didn't take; empty means every item of the login was
    // understood.
    QVERIFY(r.OtherTypes.empty());
    QVERIFY(!r.NotEnoughBytes);
}

void TestDeviceSide::loginWithWrongPasswordIsNotAuthenticated()
{
    // Deciphering with "other" leaves a payload whose auth item no longer matches.
    const DeviceRequest r = Receive(BuildLogin(OwnMac, DeviceMac), "other");
    QVERIFY(!r.AuthMatches);
}

void TestDeviceSide::getConfigAndGetModeRequests()
{
    const DeviceRequest config = Receive(BuildGetConfig(OwnMac));
    QVERIFY(config.GetConfig);
    // A get-config request carries no mode item, while get-mode carries one with value 0 and
    // set-mode carries the chosen mode.
    QVERIFY(!config.DeviceMode);
    const DeviceRequest mode = Receive(BuildGetMode(OwnMac));
    QVERIFY(!mode.GetConfig);
    QVERIFY(mode.DeviceMode && *mode.DeviceMode == 0);
    const DeviceRequest set = Receive(BuildSetMode(OwnMac, DEVICE_WBRIDGE));
    QVERIFY(set.DeviceMode && *set.DeviceMode == DEVICE_WBRIDGE);
}

void TestDeviceSide::ipSettingAppliesToDevice()
{
    IpConfig sent;
    sent.IP_MODE = 0;
    sent.LAN_IP = 0xA9FE0102;
    sent.LAN_NETMASK = 0xFFFF0000;
    sent.LAN_GATEWAY = 0xA9FE0001;
    IpConfig device;
    // ApplyTo also needs a wireless config; a heap temporary that lives to the end of the
    // statement takes any wireless changes and is then dropped.
    Receive(BuildIPSetting(OwnMac, sent)).ApplyTo(device, *std::make_unique<WlConfig>());
    QCOMPARE(device.IP_MODE, 0);
    QCOMPARE(device.LAN_IP, sent.LAN_IP);
    QCOMPARE(device.LAN_NETMASK, sent.LAN_NETMASK);
    QCOMPARE(device.LAN_GATEWAY, sent.LAN_GATEWAY);

    // A default IpConfig arrives as mode 1 on the device and carries no address, so the device
    // keeps the LAN_IP set by the first request.
    Receive(BuildIPSetting(OwnMac, IpConfig{})).ApplyTo(device, *std::make_unique<WlConfig>());
    QCOMPARE(device.IP_MODE, 1);
    QCOMPARE(device.LAN_IP, sent.LAN_IP); // automatic sends no address
}

void TestDeviceSide::wirelessSettingAppliesToDevice_data()
{
    QTest::addColumn<int>("security");
    QTest::newRow("open") << 0;
    QTest::newRow("WEP") << 1;
    QTest::newRow("WPA-PSK") << 2;
}

void TestDeviceSide::wirelessSettingAppliesToDevice()
{
    QFETCH(int, security);
    const WlConfig sent = SampleWl(security);
    IpConfig ip;
    WlConfig device;
    Receive(BuildWlSetting(OwnMac, sent)).ApplyTo(ip, device);
    QCOMPARE(QByteArray(device.WL_SSID), QByteArray("garden"));
    QCOMPARE(int(device.WL_STD_CH), 11);
    QCOMPARE(int(device.WL_EXT_CH), 1);
    QCOMPARE(device.WL_MODE, 9);
    QCOMPARE(device.WL_SECURITY_MODE, security);
    // A default WlConfig gives the values that fields outside the chosen security mode must keep.
    const WlConfig untouched;
    // The WEP key, with length field 1 and index 0, is applied only for security 1; the passphrase
    // and cipher only for security 2.
    QCOMPARE(QByteArray(device.WL_WEPKEY), QByteArray(security == 1 ? sent.WL_WEPKEY : untouched.WL_WEPKEY));
    QCOMPARE(device.WL_WEPKEY_LEN, security == 1 ? 1 : untouched.WL_WEPKEY_LEN);
    QCOMPARE(device.WL_WEPKEY_INDEX, security == 1 ? 0 : untouched.WL_WEPKEY_INDEX);
    QCOMPARE(QByteArray(device.WL_WPA_PSK), QByteArray(security == 2 ? sent.WL_WPA_PSK : untouched.WL_WPA_PSK));
    QCOMPARE(device.WL_WPA_CIPHER, security == 2 ? 1 : untouched.WL_WPA_CIPHER);
}

void TestDeviceSide::stationSettingCarriesStationItem()
{
    const DeviceRequest r = Receive(BuildWlStationSetting(OwnMac, SampleWl(2)));
    // The station setting carries a station item of 1 and leaves out the standard channel, but
    // still carries SSID and passphrase.
    QVERIFY(r.Station && *r.Station == 1);
    QVERIFY(!r.StdCh);
    QVERIFY(r.Ssid && *r.Ssid == "garden");
    QVERIFY(r.WpaPsk && *r.WpaPsk == "a long passphrase");
}

void TestDeviceSide::wpsRequests()
{
    QVERIFY(Receive(BuildWPSPBC(OwnMac)).WpsPbc);
    const DeviceRequest pin = Receive(BuildWPSPIN(OwnMac, 1234u));
    // A numeric PIN is sent as eight digits with leading zeros: 1234 becomes "00001234".
    QVERIFY(pin.WpsPinText && *pin.WpsPinText == "00001234");
    // a client's join names the access point by its bytes, whatever they are
    const DeviceRequest join = Receive(BuildWPSPIN(OwnMac, std::string_view("Caf\xE9-Net")));
    // The non-ASCII byte comes back unchanged.
    QVERIFY(join.WpsPinText && *join.WpsPinText == "Caf\xE9-Net");
}

void TestDeviceSide::malformedRequestItems()
{
    // Items in order: LAN_IP (0x31) with 2 bytes instead of 4, an empty 0x60, five bytes under
    // 0x02, an empty 0x77, then an SSID (0x50) of 0x28 = 40 bytes. The first four are refused into
    // OtherTypes in payload order; the SSID keeps its first 32 bytes.
    const QByteArray payload = Hex("31 02 c0a8 60 00 02 05 0011223344 77 00 50 28") + QByteArray(40, 'x');
    const DeviceRequest r = DecodeRequest(Span(payload));
    QVERIFY(!r.LanIp);
    QVERIFY(!r.SecurityMode);
    QVERIFY(!r.DestMac);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.OtherTypes.data()), int(r.OtherTypes.size())),
             Hex("31 60 02 77"));
    QVERIFY(r.Ssid && *r.Ssid == std::string(32, 'x'));
    QVERIFY(!r.NotEnoughBytes);
    // An SSID item that claims 5 bytes with only 1 after it sets NotEnoughBytes.
    QVERIFY(DecodeRequest(Span(Hex("50 05 41"))).NotEnoughBytes);
}

void TestDeviceSide::discoverReply()
{
    Datagram d = BuildDiscoverReply(DeviceMac, "KVA-410BRX");
    // Decipher leaves OP_DISCOVER payloads alone, so this call must not disturb the plain reply.
    DecipherPayload(d, "pw"); // discovery replies travel plain
    const DiscoverReply r = DecodeDiscoverReply(Checked(d));
    QVERIFY(r.Valid);
    QCOMPARE(QByteArray(r.DevName), QByteArray("KVA-410BRX"));
    PacketHeader h;
    // The header names the device's MAC as source and echoes the discover operation.
    QVERIFY(ReadHeader(d, h));
    QVERIFY(h.SourceMac == DeviceMac);
    QCOMPARE(int(h.Operation), int(OP_DISCOVER));
}

void TestDeviceSide::loginReply()
{
    Datagram d = BuildLoginReply(DeviceMac, 1, 6000);
    // Enciphering then deciphering with the same password restores the payload before decoding.
    EncipherPayload(d, "pw");
    DecipherPayload(d, "pw");
    const LoginReply r = DecodeLoginReply(Checked(d));
    QCOMPARE(int(r.Result), 1);
    QVERIFY(r.Port && *r.Port == 6000);
    // A reply built with result 0 and no port argument carries no port item; its payload is read
    // directly, without the acceptance check.
    QVERIFY(!DecodeLoginReply(PayloadOf(BuildLoginReply(DeviceMac, 0))).Port);
}

void TestDeviceSide::resultReplies_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("result");
    QTest::newRow("logout") << int(OP_LOGOUT) << 1;
    QTest::newRow("set") << int(OP_SET_CONFIG) << 0;
    QTest::newRow("client set") << int(OP_STATION_SET_CONFIG) << 1;
}

void TestDeviceSide::resultReplies()
{
    QFETCH(int, operation);
    QFETCH(int, result);
    const Datagram d = BuildResultReply(DeviceMac, uint8_t(operation), uint8_t(result));
    // The operation byte of a result reply echoes the request it answers.
    QCOMPARE(int(d[OperationOffset]), operation);
    QCOMPARE(int(DecodeResultReply(Checked(d)).Result), result);
}

void TestDeviceSide::getConfigReplyRoundTrip()
{
    IpConfig ip;
    ip.IP_MODE = 0;
    ip.LAN_IP = 0xA9FE0102;
    ip.LAN_NETMASK = 0xFFFF0000;
    ip.LAN_GATEWAY = 0xA9FE0001;
    WlConfig wl = SampleWl(1);
    // Eleven channels and a closing 0; the comparison below reads both lists up to that 0.
    const uint8_t channels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0};
    std::memcpy(wl.WL_CH_LIST, channels, sizeof channels);
    // SampleWl doesn't set a WEP key length, so it is set here to be seen coming back.
    wl.WL_WEPKEY_LEN = 1;
    const GetConfigReply reply = DecodeGetConfigReply(Checked(BuildGetConfigReply(DeviceMac, DEVICE_WBRIDGE, ip, wl)));
    int32_t mode = 0;
    IpConfig gotIp;
    WlConfig got;
    reply.ApplyTo(mode, gotIp, got);
    QCOMPARE(mode, int(DEVICE_WBRIDGE));
    QCOMPARE(gotIp.IP_MODE, 0);
    QCOMPARE(gotIp.LAN_IP, ip.LAN_IP);
    QCOMPARE(gotIp.LAN_GATEWAY, ip.LAN_GATEWAY);
    QCOMPARE(QByteArray(got.WL_SSID), QByteArray(wl.WL_SSID));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(got.WL_CH_LIST)),
             QByteArray(reinterpret_cast<const char*>(channels)));
    QCOMPARE(int(got.WL_STD_CH), 11);
    QCOMPARE(got.WL_SECURITY_MODE, 1);
    QCOMPARE(got.WL_AUTH_MODE, 1);
    QCOMPARE(got.WL_WEPKEY_LEN, 1);
    QCOMPARE(got.WL_WPA_CIPHER, 1);
    QCOMPARE(got.WL_WPS_PIN, 12345670u);
    // Log holds one text line per item read; no 0x63 line means the reply built from a WEP config
    // still carries no key.
    QVERIFY(std::find(reply.Log.begin(), reply.Log.end(), "  TLV=0x63") == reply.Log.end()); // no key sent

    const GetConfigReply modeOnly = DecodeGetConfigReply(Checked(BuildGetModeReply(DeviceMac, DEVICE_AP)));
    // A get-mode reply carries only the mode, logged as a single line; DEVICE_AP shows as 0x01.
    QCOMPARE(ToQStrings(modeOnly.Log), QStringList{"  DEVICE_MODE=0x01"});
}

void TestDeviceSide::surveyRoundTrip()
{
    SurveyEntry a;
    a.Highlight = true;
    // The SSID fills all 32 bytes with no zero inside them, to test the decoder's handling of a
    // full-length name.
    std::memset(a.Ssid, 'Z', 32);
    const uint8_t bssid[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(a.Bssid, bssid, 6);
    a.Signal = 100;
    a.Channel = 6;
    a.Encryption = 4;
    a.Authentication = 7;
    a.StationIcon = 1;
    a.WpsCapable = true;
    SurveyEntry b;
    CopyText(b.Ssid, "cafe");
    b.Signal = 5;
    b.Channel = 13;
    const SurveyEntry sent[] = {a, b};
    const Datagram d = BuildSurveyReply(DeviceMac, sent);
    // 18 header bytes plus two survey entries of 49 bytes each: 18 + 2 × 49 = 116.
    QCOMPARE(int(d.size()), 18 + 98);
    const SurveyReply r = DecodeSurveyReply(Checked(d));
    QCOMPARE(int(r.Entries.size()), 2);
    QCOMPARE(QByteArray(r.Entries[0].Ssid), QByteArray(32, 'Z'));
    QCOMPARE(Bytes(r.Entries[0].Bssid), Hex("010203040506"));
    QCOMPARE(r.Entries[0].Signal, 100);
    QCOMPARE(r.Entries[0].Channel, 6);
    QCOMPARE(int(r.Entries[0].Encryption), 4);
    QCOMPARE(int(r.Entries[0].Authentication), 7);
    QCOMPARE(int(r.Entries[0].StationIcon), 1);
    QVERIFY(r.Entries[0].Highlight && r.Entries[0].WpsCapable);
    QCOMPARE(QByteArray(r.Entries[1].Ssid), QByteArray("cafe"));
    QCOMPARE(r.Entries[1].Signal, 5);
    QCOMPARE(r.Entries[1].Channel, 13);
    // Entry b keeps the defaults for Highlight and WpsCapable, which read back as false.
    QVERIFY(!r.Entries[1].Highlight && !r.Entries[1].WpsCapable);
}

void TestDeviceSide::surveyReplyStaysOneDatagram()
{
    // 2000 entries of 49 bytes are far more than one datagram holds.
    const std::vector<SurveyEntry> many(2000);
    const Datagram d = BuildSurveyReply(DeviceMac, many);
    QVERIFY(d.size() <= MaxDatagramSize);
    // Only whole entries that fit after the header are sent: integer division by 49 drops any
    // partial one.
    QCOMPARE(int(DecodeSurveyReply(Checked(d)).Entries.size()), int((MaxDatagramSize - HeaderSize) / 49));
}

void TestDeviceSide::stationPinReply()
{
    const StationGetConfigReply r = DecodeStationGetConfigReply(Checked(BuildStationGetConfigReply(DeviceMac, "76543210")));
    QVERIFY(r.HasPin);
    QCOMPARE(QByteArray(r.ApClientPin), QByteArray("76543210"));
}

void TestDeviceSide::events()
{
    // An event built with a timeout and status 0x22 carries both; the status list has exactly that
    // value.
    const EventReply both = DecodeEventReply(Checked(BuildEvent(DeviceMac, true, 0x22)));
    QVERIFY(both.ConnectTimeout);
    QCOMPARE(QList<uint32_t>(both.WpsStatus.begin(), both.WpsStatus.end()), QList<uint32_t>{0x22});
    const EventReply status = DecodeEventReply(Checked(BuildEvent(DeviceMac, false, 7)));
    QVERIFY(!status.ConnectTimeout);
    QCOMPARE(int(status.WpsStatus.size()), 1);
    // With no status given, the event carries only the timeout and WpsStatus stays empty.
    const EventReply timeout = DecodeEventReply(Checked(BuildEvent(DeviceMac, true, std::nullopt)));
    QVERIFY(timeout.ConnectTimeout);
    QVERIFY(timeout.WpsStatus.empty());
}

QTEST_APPLESS_MAIN(TestDeviceSide)
#include "tst_DeviceSide.moc"

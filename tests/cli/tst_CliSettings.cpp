// What kva-setup-cli sends for a change (as the wizard would, from what the
// device has now), when the read-back shows it, the settings document of
// show --json and apply, and the printed columns.
#include "CliOutput.h"
#include "CliSettings.h"
#include "CliValues.h"
#include "TextUtil.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
// Builds the baseline configuration every test starts from; each test then overrides only the
// fields it varies, so any other difference it sees comes from the code under test.
TDeviceConfig Device(int32_t mode)
{
    TDeviceConfig config;
    config.Mode = mode;
    config.Ip = {1, 0xC0A801FE, 0xFFFFFF00, 0xC0A80101, 0x08080808, 0};
    CopyText(config.Wl.WL_SSID, "KVA-410BRX");
    config.Wl.WL_MODE = 6;
    // The channels are nonzero on purpose, so wantedWl can show WantedWl resetting both to 0;
    // showText expects this 11 on its "Channel:" line.
    config.Wl.WL_STD_CH = 11;
    config.Wl.WL_EXT_CH = 2;
    config.Wl.WL_WPS_PIN = 1234567; // sent as 01234567
    return config;
}

// Builds a surveyed access point with a fixed BSSID, signal 86, channel 6 and WPS; only the SSID
// and the encryption and authentication bytes vary between callers.
SurveyEntry AccessPoint(const char* ssid, uint8_t encryption, uint8_t authentication)
{
    SurveyEntry ap;
    CopyText(ap.Ssid, ssid);
    ap.Encryption = encryption;
    ap.Authentication = authentication;
    const uint8_t bssid[6] = {0x02, 0x10, 0x18, 0xA0, 0x00, 0x01};
    std::copy(std::begin(bssid), std::end(bssid), ap.Bssid);
    ap.Signal = 86;
    ap.Channel = 6;
    ap.WpsCapable = true;
    return ap;
}

// Builds a discovered device heard on adapter veth0; discoverJson and showText check how its
// addresses, MAC and name print, for example 0xA9FE0102 as 169.254.1.2.
TFoundDevice Found()
{
    TFoundDevice found;
    found.Record.LocalIp = 0xA9FE0101;
    found.Record.LocalMask = 0xFFFFFF00;
    found.Record.DeviceIp = 0xA9FE0102;
    const uint8_t mac[6] = {0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
    std::copy(std::begin(mac), std::end(mac), found.Record.DeviceMac);
    CopyText(found.Record.DevName, "KVA-410BRX");
    found.Adapter = QStringLiteral("veth0");
    return found;
}
}

// QtTest runs each slot once per row that its matching _data slot adds, and runs slots without one
// a single time.
class TestCliSettings : public QObject {
    Q_OBJECT
private slots:
    void wantedIp();
    void ipShown_data();
    void ipShown();
    void wantedWl_data();
    void wantedWl();
    void wlShown();
    void documentRoundTrip_data();
    void documentRoundTrip();
    void documentRefused_data();
    void documentRefused();
    void columns();
    void discoverJson();
    void surveyOutput();
    void showText();
};

void TestCliSettings::wantedIp()
{
    const IpConfig current = Device(DEVICE_AP).Ip;
    const IpConfig fixed = WantedIp({false, "192.168.001.020", "255.255.255.0", ""}, current);
    QCOMPARE(fixed.IP_MODE, 0);
    QCOMPARE(fixed.LAN_IP, 0xC0A80114u);
    QCOMPARE(fixed.LAN_NETMASK, 0xFFFFFF00u);
    QCOMPARE(fixed.LAN_GATEWAY, 0u);
    QCOMPARE(fixed.LAN_DNS1, current.LAN_DNS1); // what the page does not show stays
    // Switching to automatic keeps the fixed address fields and flips only IP_MODE to 1.
    const IpConfig automatic = WantedIp({true, "", "", ""}, fixed);
    QCOMPARE(automatic.IP_MODE, 1);
    QCOMPARE(automatic.LAN_IP, fixed.LAN_IP);
    QVERIFY(WantedIp({true, "", "", ""}, current) == current); // already automatic: nothing to send
}

void TestCliSettings::ipShown_data()
{
    QTest::addColumn<bool>("wantDhcp");
    QTest::addColumn<int>("readMode");
    QTest::addColumn<uint>("readIp");
    QTest::addColumn<bool>("shown");
    QTest::newRow("dhcp read dhcp") << true << 1 << 0x0A000001u << true;
    QTest::newRow("dhcp read static") << true << 0 << 0x0A000001u << false;
    QTest::newRow("static read same") << false << 0 << 0xC0A80114u << true;
    QTest::newRow("static read other address") << false << 0 << 0xC0A80115u << false;
    QTest::newRow("static read dhcp") << false << 1 << 0xC0A80114u << false;
}

void TestCliSettings::ipShown()
{
    QFETCH(bool, wantDhcp);
    QFETCH(int, readMode);
    QFETCH(uint, readIp);
    // Starting from an empty IpConfig, and copying wanted into read before overriding two fields,
    // means a row's result depends only on the mode and address it sets.
    const IpConfig wanted = WantedIp({wantDhcp, "192.168.1.20", "255.255.255.0", "192.168.1.1"}, IpConfig{});
    IpConfig read = wanted;
    read.IP_MODE = readMode;
    read.LAN_IP = readIp;
    QTEST(IpShown(wanted, read), "shown");
}

// Columns are the request, the device's current values, the optional survey entry and options,
// then the four expected outputs; -1 in an input column means the value is not given.
void TestCliSettings::wantedWl_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("currentAuth");
    QTest::addColumn<int>("currentWpa");
    QTest::addColumn<int>("apAuthentication"); // -1: no surveyed access point
    QTest::addColumn<int>("givenAuth");        // -1: left out
    QTest::addColumn<int>("givenWpa");
    QTest::addColumn<int>("givenCipher");
    QTest::addColumn<int>("auth");
    QTest::addColumn<int>("keyLength");
    QTest::addColumn<int>("wpa");
    QTest::addColumn<int>("cipher");
    // access point: keeps what the device has, auto / any when it has nothing valid
    QTest::newRow("ap wep keeps auth") << int(DEVICE_AP) << 1 << "abcde" << 1 << 2 << -1 << -1 << -1 << -1 << 1 << 0 << 2 << 2;
    // The current authentication 7 is not a valid choice, so the expected authentication is 2; the
    // 13-character key gives key length 1, where the 5- and 10-character keys of other rows give
    // 0.
    QTest::newRow("ap wep odd auth") << int(DEVICE_AP) << 1 << "thirteen-char" << 7 << 2 << -1 << -1 << -1 << -1 << 2 << 1
                                     << 2 << 2;
    // A given authentication (0) overrides the current one (2).
    QTest::newRow("ap wep given auth") << int(DEVICE_AP) << 1 << "0123456789" << 2 << 2 << -1 << 0 << -1 << -1 << 0 << 0
                                       << 2 << 2;
    QTest::newRow("ap wpa keeps mode") << int(DEVICE_AP) << 2 << "passphrase" << 2 << 1 << -1 << -1 << -1 << -1 << 2 << 0
                                       << 1 << 1;
    QTest::newRow("ap wpa odd mode") << int(DEVICE_AP) << 2 << "passphrase" << 2 << 5 << -1 << -1 << -1 << -1 << 2 << 0
                                     << 2 << 2;
    // A given WPA mode 0 and cipher 1 override the current 2 and 2.
    QTest::newRow("ap wpa given") << int(DEVICE_AP) << 2 << "passphrase" << 2 << 2 << -1 << -1 << 0 << 1 << 2 << 0 << 0
                                  << 1;
    // With security 0, authentication is expected as 0 even though the device has 1, and WPA mode
    // and cipher as 2.
    QTest::newRow("ap none clears") << int(DEVICE_AP) << 0 << "" << 1 << 1 << -1 << -1 << -1 << -1 << 0 << 0 << 2 << 2;
    // client: open authentication; WPA mode from the access point joined
    QTest::newRow("client wep open") << int(DEVICE_WBRIDGE) << 1 << "abcde" << 2 << 2 << 1 << -1 << -1 << -1 << 0 << 0
                                     << 2 << 2;
    // For a client, the current WPA mode is not kept: authentication 2 gives WPA mode and cipher
    // 0, 3 gives 1, and 4 or no surveyed access point gives 2, whatever the device had.
    QTest::newRow("client wpa-psk ap") << int(DEVICE_WBRIDGE) << 2 << "passphrase" << 2 << 2 << 2 << -1 << -1 << -1 << 2
                                       << 0 << 0 << 0;
    QTest::newRow("client wpa2-psk ap") << int(DEVICE_WBRIDGE) << 2 << "passphrase" << 2 << 2 << 3 << -1 << -1 << -1
                                        << 2 << 0 << 1 << 1;
    QTest::newRow("client mixed ap") << int(DEVICE_WBRIDGE) << 2 << "passphrase" << 2 << 0 << 4 << -1 << -1 << -1 << 2
                                     << 0 << 2 << 2;
    QTest::newRow("client no ap") << int(DEVICE_WBRIDGE) << 2 << "passphrase" << 2 << 0 << -1 << -1 << -1 << -1 << 2
                                  << 0 << 2 << 2;
}

void TestCliSettings::wantedWl()
{
    QFETCH(int, mode);
    QFETCH(int, security);
    QFETCH(QString, key);
    QFETCH(int, currentAuth);
    QFETCH(int, currentWpa);
    QFETCH(int, apAuthentication);
    QFETCH(int, givenAuth);
    QFETCH(int, givenWpa);
    QFETCH(int, givenCipher);
    TDeviceConfig current = Device(mode);
    current.Wl.WL_AUTH_MODE = currentAuth;
    current.Wl.WL_WPA_MODE = currentWpa;
    TWirelessArgs args;
    args.Ssid = QStringLiteral("Lab");
    if (givenAuth >= 0)
        args.WepAuth = givenAuth;
    if (givenWpa >= 0)
        args.Wpa = givenWpa;
    if (givenCipher >= 0)
        args.Cipher = givenCipher;
    // The access point is always built but is passed only when apAuthentication is not -1;
    // std::max turns -1 into 0 so the uint8_t cast cannot wrap it to 255.
    const SurveyEntry ap = AccessPoint("Lab", 3, uint8_t(std::max(apAuthentication, 0)));
    const WlConfig wl = WantedWl(args, security, key, current, apAuthentication >= 0 ? &ap : nullptr);
    QCOMPARE(QString::fromLatin1(wl.WL_SSID), QStringLiteral("Lab"));
    QCOMPARE(wl.WL_STD_CH, uint8_t(0)); // the channel is always automatic
    QCOMPARE(wl.WL_EXT_CH, uint8_t(0));
    QCOMPARE(wl.WL_MODE, 9);            // b/g/n unless told
    QCOMPARE(wl.WL_SECURITY_MODE, security);
    QTEST(wl.WL_AUTH_MODE, "auth");
    QTEST(wl.WL_WEPKEY_LEN, "keyLength");
    QTEST(wl.WL_WPA_MODE, "wpa");
    QTEST(wl.WL_WPA_CIPHER, "cipher");
    // The key is expected in WL_WEPKEY for WEP and in WL_WPA_PSK otherwise; with security 0 the
    // PSK field must be empty.
    QCOMPARE(QString::fromLatin1(security == 1 ? wl.WL_WEPKEY : wl.WL_WPA_PSK), security ? key : QString());
}

// WlShown judges a change by the read-back: the PSK and the wireless mode are never reported, so
// differences there still count as shown.
void TestCliSettings::wlShown()
{
    TWirelessArgs args;
    args.Ssid = QStringLiteral("Lab");
    args.WirelessMode = 6;
    const WlConfig wanted = WantedWl(args, 2, QStringLiteral("passphrase"), Device(DEVICE_AP), nullptr);
    WlConfig read = wanted;
    std::memset(read.WL_WPA_PSK, 0, sizeof read.WL_WPA_PSK); // never read back
    QVERIFY(WlShown(wanted, read));
    read.WL_MODE = 9; // never read back
    QVERIFY(WlShown(wanted, read));
    // Each lambda spoils one compared field on a fresh copy, so every failing check points to that
    // single field: SSID, security, WPA mode or cipher.
    for (auto spoil : std::initializer_list<std::function<void(WlConfig&)>>{
             [](WlConfig& w) { CopyText(w.WL_SSID, "Other"); }, [](WlConfig& w) { w.WL_SECURITY_MODE = 0; },
             [](WlConfig& w) { w.WL_WPA_MODE = 0; },
             [](WlConfig& w) { w.WL_WPA_CIPHER = 0; }}) {
        WlConfig other = read;
        spoil(other);
        QVERIFY(!WlShown(wanted, other));
    }
}

// The rows cover both device modes, both address modes and security levels 0, 1 and 2.
void TestCliSettings::documentRoundTrip_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ipMode");
    QTest::addColumn<int>("security");
    QTest::newRow("ap dhcp open") << int(DEVICE_AP) << 1 << 0;
    QTest::newRow("ap static wep") << int(DEVICE_AP) << 0 << 1;
    QTest::newRow("client static wpa") << int(DEVICE_WBRIDGE) << 0 << 2;
}

void TestCliSettings::documentRoundTrip()
{
    QFETCH(int, mode);
    QFETCH(int, ipMode);
    QFETCH(int, security);
    TDeviceConfig config = Device(mode);
    config.Ip.IP_MODE = ipMode;
    config.Wl.WL_SECURITY_MODE = security;
    // Authentication, WPA mode and cipher are fixed so the document carries known values that the
    // final WlShown check compares.
    config.Wl.WL_AUTH_MODE = 1;
    config.Wl.WL_WPA_MODE = 1;
    config.Wl.WL_WPA_CIPHER = 0;
    // With false as the second argument the document has no wps_pin; showText passes true to get
    // the PIN.
    QJsonObject doc = SettingsJson(config, false);
    QVERIFY(!doc.contains(QLatin1String("wps_pin")));
    QJsonObject wireless = doc.value(QLatin1String("wireless")).toObject();
    // A secured network's key appears only as a null member, and an open network has none; the
    // value is undefined then, not null, hence the second clause.
    QCOMPARE(wireless.contains(QLatin1String("key")), security != 0);
    QVERIFY(wireless.value(QLatin1String("key")).isNull() || security == 0);
    // a secured network needs its key filled in by hand
    if (security) {
        QString error;
        // Reading the exported document unchanged must fail and name the missing key, so a secured
        // network cannot be applied from an export without a key filled in.
        ReadSettingsJson(QJsonDocument(doc).toJson(), error);
        QVERIFY2(error.contains(QLatin1String("needs its \"key\"")), qPrintable(error));
        wireless.insert(QLatin1String("key"), security == 1 ? QStringLiteral("abcde") : QStringLiteral("passphrase"));
        doc.insert(QLatin1String("wireless"), wireless);
    }
    QString error;
    // Once a key is inserted, the same document must parse with an empty error.
    const TApplySettings read = ReadSettingsJson(QJsonDocument(doc).toJson(), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(read.Mode, std::optional<int>(mode));
    QVERIFY(read.Ip && read.Wireless);
    QCOMPARE(read.Ip->Dhcp, ipMode == 1);
    // an automatic address takes what the network gives, whatever the document says
    QCOMPARE(read.Ip->Address, ipMode ? QString() : QStringLiteral("192.168.1.254"));
    QCOMPARE(read.Ip->Mask, ipMode ? QString() : QStringLiteral("255.255.255.0"));
    QCOMPARE(read.Ip->Gateway, ipMode ? QString() : QStringLiteral("192.168.1.1"));
    QCOMPARE(read.Wireless->Ssid, QStringLiteral("KVA-410BRX"));
    QCOMPARE(read.Wireless->WirelessMode, std::optional<int>()); // the device never reports it
    QVERIFY(!wireless.contains(QLatin1String("wireless_mode")));
    QCOMPARE(read.Wireless->Security, std::optional<int>(security));
    // what it would send reads back as the original
    const WlConfig again = WantedWl(*read.Wireless, security, read.Key, config, nullptr);
    QVERIFY(WlShown(again, config.Wl));
}

// Each row is malformed input paired with a fragment that the error message must contain.
void TestCliSettings::documentRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("says");
    QTest::newRow("not json") << QByteArray("mode = ap") << "not a JSON document";
    QTest::newRow("a list") << QByteArray("[]") << "expected one object";
    QTest::newRow("bad mode") << QByteArray(R"({"mode": "bridge"})") << "\"mode\" of \"settings\" is ap|client";
    QTest::newRow("mode a number") << QByteArray(R"({"mode": 1})") << "must be a text";
    QTest::newRow("ip not an object") << QByteArray(R"({"ip": "dhcp"})") << "\"ip\" must be an object";
    QTest::newRow("ip mode") << QByteArray(R"({"ip": {"mode": "auto"}})") << "dhcp|static, not \"auto\"";
    QTest::newRow("static without mask") << QByteArray(R"({"ip": {"mode": "static", "address": "10.0.0.2"}})")
                                         << "\"mask\" of \"ip\" must be a text";
    QTest::newRow("no ssid") << QByteArray(R"({"wireless": {"security": "none"}})") << "\"ssid\" of \"wireless\"";
    QTest::newRow("wireless mode g") << QByteArray(R"({"wireless": {"ssid": "x", "security": "none", "wireless_mode": "g"}})")
                                     << "is bgn|bg|n, not \"g\"";
    QTest::newRow("wpa key null") << QByteArray(R"({"wireless": {"ssid": "x", "security": "wpa-psk", "key": null}})")
                                  << "needs its \"key\"";
}

void TestCliSettings::documentRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, says);
    QString error;
    ReadSettingsJson(json, error);
    QVERIFY2(error.contains(says), qPrintable(error));
    // The error must also stay on one line, so it prints as a single message.
    QVERIFY(!error.contains(QLatin1Char('\n')));
}

void TestCliSettings::columns()
{
    // Each column is padded to its widest cell plus two spaces: "02:4B" is 5 wide, so "MAC" gets 4
    // spaces; the last cell is not padded, so the row {"x", ""} prints as just "x".
    QCOMPARE(Columns({{"MAC", "NAME"}, {"02:4B", "KVA-410BRX"}, {"x", ""}}),
             QStringLiteral("MAC    NAME\n02:4B  KVA-410BRX\nx\n"));
    QCOMPARE(Columns({}), QString());
}

void TestCliSettings::discoverJson()
{
    const QJsonObject device = DeviceJson(Found());
    // The MAC prints as uppercase hex pairs joined by colons, and the device and adapter addresses
    // as dotted quads.
    QCOMPARE(device.value(QLatin1String("mac")).toString(), QStringLiteral("02:4B:56:41:10:01"));
    QCOMPARE(device.value(QLatin1String("name")).toString(), QStringLiteral("KVA-410BRX"));
    QCOMPARE(device.value(QLatin1String("address")).toString(), QStringLiteral("169.254.1.2"));
    QCOMPARE(device.value(QLatin1String("adapter")).toString(), QStringLiteral("veth0"));
    QCOMPARE(device.value(QLatin1String("adapter_address")).toString(), QStringLiteral("169.254.1.1"));
    // In the table the adapter's own address follows its name in parentheses.
    QCOMPARE(DeviceTable({Found()}), QStringLiteral("MAC                NAME        ADDRESS      ADAPTER\n"
                                                    "02:4B:56:41:10:01  KVA-410BRX  169.254.1.2  veth0 (169.254.1.1)\n"));
}

void TestCliSettings::surveyOutput()
{
    const QJsonObject ap = SurveyJson(AccessPoint("HomeNet", 3, 3));
    QCOMPARE(ap.value(QLatin1String("ssid")).toString(), QStringLiteral("HomeNet"));
    QCOMPARE(ap.value(QLatin1String("bssid")).toString(), QStringLiteral("02:10:18:A0:00:01"));
    QCOMPARE(ap.value(QLatin1String("channel")).toInt(), 6);
    QCOMPARE(ap.value(QLatin1String("signal")).toInt(), 86);
    // Encryption 3 with authentication 3 reads as "wpa-psk" in JSON; the table below adds a detail
    // in parentheses and prints the signal with a percent sign.
    QCOMPARE(ap.value(QLatin1String("security")).toString(), QStringLiteral("wpa-psk"));
    QCOMPARE(ap.value(QLatin1String("wps")).toBool(), true);
    QCOMPARE(SurveySecurity(AccessPoint("x", 0, 0)), QStringLiteral("none"));
    QCOMPARE(SurveySecurity(AccessPoint("x", 1, 1)), QStringLiteral("wep"));
    // Authentication 6 gives the plain "wpa".
    QCOMPARE(SurveySecurity(AccessPoint("x", 3, 6)), QStringLiteral("wpa"));
    const QStringList lines = SurveyTable({AccessPoint("HomeNet", 3, 3)}).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("SSID     BSSID              CHANNEL  SIGNAL  SECURITY                WPS"));
    QCOMPARE(lines.value(1), QStringLiteral("HomeNet  02:10:18:A0:00:01  6        86%     wpa-psk (WPA2-PSK AES)  yes"));
}

void TestCliSettings::showText()
{
    TDeviceConfig config = Device(DEVICE_AP);
    config.Wl.WL_SECURITY_MODE = 2;
    const QString hidden = SettingsText(Found(), config, false);
    // MultilineOption makes ^ and $ match at each line's ends, so every pattern must match one
    // whole line.
    const auto line = [](const QString& text, const char* pattern) {
        return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::MultilineOption).match(text).hasMatch();
    };
    QVERIFY2(line(hidden, "^Name: +KVA-410BRX$"), qPrintable(hidden));
    QVERIFY(line(hidden, "^Heard at: +169.254.1.2 on veth0 \\(169.254.1.1\\)$"));
    QVERIFY(line(hidden, "^SSID: +KVA-410BRX$"));
    QVERIFY(line(hidden, "^Channel: +11$"));
    QVERIFY(line(hidden, "^Security: +wpa-psk$"));
    QVERIFY(line(hidden, "^WPA: +any$"));
    QVERIFY(!hidden.contains(QLatin1String("Wireless mode"))); // the device never reports it
    // The PIN appears only when SettingsText gets true, and then as eight digits with the leading
    // zero kept.
    QVERIFY(!hidden.contains(QLatin1String("01234567")));
    QVERIFY(line(SettingsText(Found(), config, true), "^WPS PIN: +01234567$"));
    // one column of values
    QCOMPARE(hidden.indexOf(QLatin1String("KVA-410BRX")), hidden.indexOf(QLatin1String("02:4B")) - hidden.indexOf(QLatin1Char('\n')) - 1);
    const QJsonObject doc = ShowJson(Found(), config, true);
    QCOMPARE(doc.value(QLatin1String("mac")).toString(), QStringLiteral("02:4B:56:41:10:01"));
    // ShowJson with true includes the PIN, as eight-digit text.
    QCOMPARE(doc.value(QLatin1String("wps_pin")).toString(), QStringLiteral("01234567"));
    QCOMPARE(doc.value(QLatin1String("mode")).toString(), QStringLiteral("ap"));
}

QTEST_GUILESS_MAIN(TestCliSettings)
#include "tst_CliSettings.moc"

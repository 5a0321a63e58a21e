// The wizard's reading of replies and events: values, cutting, log lines.
#include "CodecTestUtil.h"
#include "Replies.h"

#include <QTest>

namespace {
// Builds one type-length-value item: a type byte, a one-byte length, then the value. For example,
// Tlv(0x01, "Dev") gives 01 03 44 65 76. The length is the value size cast to char, so only values
// of up to 255 bytes get a matching length byte.
QByteArray Tlv(uint8_t type, const QByteArray& value)
{
    return QByteArray(1, char(type)) + char(value.size()) + value;
}

// One 49-byte survey entry as it is on the wire.
QByteArray SurveyWireEntry(const QByteArray& ssid, const QByteArray& signal, const QByteArray& channel)
{
    // Lays out the 49 bytes as follows: byte 0 is the highlight flag (01 here), bytes 1 to 32 are
    // the SSID padded with NULs or cut to 32, and bytes 33 to 38 are the BSSID.
    QByteArray e = Hex("01") + ssid.leftJustified(32, '\0', true) + Hex("001122aabbcc");
    // Signal and channel are three-byte decimal text fields, padded with NULs or cut to three, at
    // bytes 39 to 41 and 42 to 44.
    e += signal.leftJustified(3, '\0', true) + channel.leftJustified(3, '\0', true);
    // surveyEntryFields checks that the last four bytes are read as Encryption 3, Authentication
    // 7, StationIcon 1 and WpsCapable, so byte 48 is the WPS flag.
    e += Hex("03 07 01 01");
    return e;
}
// What one decoder read, written out, and the log lines it built.
struct Decoded {
    QString Values;
    std::vector<std::string> Log;
};

// Picks the decoder by name and passes the same LogLines choice to it. Any name not matched above,
// "event" included, falls through to the event decoder. An absent login port is written as -1.
Decoded Decode(const QString& decoder, const QByteArray& payload, LogLines lines)
{
    const std::span<const uint8_t> p = Span(payload);
    if (decoder == "discover") {
        const DiscoverReply r = DecodeDiscoverReply(p, lines);
        return {QString("%1 %2").arg(r.Valid).arg(r.DevName), r.Log};
    }
    if (decoder == "login") {
        const LoginReply r = DecodeLoginReply(p, lines);
        return {QString("%1 %2").arg(r.Result).arg(r.Port.value_or(-1)), r.Log};
    }
    if (decoder == "result") {
        const ResultReply r = DecodeResultReply(p, lines);
        return {QString::number(r.Result), r.Log};
    }
    if (decoder == "get config") {
        const GetConfigReply r = DecodeGetConfigReply(p, lines);
        QString values;
        // Each item is written as type=number/text followed by a space, so the comparison covers
        // the order of the items and every field of every item.
        for (const ConfigValue& v : r.Values)
            values += QString("%1=%2/%3 ").arg(v.Type).arg(v.Number).arg(QString::fromStdString(v.Text));
        return {values, r.Log};
    }
    if (decoder == "station") {
        const StationGetConfigReply r = DecodeStationGetConfigReply(p, lines);
        return {QString("%1 %2").arg(r.HasPin).arg(r.ApClientPin), r.Log};
    }
    const EventReply r = DecodeEventReply(p, lines);
    QString values = QString::number(r.ConnectTimeout);
    for (uint32_t status : r.WpsStatus)
        values += ' ' + QString::number(status);
    return {values, r.Log};
}
} // namespace

class TestReplies : public QObject {
    Q_OBJECT
private slots:
    void discover_data();
    void discover();
    void login_data();
    void login();
    void wrongPasswordYieldsNoResult();
    void result_data();
    void result();
    void getConfigLogLines_data();
    void getConfigLogLines();
    void getConfigStoresEveryItem();
    void getConfigKeepsFieldsWithoutItems();
    void getConfigCutsLongValues();
    void surveyReadsWholeEntries_data();
    void surveyReadsWholeEntries();
    void surveyEntryFields();
    void decimalText_data();
    void decimalText();
    void stationPin_data();
    void stationPin();
    void event_data();
    void event();
    void skippedLogLinesChangeNothingElse_data();
    void skippedLogLinesChangeNothingElse();
};

// In these rows, Valid becomes true once one complete item is read, whatever its type. A name
// longer than 33 bytes is cut to 33. A length larger than the bytes left adds the "not enough
// bytes" line and stops decoding, but keeps what was read before it.
void TestReplies::discover_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("name") << Tlv(0x01, "KVA-410BRX") << true << QByteArray("KVA-410BRX")
                          << QStringList{"  DevName=KVA-410BRX"};
    QTest::newRow("no TLV") << QByteArray() << false << QByteArray() << QStringList{};
    // A lone type byte with no length byte gives neither an item nor the "not enough bytes" line,
    // unlike the truncated-name row, where a length byte is present.
    QTest::newRow("trailing byte only") << Hex("01") << false << QByteArray() << QStringList{};
    QTest::newRow("other item makes it valid") << Hex("7f 00") << true << QByteArray() << QStringList{};
    QTest::newRow("empty name") << Hex("01 00") << true << QByteArray() << QStringList{"  DevName="};
    QTest::newRow("name cut to 33") << Tlv(0x01, QByteArray(40, 'N')) << true << QByteArray(33, 'N')
                                    << QStringList{"  DevName=" + QString(33, 'N')};
    // The length byte says 9, but only two value bytes follow.
    QTest::newRow("truncated name") << Hex("01 09 4b56") << false << QByteArray()
                                    << QStringList{"  not enough bytes in buffer"};
    QTest::newRow("name then truncated") << Tlv(0x01, "Dev") + Hex("02 09") << true << QByteArray("Dev")
                                         << QStringList{"  DevName=Dev", "  not enough bytes in buffer"};
}

void TestReplies::discover()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, valid);
    QFETCH(QByteArray, name);
    QFETCH(QStringList, log);
    const DiscoverReply r = DecodeDiscoverReply(Span(payload));
    QCOMPARE(r.Valid, valid);
    QCOMPARE(QByteArray(r.DevName), name);
    QCOMPARE(ToQStrings(r.Log), log);
}

// In these rows, 92 02 17 70 is a two-byte port read big-endian: 0x1770 = 6000. A port item of any
// other length is ignored without a log line, as is a result item with an empty value. Items of
// other types are skipped silently.
void TestReplies::login_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("port"); // -1: none
    QTest::addColumn<QStringList>("log");
    QTest::newRow("accepted, port 6000") << Hex("91 01 01 92 02 17 70") << 1 << 6000
                                         << QStringList{"  Result=1", "  Port=6000"};
    QTest::newRow("result only") << Hex("91 01 05") << 5 << -1 << QStringList{"  Result=5"};
    QTest::newRow("refused") << Hex("91 01 00") << 0 << -1 << QStringList{"  Result=0"};
    QTest::newRow("no result") << Hex("92 02 17 70") << 0 << 6000 << QStringList{"  Port=6000"};
    QTest::newRow("others skipped silently") << Hex("33 01 09 91 01 01") << 1 << -1 << QStringList{"  Result=1"};
    QTest::newRow("short port ignored") << Hex("91 01 01 92 01 17") << 1 << -1 << QStringList{"  Result=1"};
    QTest::newRow("empty result ignored") << Hex("91 00") << 0 << -1 << QStringList{};
    QTest::newRow("cut after result") << Hex("91 01 01 92 02 17") << 1 << -1
                                      << QStringList{"  Result=1", "  not enough bytes in buffer"};
}

void TestReplies::login()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, result);
    QFETCH(int, port);
    QFETCH(QStringList, log);
    const LoginReply r = DecodeLoginReply(Span(payload));
    QCOMPARE(int(r.Result), result);
    QCOMPARE(r.Port ? int(*r.Port) : -1, port);
    QCOMPARE(ToQStrings(r.Log), log);
}

// Deciphering with a different password from the one used to encipher must leave bytes that do not
// decode to Result=1. The test then relies on a second DecipherPayload with the same password
// undoing the first, so that deciphering with "right" afterwards recovers Result 1.
void TestReplies::wrongPasswordYieldsNoResult()
{
    // A login reply with Result 1 and port 6000 follows the header, and the 7 passed to WireHeader
    // is that payload's length in bytes.
    const QByteArray plain = WireHeader("00aabbccddee", OP_LOGIN, 7) + Hex("91 01 01 92 02 17 70");
    Datagram d = ToDatagram(plain);
    EncipherPayload(d, "right");
    DecipherPayload(d, "wrong");
    const LoginReply garbled = DecodeLoginReply(PayloadOf(d));
    QCOMPARE(int(garbled.Result), 0);
    QVERIFY(std::find(garbled.Log.begin(), garbled.Log.end(), "  Result=1") == garbled.Log.end());
    DecipherPayload(d, "wrong"); // back to the device's bytes
    DecipherPayload(d, "right");
    QCOMPARE(int(DecodeLoginReply(PayloadOf(d)).Result), 1);
}

// Only type 0x91 sets Result; a port item does not. When several result items arrive, the last one
// wins, so 01 followed by 02 gives 2.
void TestReplies::result_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("result");
    QTest::newRow("success") << Hex("91 01 01") << 1;
    QTest::newRow("failure") << Hex("91 01 00") << 0;
    QTest::newRow("absent") << QByteArray() << 0;
    QTest::newRow("port is not a result") << Hex("92 02 17 70") << 0;
    QTest::newRow("last one counts") << Hex("91 01 01 91 01 02") << 2;
}

void TestReplies::result()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, result);
    QCOMPARE(int(DecodeResultReply(Span(payload)).Result), result);
}

// 51 03 01 06 0b lists three channels, logged as "(3)  1 6 11". The four-byte PIN 00bc614e is
// logged in hex; getConfigStoresEveryItem reads the same bytes as 12345678.
void TestReplies::getConfigLogLines_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("device mode") << Hex("00 01 02") << QStringList{"  DEVICE_MODE=0x02"};
    QTest::newRow("IP items") << Hex("30 01 05 31 04 c0a80102 32 04 ffffff00 33 04 c0a80101")
                              << QStringList{"  IP_MODE=1", "  LAN_IP=C0A80102", "  LAN_NETMASK=FFFFFF00",
                                             "  LAN_GATEWAY=C0A80101"};
    QTest::newRow("SSID and channels") << Tlv(WL_SSID, "home") + Hex("51 03 01 06 0b 53 01 06 52 01 02")
                                       << QStringList{"  WL_SSID=home", "  WL_CH_LIST=(3)  1 6 11",
                                                      "  WL_STD_CH=6", "  WL_EXT_CH=2"};
    QTest::newRow("security") << Hex("60 01 01 61 01 02 62 01 01 67 01 03 68 01 02 69 01 01")
                              << QStringList{"  WL_SECURITY_MODE=1", "  WL_AUTH_MODE=2", "  WL_WEPKEY_LEN=1",
                                             "  WL_WEPKEY_INDEX=3", "  WL_WPA_MODE=2", "  WL_WPA_CIPHER=1"};
    QTest::newRow("PIN") << Hex("6c 04 00bc614e") << QStringList{"  WL_WPS_PIN=0x00BC614E"};
    // A received WEP key item (0x63), a 0x54 item and an unknown type are each logged only as TLV=
    // with their type in hex.
    QTest::newRow("received WEP key and unknown types")
        << Hex("63 05 3132333435 54 01 09 ab 00")
        << QStringList{"  TLV=0x63", "  TLV=0x54", "  TLV=0xAB"};
    // Type 0x31 with only two value bytes is not read as an address and is logged as TLV=0x31. The
    // 00 00 that follows is a device-mode item with an empty value, logged as TLV=0x0.
    QTest::newRow("short number is not read") << Hex("31 02 c0a8 00 00")
                                              << QStringList{"  TLV=0x31", "  TLV=0x0"};
    // 50 20 announces a 32-byte SSID, but only one byte follows. The line after DEVICE_MODE is
    // therefore the "not enough bytes" line.
    QTest::newRow("cut short") << Hex("00 01 01 50 20 41") << QStringList{"  DEVICE_MODE=0x01",
                                                                          "  not enough bytes in buffer"};
}

void TestReplies::getConfigLogLines()
{
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, log);
    QCOMPARE(ToQStrings(DecodeGetConfigReply(Span(payload)).Log), log);
}

// Feeds every item a get-config reply can carry through ApplyTo into fresh structs.
// WL_WEPKEY_INDEX keeps its default even though 67 01 03 was sent, and the 0x63 key text is not
// copied into WL_WEPKEY.
void TestReplies::getConfigStoresEveryItem()
{
    const QByteArray payload = Hex("00 01 02 30 01 00 31 04 c0a80102 32 04 ffffff00 33 04 c0a80101")
                             + Tlv(WL_SSID, "home") + Hex("51 03 01 06 0b 53 01 06 52 01 02 60 01 01")
                             + Hex("61 01 00 62 01 01 67 01 03 68 01 01 69 01 00 6c 04 00bc614e")
                             + Hex("63 05 3132333435");
    int32_t mode = 0;
    IpConfig ip;
    WlConfig wl;
    DecodeGetConfigReply(Span(payload)).ApplyTo(mode, ip, wl);
    QCOMPARE(mode, 2);
    QCOMPARE(ip.IP_MODE, 0);
    QCOMPARE(ip.LAN_IP, 0xC0A80102u);
    QCOMPARE(ip.LAN_NETMASK, 0xFFFFFF00u);
    QCOMPARE(ip.LAN_GATEWAY, 0xC0A80101u);
    QCOMPARE(QByteArray(wl.WL_SSID), QByteArray("home"));
    // Building a QByteArray from a char pointer stops at the first zero byte, so this check also
    // requires a zero byte right after the three channels.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(wl.WL_CH_LIST)), Hex("01 06 0b"));
    QCOMPARE(int(wl.WL_STD_CH), 6);
    QCOMPARE(int(wl.WL_EXT_CH), 2);
    QCOMPARE(wl.WL_SECURITY_MODE, 1);
    QCOMPARE(wl.WL_AUTH_MODE, 0);
    QCOMPARE(wl.WL_WEPKEY_LEN, 1);
    QCOMPARE(wl.WL_WEPKEY_INDEX, WlConfig{}.WL_WEPKEY_INDEX); // logged only
    QCOMPARE(wl.WL_WPA_MODE, 1);
    QCOMPARE(wl.WL_WPA_CIPHER, 0);
    QCOMPARE(wl.WL_WPS_PIN, 12345678u);
    QCOMPARE(QByteArray(wl.WL_WEPKEY), QByteArray()); // received keys are ignored
}

// ApplyTo writes only the fields whose item was in the reply. Here only the mode item is present,
// so mode goes from 1 to 2 while LAN_IP, WL_SSID and WL_STD_CH keep the values set beforehand.
void TestReplies::getConfigKeepsFieldsWithoutItems()
{
    int32_t mode = 1;
    IpConfig ip;
    ip.LAN_IP = 0x0A000001;
    WlConfig wl;
    CopyText(wl.WL_SSID, "before");
    wl.WL_STD_CH = 11;
    const QByteArray payload = Hex("00 01 02");
    DecodeGetConfigReply(Span(payload)).ApplyTo(mode, ip, wl);
    QCOMPARE(mode, 2);
    QCOMPARE(ip.LAN_IP, 0x0A000001u);
    QCOMPARE(QByteArray(wl.WL_SSID), QByteArray("before"));
    QCOMPARE(int(wl.WL_STD_CH), 11);
}

// A 40-byte SSID is kept as 32 bytes, both in the struct and in the log. A 255-byte channel list,
// the longest a one-byte length allows, is kept whole. Because WL_CH_LIST is read up to its first
// zero, the comparison also needs a zero byte after the 255 channels.
void TestReplies::getConfigCutsLongValues()
{
    const QByteArray channels(255, '\x07');
    const QByteArray payload = Tlv(WL_SSID, QByteArray(40, 'L')) + Hex("51 ff") + channels;
    int32_t mode = 0;
    IpConfig ip;
    WlConfig wl;
    const GetConfigReply r = DecodeGetConfigReply(Span(payload));
    r.ApplyTo(mode, ip, wl);
    QCOMPARE(QByteArray(wl.WL_SSID), QByteArray(32, 'L'));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(wl.WL_CH_LIST)), channels);
    QCOMPARE(r.Log.at(0), "  WL_SSID=" + std::string(32, 'L'));
    QVERIFY(r.Log.at(1).starts_with("  WL_CH_LIST=(255)  7 7 7"));
}

// Only whole 49-byte entries are read, and whatever is left is counted in IgnoredTailBytes. For
// 100 bytes, 2 entries use 98 bytes and leave 2.
void TestReplies::surveyReadsWholeEntries_data()
{
    QTest::addColumn<int>("payloadSize");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("tail");
    QTest::newRow("empty") << 0 << 0 << 0;
    QTest::newRow("48 bytes") << 48 << 0 << 48;
    QTest::newRow("one entry") << 49 << 1 << 0;
    QTest::newRow("100 bytes") << 100 << 2 << 2;
    QTest::newRow("three entries") << 147 << 3 << 0;
}

void TestReplies::surveyReadsWholeEntries()
{
    QFETCH(int, payloadSize);
    QFETCH(int, entries);
    QFETCH(int, tail);
    QByteArray payload;
    // Appends whole entries until the payload reaches the requested size, then truncates it. Each
    // SSID is "ap" plus an index computed before the append, so entry n is named "ap" followed by
    // n. For 100 bytes the loop builds three entries (147 bytes) and cuts them to 100.
    while (payload.size() < payloadSize)
        payload += SurveyWireEntry("ap" + QByteArray::number(payload.size() / 49), "80", "6");
    payload.truncate(payloadSize);
    const SurveyReply r = DecodeSurveyReply(Span(payload));
    QCOMPARE(int(r.Entries.size()), entries);
    QCOMPARE(int(r.IgnoredTailBytes), tail);
    for (int n = 0; n < entries; ++n)
        QCOMPARE(QByteArray(r.Entries[n].Ssid), "ap" + QByteArray::number(n));
}

void TestReplies::surveyEntryFields()
{
    // The 32-byte SSID fills its field with no terminator, yet Ssid must still read as exactly 32
    // 'W'. The channel text " 11" starts with a blank and must still give 11.
    const QByteArray wire = SurveyWireEntry(QByteArray(32, 'W'), "100", " 11");
    const SurveyReply r = DecodeSurveyReply(Span(wire));
    QCOMPARE(int(r.Entries.size()), 1);
    const SurveyEntry& e = r.Entries[0];
    QVERIFY(e.Highlight);
    QCOMPARE(QByteArray(e.Ssid), QByteArray(32, 'W'));
    QCOMPARE(Bytes(e.Bssid), Hex("001122aabbcc"));
    QCOMPARE(e.Signal, 100);
    QCOMPARE(e.Channel, 11);
    QCOMPARE(int(e.Encryption), 3);
    QCOMPARE(int(e.Authentication), 7);
    QCOMPARE(int(e.StationIcon), 1);
    QVERIFY(e.WpsCapable);

    // Sets byte 0 (highlight) to 0x80, which must still count as highlighted, and byte 48 (WPS) to
    // zero, which must clear WpsCapable.
    QByteArray flags = wire;
    flags[0] = char(0x80);
    flags[48] = 0;
    const SurveyEntry f = DecodeSurveyReply(Span(flags)).Entries.at(0);
    QVERIFY(f.Highlight); // any non-zero byte
    QVERIFY(!f.WpsCapable);
}

// In these rows, leading blanks and tabs are skipped and an optional + or - sign is taken. Digits
// are then read up to the first non-digit or NUL. Text with no digits gives 0.
void TestReplies::decimalText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("three digits") << QByteArray("100") << 100;
    QTest::newRow("NUL after") << QByteArray("54\0", 3) << 54;
    QTest::newRow("leading blanks") << QByteArray("  6") << 6;
    QTest::newRow("tab") << QByteArray("\t12") << 12;
    QTest::newRow("sign") << QByteArray("-5\0", 3) << -5;
    QTest::newRow("plus") << QByteArray("+12") << 12;
    QTest::newRow("stops at non-digit") << QByteArray("7ab") << 7;
    QTest::newRow("blank only") << QByteArray("   ") << 0;
    QTest::newRow("no digits") << QByteArray("abc") << 0;
    QTest::newRow("all NUL") << QByteArray(3, '\0') << 0;
}

void TestReplies::decimalText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(ReadDecimalText(Span(text)), value);
}

// In these rows, a WL_WPS_PIN item sets HasPin and ApClientPin, with the text cut to 11
// characters. Items of other types are logged as TLV= with their type and then skipped. A length
// running past the end gives the "not enough bytes" line, and HasPin stays false.
void TestReplies::stationPin_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("hasPin");
    QTest::addColumn<QByteArray>("pin");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("PIN") << Tlv(WL_WPS_PIN, "12345670") << true << QByteArray("12345670")
                         << QStringList{"  AP Client PIN Code = 12345670"};
    QTest::newRow("cut to 11") << Tlv(WL_WPS_PIN, "123456789012345") << true << QByteArray("12345678901")
                               << QStringList{"  AP Client PIN Code = 12345678901"};
    QTest::newRow("other types") << Hex("91 01 01") + Tlv(WL_WPS_PIN, "1") << true << QByteArray("1")
                                 << QStringList{"  TLV=0x91", "  AP Client PIN Code = 1"};
    QTest::newRow("none") << QByteArray() << false << QByteArray() << QStringList{};
    QTest::newRow("cut short") << Hex("6c 08 3132") << false << QByteArray()
                               << QStringList{"  not enough bytes in buffer"};
}

void TestReplies::stationPin()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, hasPin);
    QFETCH(QByteArray, pin);
    QFETCH(QStringList, log);
    const StationGetConfigReply r = DecodeStationGetConfigReply(Span(payload));
    QCOMPARE(r.HasPin, hasPin);
    QCOMPARE(QByteArray(r.ApClientPin), pin);
    QCOMPARE(ToQStrings(r.Log), log);
}

// In these rows, 0x95 marks a connect time-out whatever its length. A 0x96 item with exactly four
// bytes appends a big-endian status to WpsStatus, in arrival order. Other lengths and unknown
// types only log TLV= with the type.
void TestReplies::event_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("connectTimeout");
    QTest::addColumn<QList<uint>>("status");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("time-out and status") << Hex("95 00 96 04 00000003") << true << QList<uint>{3}
                                         << QStringList{"  TLVTYPE_OTHER_CONNECTTIMEOUT",
                                                        "  TLVTYPE_OTHER_WPS_STATUS 3"};
    QTest::newRow("time-out with a value") << Hex("95 02 0102") << true << QList<uint>{}
                                           << QStringList{"  TLVTYPE_OTHER_CONNECTTIMEOUT"};
    QTest::newRow("two statuses in order") << Hex("96 04 00000001 96 04 00000002") << false
                                           << QList<uint>{1, 2}
                                           << QStringList{"  TLVTYPE_OTHER_WPS_STATUS 1",
                                                          "  TLVTYPE_OTHER_WPS_STATUS 2"};
    // The status is stored as the unsigned 0xFFFFFFFF but logged as the signed number -1.
    QTest::newRow("large status") << Hex("96 04 ffffffff") << false << QList<uint>{0xFFFFFFFFu}
                                  << QStringList{"  TLVTYPE_OTHER_WPS_STATUS -1"};
    QTest::newRow("short status skipped") << Hex("96 02 0001") << false << QList<uint>{}
                                          << QStringList{"  TLV=0x96"};
    QTest::newRow("unknown") << Hex("42 00") << false << QList<uint>{} << QStringList{"  TLV=0x42"};
    QTest::newRow("cut short") << Hex("96 04 0000") << false << QList<uint>{}
                               << QStringList{"  not enough bytes in buffer"};
}

void TestReplies::event()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, connectTimeout);
    QFETCH(QList<uint>, status);
    QFETCH(QStringList, log);
    const EventReply r = DecodeEventReply(Span(payload));
    QCOMPARE(r.ConnectTimeout, connectTimeout);
    QCOMPARE(QList<uint>(r.WpsStatus.begin(), r.WpsStatus.end()), status);
    QCOMPARE(ToQStrings(r.Log), log);
}

// Without log lines every decoder reads the same values and builds no line.
void TestReplies::skippedLogLinesChangeNothingElse_data()
{
    // The payloads are chosen so that the built run has log lines, which the test asserts. Several
    // of them also end in an item that is cut short or of unknown type.
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("discover") << "discover" << Tlv(0x01, "KVA-410BRX") + Hex("01");
    QTest::newRow("login") << "login" << Hex("91 01 01 92 02 15 38");
    QTest::newRow("result, cut short") << "result" << Hex("91 01 01 91 05");
    QTest::newRow("get config") << "get config"
                                << Tlv(WL_SSID, "home") + Hex("51 03 01 06 0b 00 01 02 31 04 c0a80102 ab 00");
    QTest::newRow("station PIN") << "station" << Hex("6c 08 3132333435363730 7f 00");
    QTest::newRow("event") << "event" << Hex("96 04 00000002 95 00 7e 00");
}

void TestReplies::skippedLogLinesChangeNothingElse()
{
    QFETCH(QString, decoder);
    QFETCH(QByteArray, payload);
    // Decodes the same payload twice, once building log lines and once skipping them. The values
    // must match, and the skipped run must have an empty log.
    const Decoded built = Decode(decoder, payload, LogLines::Built);
    const Decoded skipped = Decode(decoder, payload, LogLines::Skipped);
    QCOMPARE(skipped.Values, built.Values);
    QVERIFY(!built.Log.empty());
    QCOMPARE(ToQStrings(skipped.Log), QStringList{});
}

// QTEST_APPLESS_MAIN runs the slots without creating a QApplication, which these byte-level tests
// do not need.
QTEST_APPLESS_MAIN(TestReplies)
#include "tst_Replies.moc"

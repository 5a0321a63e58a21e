// Header, TLV appending and walking, acceptance checks, payload cipher rules.
#include "CodecTestUtil.h"
#include "Packet.h"
#include "Rc4.h"

#include <QTest>

Q_DECLARE_METATYPE(AcceptResult)

namespace {
// Each second address differs from its partner only in the last byte, so a match needs all six
// bytes.
const MacAddress OwnMac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const MacAddress SecondAdapterMac{0x00, 0x11, 0x22, 0x33, 0x44, 0x66};
const MacAddress DeviceMac{0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
const MacAddress OtherDeviceMac{0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEF};

// A datagram from DeviceMac whose header length equals the payload size.
QByteArray FromDevice(uint8_t op, const QByteArray& payload)
{
    return WireHeader("00aabbccddee", op, uint16_t(payload.size())) + payload;
}
} // namespace

class TestPacket : public QObject {
    Q_OBJECT
private slots:
    void builderWritesHeaderAndRunningLength();
    void builderRefusesWhatDoesNotFit();
    void readHeaderNeedsEighteenBytes();
    void walk_data();
    void walk();
    void acceptanceChecks_data();
    void acceptanceChecks();
    void acceptFailureTexts_data();
    void acceptFailureTexts();
    void encipherLeavesHeaderAlone();
    void emptyPayloadStaysUnchanged();
    void emptyPasswordUsesFixedKey();
    void eachDatagramStartsTheKeystreamAfresh();
    void discoveryRepliesAreNotDeciphered();
    void setSourceMacPatchesOffsetNine();
};

void TestPacket::builderWritesHeaderAndRunningLength()
{
    PacketBuilder b(OwnMac, OP_SET_CONFIG);
    QVERIFY(b.AddByte(WL_STD_CH, 6));
    QVERIFY(b.AddText(WL_SSID, "home"));
    QVERIFY(b.AddU16(TLVTYPE_OTHER_PORT, 0x1770));
    QVERIFY(b.AddU32(LAN_IP, 0xC0A80102));
    // Each item is type, length, value: 1+1+1 for the byte, 1+1+4 for "home", 1+1+2 for the U16,
    // 1+1+4 for the U32, 19 in all, which is also the header's length field.
    QCOMPARE(int(b.Length()), 3 + 6 + 4 + 6);
    // Multi-byte values are written high byte first: 0x1770 becomes 17 70.
    QCOMPARE(Bytes(b.Finish()), WireHeader("001122334455", 4, 19)
                                    + Hex("53 01 06 50 04 686f6d65 92 02 1770 31 04 c0a80102"));
}

void TestPacket::builderRefusesWhatDoesNotFit()
{
    // The builder is capped at 28 bytes in total, leaving 10 for the payload.
    PacketBuilder b(OwnMac, OP_SET_CONFIG, 18 + 10);
    // A 256-byte value doesn't fit the one length byte, so the item is refused and nothing is
    // written.
    QVERIFY(!b.AddTlv(WL_SSID, std::vector<uint8_t>(256, 'a'))); // no 8-bit length for it
    QVERIFY(b.AddText(WL_SSID, "abcdef"));                       // 8 bytes, 2 left
    QVERIFY(!b.AddByte(WL_MODE, 1));                             // needs 3
    // A zero-length item takes two bytes, exactly the two left.
    QVERIFY(b.AddTlv(WL_WPS_PBC, {}));                           // exactly fills it
    // Once full, the builder refuses even one raw byte.
    QVERIFY(!b.AddRaw(Span(Hex("00"))));
    const Datagram d = b.Finish();
    QCOMPARE(int(d.size()), 28);
    // The last 10 bytes hold only the accepted items; the refused ones left no trace.
    QCOMPARE(Bytes(d).right(10), Hex("50 06 616263646566 6b 00"));
}

void TestPacket::readHeaderNeedsEighteenBytes()
{
    PacketHeader h;
    const QByteArray d = FromDevice(OP_EVENT, Hex("95 00"));
    // One byte short of a full header, ReadHeader fails.
    QVERIFY(!ReadHeader(Span(d.left(17)), h));
    QVERIFY(ReadHeader(Span(d), h));
    QCOMPARE(int(h.Operation), int(OP_EVENT));
    QCOMPARE(int(h.Length), 2);
    QVERIFY(h.SourceMac == DeviceMac);
    QCOMPARE(Bytes(PayloadOf(Span(d))), Hex("95 00"));
    // A length beyond the datagram never reaches past its end.
    const QByteArray lying = WireHeader("00aabbccddee", OP_EVENT, 500) + Hex("95 00");
    QCOMPARE(Bytes(PayloadOf(Span(lying))), Hex("95 00"));
}

void TestPacket::walk_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("types");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<bool>("notEnoughBytes");
    QTest::newRow("empty") << QByteArray() << QByteArray() << QList<int>{} << false;
    // A lone byte can't hold an item header and is dropped without setting NotEnoughBytes; only a
    // type and length whose value runs past the end set it.
    QTest::newRow("single byte") << Hex("91") << QByteArray() << QList<int>{} << false;
    QTest::newRow("one item") << Hex("91 01 01") << Hex("91") << QList<int>{1} << false;
    QTest::newRow("item and trailing byte") << Hex("91 01 01 92") << Hex("91") << QList<int>{1} << false;
    QTest::newRow("zero-length item") << Hex("6b 00 91 01 00") << Hex("6b 91") << QList<int>{0, 1} << false;
    // The first item claims 5 bytes with 2 left, so nothing is kept and the flag is set.
    QTest::newRow("length past end") << Hex("01 05 41 42") << QByteArray() << QList<int>{} << true;
    QTest::newRow("second item cut") << Hex("91 01 01 92 02 17") << Hex("91") << QList<int>{1} << true;
    QTest::newRow("header of item only") << Hex("91 01 01 92 02") << Hex("91") << QList<int>{1} << true;
    // 0xff is the largest length one byte can state.
    QTest::newRow("255-byte item") << Hex("51 ff") + QByteArray(255, 'c') << Hex("51") << QList<int>{255} << false;
}

void TestPacket::walk()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, types);
    QFETCH(QList<int>, lengths);
    QFETCH(bool, notEnoughBytes);
    const TlvList list = WalkTlvs(Span(payload));
    QByteArray gotTypes;
    QList<int> gotLengths;
    for (const TlvItem& item : list.Items) {
        gotTypes += char(item.Type);
        gotLengths << int(item.Value.size());
    }
    // Spaced hex makes a mismatch readable in the failure message.
    QCOMPARE(gotTypes.toHex(' '), types.toHex(' '));
    QCOMPARE(gotLengths, lengths);
    QCOMPARE(list.NotEnoughBytes, notEnoughBytes);
}

void TestPacket::acceptanceChecks_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("peerSet");
    QTest::addColumn<AcceptResult>("expected");
    // A three-byte payload with length field 3: 21 bytes in all.
    const QByteArray ok = FromDevice(OP_LOGIN, Hex("91 01 01"));
    // Copies ok and overwrites bytes at offset: 0 for the magic, 8 for the version, 9 for the
    // source MAC.
    auto with = [&](int offset, const QByteArray& bytes) {
        QByteArray d = ok;
        d.replace(offset, bytes.size(), bytes);
        return d;
    };
    QTest::newRow("accepted") << ok << false << AcceptResult::Accepted;
    QTest::newRow("accepted from peer") << ok << true << AcceptResult::Accepted;
    QTest::newRow("header only, length 0") << FromDevice(OP_LOGOUT, {}) << false << AcceptResult::Accepted;
    QTest::newRow("empty") << QByteArray() << false << AcceptResult::FailLength;
    QTest::newRow("17 bytes") << ok.left(17) << false << AcceptResult::FailLength;
    QTest::newRow("magic") << with(0, "SWP12346") << false << AcceptResult::FailMagic;
    QTest::newRow("magic case") << with(0, "swp12345") << false << AcceptResult::FailMagic;
    QTest::newRow("version") << with(8, Hex("03")) << false << AcceptResult::FailVersion;
    // A source equal to any of the local adapters is refused as a request.
    QTest::newRow("own MAC") << with(9, Hex("001122334455")) << false << AcceptResult::FailRequest;
    QTest::newRow("other adapter's MAC") << with(9, Hex("001122334466")) << false << AcceptResult::FailRequest;
    // With a session peer set, the source must be that peer; with BroadcastMac no peer is set and
    // any device passes.
    QTest::newRow("other device, session set") << with(9, Hex("00aabbccddef")) << true
                                               << AcceptResult::FailDestination;
    QTest::newRow("other device, no session") << with(9, Hex("00aabbccddef")) << false
                                              << AcceptResult::Accepted;
    QTest::newRow("18 bytes saying 3") << WireHeader("00aabbccddee", 1, 3) << false
                                       << AcceptResult::FailTotalLength;
    // The total size must equal 18 plus the length field exactly: one byte more or less both fail.
    QTest::newRow("one byte too many") << ok + Hex("00") << false << AcceptResult::FailTotalLength;
    QTest::newRow("one byte short") << ok.chopped(1) << false << AcceptResult::FailTotalLength;
    // The first failing check names the drop.
    QTest::newRow("magic before version") << with(0, "XWP12345").replace(8, 1, Hex("07")) << false
                                          << AcceptResult::FailMagic;
    // Writes version 01 and a local source together; the version check comes first.
    QTest::newRow("version before own MAC") << with(8, Hex("01 001122334455")) << false
                                            << AcceptResult::FailVersion;
    QTest::newRow("own MAC before peer") << with(9, Hex("001122334455")) << true << AcceptResult::FailRequest;
    // A wrong peer and an extra byte; the peer check comes before the total length.
    QTest::newRow("peer before total length") << with(9, Hex("00aabbccddef")) + Hex("00") << true
                                              << AcceptResult::FailDestination;
}

void TestPacket::acceptanceChecks()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, peerSet);
    QFETCH(AcceptResult, expected);
    // Two local adapters; peerSet picks DeviceMac as session peer, otherwise BroadcastMac stands
    // for no session.
    const MacAddress localMacs[] = {OwnMac, SecondAdapterMac};
    QCOMPARE(CheckDatagram(Span(datagram), localMacs, peerSet ? DeviceMac : BroadcastMac), expected);
}

void TestPacket::acceptFailureTexts_data()
{
    QTest::addColumn<AcceptResult>("result");
    QTest::addColumn<QString>("text");
    // Accepted maps to an empty text.
    QTest::newRow("ok") << AcceptResult::Accepted << "";
    QTest::newRow("length") << AcceptResult::FailLength << "TFormUDP::ProcRecvData() FAIL length";
    QTest::newRow("magic") << AcceptResult::FailMagic << "TFormUDP::ProcRecvData() FAIL magic word";
    QTest::newRow("version") << AcceptResult::FailVersion << "TFormUDP::ProcRecvData() FAIL version";
    QTest::newRow("request") << AcceptResult::FailRequest
                             << "TFormUDP::ProcRecvData() FAIL received a request";
    QTest::newRow("destination") << AcceptResult::FailDestination
                                 << "TFormUDP::ProcRecvData() FAIL destination address doesn't match";
    QTest::newRow("total") << AcceptResult::FailTotalLength << "TFormUDP::ProcRecvData() FAIL total length";
}

void TestPacket::acceptFailureTexts()
{
    QFETCH(AcceptResult, result);
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(AcceptFailureText(result)), text);
}

void TestPacket::encipherLeavesHeaderAlone()
{
    // The 18 header bytes stay plain; only the payload is enciphered.
    const QByteArray plain = FromDevice(OP_GET_CONFIG, Hex("93 01 00"));
    Datagram d = ToDatagram(plain);
    EncipherPayload(d, "admin");
    QCOMPARE(Bytes(d).left(18), plain.left(18));
    QByteArray expected = Hex("93 01 00");
    // RC4 keyed with the password bytes and started fresh over the payload gives the expected
    // cipher bytes.
    ApplyRc4(reinterpret_cast<const uint8_t*>("admin"), 5, reinterpret_cast<uint8_t*>(expected.data()), 3);
    QCOMPARE(Bytes(d).mid(18), expected);
    DecipherPayload(d, "admin");
    QCOMPARE(Bytes(d), plain);
}

void TestPacket::emptyPayloadStaysUnchanged()
{
    // A zero-length payload leaves nothing to encipher, so the datagram stays as it is.
    const QByteArray plain = WireHeader("001122334455", OP_LOGOUT, 0);
    Datagram d = ToDatagram(plain);
    EncipherPayload(d, "admin");
    QCOMPARE(Bytes(d), plain);
}

void TestPacket::emptyPasswordUsesFixedKey()
{
    // An empty password enciphers just as the fixed 20-byte key does, and the payload still
    // changes.
    Datagram viaEmpty = ToDatagram(FromDevice(OP_LOGIN, Hex("91 01 01 92 02 17 70")));
    Datagram viaFixed = viaEmpty;
    EncipherPayload(viaEmpty, "");
    EncipherPayload(viaFixed, "qarvneltoz2719bxcmpw");
    QCOMPARE(Bytes(viaEmpty), Bytes(viaFixed));
    QVERIFY(Bytes(viaEmpty).mid(18) != Hex("91 01 01 92 02 17 70"));
}

void TestPacket::eachDatagramStartsTheKeystreamAfresh()
{
    // Two equal datagrams enciphered one after the other give equal bytes, so no keystream carries
    // over between calls.
    Datagram first = ToDatagram(FromDevice(OP_SET_CONFIG, Hex("91 01 01")));
    Datagram second = first;
    EncipherPayload(first, "pw");
    EncipherPayload(second, "pw");
    QCOMPARE(Bytes(first), Bytes(second));
}

void TestPacket::discoveryRepliesAreNotDeciphered()
{
    // With the same password, an OP_DISCOVER payload stays as it is while a login payload is
    // changed, so the rule depends on the operation.
    const QByteArray plain = FromDevice(OP_DISCOVER, Hex("01 03 4b5641"));
    Datagram d = ToDatagram(plain);
    DecipherPayload(d, "admin");
    QCOMPARE(Bytes(d), plain);
    const QByteArray login = FromDevice(OP_LOGIN, Hex("91 01 01"));
    d = ToDatagram(login);
    DecipherPayload(d, "admin");
    QVERIFY(Bytes(d).mid(18) != login.mid(18));
}

void TestPacket::setSourceMacPatchesOffsetNine()
{
    // SetSourceMac overwrites the six bytes starting at offset 9 and leaves the rest alone.
    Datagram d = ToDatagram(FromDevice(OP_LOGOUT, {}));
    SetSourceMac(d, OtherDeviceMac);
    QCOMPARE(Bytes(d), WireHeader("00aabbccddef", OP_LOGOUT, 0));
    // A 10-byte datagram has no room for bytes 9 to 14 and must stay all zeros.
    Datagram tooShort(10, 0);
    SetSourceMac(tooShort, OtherDeviceMac); // must not write past the end
    QCOMPARE(Bytes(tooShort), QByteArray(10, '\0'));
}

QTEST_APPLESS_MAIN(TestPacket)
#include "tst_Packet.moc"

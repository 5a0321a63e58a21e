// RC4 against published vectors, and the fixed-key rule.
#include "CodecTestUtil.h"
#include "Rc4.h"

#include <QTest>

class TestRc4 : public QObject {
    Q_OBJECT
private slots:
    void keystreamMatchesPublishedVectors_data();
    void keystreamMatchesPublishedVectors();
    void knownPlaintexts_data();
    void knownPlaintexts();
    void applyTwiceRestores();
    void zeroLengthLeavesDataAlone();
    void emptyKeyMeansFixedKey();
    void cryptContinuesTheKeystream();
    void sameKeyTwiceStartsAfresh_data();
    void sameKeyTwiceStartsAfresh();
    void longKeysUseTheirFirst256Bytes();
};

// RFC 6229: keystream bytes (RC4 over zeros) at the given offset.
void TestRc4::keystreamMatchesPublishedVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("keystream");
    const QByteArray key40 = Hex("0102030405");
    // Rows at 240 and 256 sit on either side of byte 256, and the 4096 row checks a long run.
    QTest::newRow("40-bit @0") << key40 << 0 << Hex("b2 39 63 05 f0 3d c0 27 cc c3 52 4a 0a 11 18 a8");
    QTest::newRow("40-bit @16") << key40 << 16 << Hex("69 82 94 4f 18 fc 82 d5 89 c4 03 a4 7a 0d 09 19");
    QTest::newRow("40-bit @240") << key40 << 240 << Hex("28 cb 11 32 c9 6c e2 86 42 1d ca ad b8 b6 9e ae");
    QTest::newRow("40-bit @256") << key40 << 256 << Hex("1c fc f6 2b 03 ed db 64 1d 77 df cf 7f 8d 8c 93");
    QTest::newRow("40-bit @4096") << key40 << 4096 << Hex("ff 25 b5 89 95 99 67 07 e5 1f bd f0 8b 34 d8 75");
    QTest::newRow("128-bit @0") << Hex("0102030405060708090a0b0c0d0e0f10") << 0
                                << Hex("9a c7 cc 9a 60 9d 1e f7 b2 93 28 99 cd e4 1b 97");
    QTest::newRow("56-bit @0") << Hex("01020304050607") << 0
                               << Hex("29 3f 02 d4 7f 37 c9 b6 33 f2 af 52 85 fe b4 6b");
    QTest::newRow("64-bit @0") << Hex("0102030405060708") << 0
                               << Hex("97 ab 8a 1b f0 af b9 61 32 f2 f6 72 58 da 15 a8");
    QTest::newRow("192-bit @0") << Hex("0102030405060708090a0b0c0d0e0f101112131415161718") << 0
                                << Hex("05 95 e5 7f e5 f0 bb 3c 70 6e da c8 a4 b2 db 11");
    QTest::newRow("256-bit @0") << Hex("0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20") << 0
                                << Hex("ea a6 bd 25 88 0b f9 3d 3f 5d 1e 4c a2 61 1d 91");
    QTest::newRow("other 40-bit @0") << Hex("833222772a") << 0
                                     << Hex("80 ad 97 bd c9 73 df 8a 2e 87 9e 92 a4 97 ef da");
}

void TestRc4::keystreamMatchesPublishedVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(int, offset);
    QFETCH(QByteArray, keystream);
    // RC4 over zeros gives the keystream itself; bytes before offset are produced and then
    // ignored.
    QByteArray data(offset + keystream.size(), '\0');
    ApplyRc4(Span(key).data(), key.size(), reinterpret_cast<uint8_t*>(data.data()), data.size());
    QCOMPARE(data.mid(offset).toHex(' '), keystream.toHex(' '));
}

void TestRc4::knownPlaintexts_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    // QByteArray from a literal keeps no terminator, so the key is exactly the visible characters.
    QTest::newRow("Key") << QByteArray("Key") << QByteArray("Plaintext") << Hex("BBF316E8D940AF0AD3");
    QTest::newRow("Wiki") << QByteArray("Wiki") << QByteArray("pedia") << Hex("1021BF0420");
    QTest::newRow("Secret") << QByteArray("Secret") << QByteArray("Attack at dawn")
                            << Hex("45A01F645FC35B383552544B9BF5");
}

void TestRc4::knownPlaintexts()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    ApplyRc4(Span(key).data(), key.size(), reinterpret_cast<uint8_t*>(plain.data()), plain.size());
    // The expected hex is written in upper case while toHex gives lower case, so both sides are
    // lowered.
    QCOMPARE(plain.toHex(), cipher.toHex().toLower());
}

void TestRc4::applyTwiceRestores()
{
    const QByteArray key("secret");
    // The explicit length 12 keeps the embedded zero byte; repeated 20 times this gives 240 bytes.
    const QByteArray original = QByteArray("\x93\x01\x00 and more", 12).repeated(20);
    QByteArray data = original;
    auto* p = reinterpret_cast<uint8_t*>(data.data());
    ApplyRc4(Span(key).data(), key.size(), p, data.size());
    // Checked first so that a call which changes nothing can't pass the restore check.
    QVERIFY(data != original);
    ApplyRc4(Span(key).data(), key.size(), p, data.size());
    QCOMPARE(data, original);
}

void TestRc4::zeroLengthLeavesDataAlone()
{
    uint8_t byte = 0x5A;
    ApplyRc4(reinterpret_cast<const uint8_t*>("k"), 1, &byte, 0);
    QCOMPARE(byte, uint8_t(0x5A));
}

void TestRc4::emptyKeyMeansFixedKey()
{
    QByteArray viaEmpty(64, 'x');
    QByteArray viaFixed(64, 'x');
    // A null key of length 0 gives the same output as the fixed key.
    ApplyRc4(nullptr, 0, reinterpret_cast<uint8_t*>(viaEmpty.data()), viaEmpty.size());
    ApplyRc4(reinterpret_cast<const uint8_t*>("qarvneltoz2719bxcmpw"), 20,
             reinterpret_cast<uint8_t*>(viaFixed.data()), viaFixed.size());
    QCOMPARE(viaEmpty, viaFixed);
    QVERIFY(viaEmpty != QByteArray(64, 'x'));
    // Scheduling an empty key directly must not divide by its length.
    Rc4State state;
    // Rc4Init itself applies the fixed-key rule, not only ApplyRc4.
    Rc4Init(nullptr, 0, state);
    QByteArray direct(64, 'x');
    Rc4Crypt(reinterpret_cast<uint8_t*>(direct.data()), direct.size(), state);
    QCOMPARE(direct, viaFixed);
}

// Two calls on one state give the same bytes as one call over both parts.
void TestRc4::cryptContinuesTheKeystream()
{
    const QByteArray key = Hex("0102030405");
    Rc4State state;
    Rc4Init(Span(key).data(), key.size(), state);
    // A fresh schedule starts with both indices at 0.
    QCOMPARE(int(state.i), 0);
    QCOMPARE(int(state.j), 0);
    QByteArray data(32, '\0');
    // 10 bytes then 22 on one state give 32 bytes, matching the 40-bit key's vectors at offsets 0
    // and 16.
    Rc4Crypt(reinterpret_cast<uint8_t*>(data.data()), 10, state);
    Rc4Crypt(reinterpret_cast<uint8_t*>(data.data()) + 10, 22, state);
    QCOMPARE(data, Hex("b2 39 63 05 f0 3d c0 27 cc c3 52 4a 0a 11 18 a8"
                       "69 82 94 4f 18 fc 82 d5 89 c4 03 a4 7a 0d 09 19"));
}

namespace {
// Enciphered by a schedule made on the spot, never a remembered one.
QByteArray FreshlyEnciphered(const QByteArray& key, QByteArray data)
{
    // A new state for every call, so no earlier keystream can leak into the result.
    Rc4State state;
    Rc4Init(Span(key).data(), key.size(), state);
    Rc4Crypt(reinterpret_cast<uint8_t*>(data.data()), data.size(), state);
    return data;
}
}

// Datagrams deciphered one after another, some with the same key: each
// starts at the first keystream byte of its own key.
void TestRc4::sameKeyTwiceStartsAfresh_data()
{
    QTest::addColumn<QByteArrayList>("keys");
    QTest::newRow("same key twice") << QByteArrayList{"qemtu", "qemtu"};
    QTest::newRow("same key thrice") << QByteArrayList{"admin", "admin", "admin"};
    QTest::newRow("key changes and returns") << QByteArrayList{"admin", "other", "admin"};
    QTest::newRow("longer key with the same start") << QByteArrayList{"abc", "abcd", "abc"};
    // The empty key and the fixed key give the same schedule, so deciphering must still start
    // afresh when both appear in turn.
    QTest::newRow("empty key, then the fixed key") << QByteArrayList{"", "qarvneltoz2719bxcmpw", ""};
}

void TestRc4::sameKeyTwiceStartsAfresh()
{
    QFETCH(QByteArrayList, keys);
    const QByteArray plain = QByteArray("\x03\x01\x02 reply payload ").repeated(3);
    for (const QByteArray& key : keys) {
        QByteArray datagram = FreshlyEnciphered(key, plain);
        // ApplyRc4 must restore each datagram from the start of its own key's keystream; carrying
        // a state over from an earlier call with the same key would break the second row onward.
        ApplyRc4(Span(key).data(), key.size(), reinterpret_cast<uint8_t*>(datagram.data()), datagram.size());
        QCOMPARE(datagram.toHex(' '), plain.toHex(' '));
    }
}

// Scheduling reads 256 key bytes at most: keys that differ only after them
// are the same key, keys that differ within them are not.
void TestRc4::longKeysUseTheirFirst256Bytes()
{
    // 16 characters repeated 16 times: exactly 256 bytes.
    const QByteArray head = QByteArray("0123456789abcdef").repeated(16);
    const QByteArray zeros(48, '\0');
    auto keystream = [&](const QByteArray& key) {
        QByteArray data = zeros;
        ApplyRc4(Span(key).data(), key.size(), reinterpret_cast<uint8_t*>(data.data()), data.size());
        return data;
    };
    // Longer keys that share the first 256 bytes give the same keystream as those 256 bytes alone.
    QCOMPARE(keystream(head + "tail one"), FreshlyEnciphered(head, zeros));
    QCOMPARE(keystream(head + "another tail"), FreshlyEnciphered(head, zeros));
    QByteArray changed = head;
    // Byte 255 is the last one the schedule reads, so changing it must change the keystream.
    changed[255] = 'X';
    QCOMPARE(keystream(changed + "tail one"), FreshlyEnciphered(changed, zeros));
    QVERIFY(keystream(changed) != keystream(head));
}

QTEST_APPLESS_MAIN(TestRc4)
#include "tst_Rc4.moc"

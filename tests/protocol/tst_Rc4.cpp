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
};

// RFC 6229: keystream bytes (RC4 over zeros) at the given offset.
void TestRc4::keystreamMatchesPublishedVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("keystream");
    const QByteArray key40 = Hex("0102030405");
    QTest::newRow("40-bit @0") << key40 << 0 << Hex("b2 39 63 05 f0 3d c0 27 cc c3 52 4a 0a 11 18 a8");
    QTest::newRow("40-bit @16") << key40 << 16 << Hex("69 82 94 4f 18 fc 82 d5 89 c4 03 a4 7a 0d 09 19");
    QTest::newRow("40-bit @240") << key40 << 240 << Hex("28 cb 11 32 c9 6c e2 86 42 1d ca ad b8 b6 9e ae");
    QTest::newRow("40-bit @256") << key40 << 256 << Hex("1c fc f6 2b 03 ed db 64 1d 77 df cf 7f 8d 8c 93");
    QTest::newRow("40-bit @4096") << key40 << 4096 << Hex("ff 25 b5 89 95 99 67 07 e5 1f bd f0 8b 34 d8 75");
    QTest::newRow("128-bit @0") << Hex("0102030405060708090a0b0c0d0e0f10") << 0
                                << Hex("9a c7 cc 9a 60 9d 1e f7 b2 93 28 99 cd e4 1b 97");
}

void TestRc4::keystreamMatchesPublishedVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(int, offset);
    QFETCH(QByteArray, keystream);
    QByteArray data(offset + keystream.size(), '\0');
    ApplyRc4(Span(key).data(), key.size(), reinterpret_cast<uint8_t*>(data.data()), data.size());
    QCOMPARE(data.mid(offset).toHex(' '), keystream.toHex(' '));
}

void TestRc4::knownPlaintexts_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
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
    QCOMPARE(plain.toHex(), cipher.toHex().toLower());
}

void TestRc4::applyTwiceRestores()
{
    const QByteArray key("secret");
    const QByteArray original = QByteArray("\x93\x01\x00 and more", 12).repeated(20);
    QByteArray data = original;
    auto* p = reinterpret_cast<uint8_t*>(data.data());
    ApplyRc4(Span(key).data(), key.size(), p, data.size());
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
    ApplyRc4(nullptr, 0, reinterpret_cast<uint8_t*>(viaEmpty.data()), viaEmpty.size());
    ApplyRc4(reinterpret_cast<const uint8_t*>("qarvneltoz2719bxcmpw"), 20,
             reinterpret_cast<uint8_t*>(viaFixed.data()), viaFixed.size());
    QCOMPARE(viaEmpty, viaFixed);
    QVERIFY(viaEmpty != QByteArray(64, 'x'));
    // Scheduling an empty key directly must not divide by its length.
    Rc4State state;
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
    QCOMPARE(int(state.i), 0);
    QCOMPARE(int(state.j), 0);
    QByteArray data(32, '\0');
    Rc4Crypt(reinterpret_cast<uint8_t*>(data.data()), 10, state);
    Rc4Crypt(reinterpret_cast<uint8_t*>(data.data()) + 10, 22, state);
    QCOMPARE(data, Hex("b2 39 63 05 f0 3d c0 27 cc c3 52 4a 0a 11 18 a8"
                       "69 82 94 4f 18 fc 82 d5 89 c4 03 a4 7a 0d 09 19"));
}

QTEST_APPLESS_MAIN(TestRc4)
#include "tst_Rc4.moc"

// The input rules the pages and kva-setup-cli share, as tables: plain
// texts in, the [Message] key of the refusal out ("" = accepted).
#include "InputChecks.h"
#include "TextUtil.h"
#include <QtTest>

namespace {
// Table-driven QtTest cases for the input checks the pages and the command-line tool share. Each
// *_data slot adds named rows of plain text with the expected outcome, and its paired slot fetches
// one row and passes it to one check. Refusals come back as a MessageRef pointer. KeyOf turns that
// pointer into its Latin-1 key, or into a null QString when nothing was refused. QString treats
// null and empty as equal, so an accepted row can be written as "" in the table. The last pair
// checks that bytes kept from the device's record are measured as stored, not as retyped text.
QString KeyOf(const MessageRef* refusal) { return refusal ? QString::fromLatin1(refusal->Key) : QString(); }
}

class TestInputChecks : public QObject {
    Q_OBJECT
private slots:
    void octetValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("plain") << "192" << 192;
        QTest::newRow("leading zeros") << "007" << 7;
        // A box's number comes from its leading digits and is held to 255, so "300" and "1000"
        // both give 255.
        QTest::newRow("above 255") << "300" << 255;
        QTest::newRow("four digits") << "1000" << 255;
        QTest::newRow("stops at a letter") << "12a4" << 12;
        // Reading stops at the first non-digit, so "12a4" gives 12. A leading blank is not
        // skipped, so " 12" gives 0, the same as empty text.
        QTest::newRow("blank first") << " 12" << 0;
    }
    void octetValue()
    {
        QFETCH(QString, text);
        QTEST(OctetValue(text), "value");
    }

    // FromText splits the text at dots into four boxes. Text() writes them back without leading
    // zeros and puts 0 for any empty, blank or absent box, while AllFilled() is false in those
    // cases. The normalised text alone therefore cannot tell an empty box from a typed 0.
    void addressBoxes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<uint>("value");
        QTest::addColumn<bool>("filled");
        QTest::newRow("address") << "192.168.1.20" << "192.168.1.20" << 0xC0A80114u << true;
        QTest::newRow("empty") << "" << "" << 0u << false;
        QTest::newRow("empty box counts 0") << "192.168..5" << "192.168.0.5" << 0xC0A80005u << false;
        QTest::newRow("three parts") << "10.0.3" << "10.0.3.0" << 0x0A000300u << false;
        QTest::newRow("zeros dropped") << "010.001.000.007" << "10.1.0.7" << 0x0A010007u << true;
        QTest::newRow("blank box is empty") << "10. .3.4" << "10.0.3.4" << 0x0A000304u << false;
        QTest::newRow("fifth part ignored") << "1.2.3.4.5" << "1.2.3.4" << 0x01020304u << true;
    }
    void addressBoxes()
    {
        QFETCH(QString, text);
        const AddressBoxes boxes = AddressBoxes::FromText(text);
        QTEST(boxes.Text(), "normalised");
        QTEST(uint(boxes.Value()), "value");
        QTEST(boxes.AllFilled(), "filled");
        // IsEmpty depends only on whether the whole text was empty, so "10. .3.4" is not empty
        // even though one of its boxes is.
        QCOMPARE(boxes.IsEmpty(), text.isEmpty());
    }

    void fitsAddressBoxes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("address") << "192.168.1.20" << true;
        // A text fits when it could have been typed into the four boxes. It must be empty, or
        // exactly four dot-separated parts of at most three plain digits each, none above 255. A
        // sign, a blank, a letter or a fourth digit fails, so 0020 fails on length even though its
        // value is small.
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("255") << "255.255.255.255" << true;
        QTest::newRow("above 255") << "192.168.1.256" << false;
        QTest::newRow("four digits") << "192.168.1.0020" << false;
        QTest::newRow("three parts") << "192.168.1" << false;
        QTest::newRow("five parts") << "1.2.3.4.5" << false;
        QTest::newRow("letter") << "192.168.1.2x" << false;
        QTest::newRow("sign") << "192.168.1.+2" << false;
        QTest::newRow("blank") << "192.168.1. 2" << false;
        QTest::newRow("empty part") << "192.168..2" << true; // the rules then refuse the empty box
        QTest::newRow("name") << "router.local" << false;
    }
    void fitsAddressBoxes()
    {
        QFETCH(QString, text);
        QTEST(FitsAddressBoxes(text), "fits");
    }

    void lastNumberRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ruled");
        QTest::newRow("255 becomes 254") << "192.168.1.255" << "192.168.1.254";
        QTest::newRow("other numbers stay") << "192.168.1.25" << "192.168.1.25";
        QTest::newRow("only the last") << "10.255.255.255" << "10.255.255.254";
        QTest::newRow("empty") << "" << "";
    }
    void lastNumberRule()
    {
        QFETCH(QString, text);
        QTEST(WithLastNumberRule(text), "ruled");
    }

    void addressRefusal_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("refusal");
        const QString c24 = QStringLiteral("255.255.255.0");
        QTest::newRow("valid") << "192.168.1.20" << c24 << "192.168.1.1" << "";
        // Every row is checked against the same local host address, which is passed in at the
        // call. An empty gateway and a gateway equal to the device's own address are both
        // accepted.
        QTest::newRow("no gateway") << "192.168.1.20" << c24 << "" << "";
        QTest::newRow("gateway is the address") << "192.168.1.20" << c24 << "192.168.1.20" << "";
        // An empty box is refused under the key of the field that holds it: ErIPAddr for the
        // address, ErSubnetMask for the mask and ErDefaultGateway for the gateway.
        QTest::newRow("empty address box") << "192.168..20" << c24 << "" << "ErIPAddr";
        QTest::newRow("loopback") << "127.0.0.1" << "255.0.0.0" << "" << "ErIPAddr";
        QTest::newRow("zero") << "0.0.0.0" << c24 << "" << "ErIPAddr";
        QTest::newRow("multicast") << "224.0.0.1" << c24 << "" << "ErIPAddr";
        QTest::newRow("broadcast") << "255.255.255.255" << c24 << "" << "ErIPAddr";
        QTest::newRow("empty mask box") << "192.168.1.20" << "255.255.255." << "" << "ErSubnetMask";
        // The rows refuse a mask with a gap in its ones, a mask of all zeros and a mask of all
        // ones.
        QTest::newRow("mask with a gap") << "192.168.1.20" << "255.255.0.255" << "" << "ErSubnetMask";
        QTest::newRow("mask zero") << "192.168.1.20" << "0.0.0.0" << "" << "ErSubnetMask";
        QTest::newRow("mask all ones") << "192.168.1.20" << "255.255.255.255" << "" << "ErSubnetMask";
        QTest::newRow("network address") << "10.0.0.0" << "255.0.0.0" << "" << "ErIPAddr";
        QTest::newRow("host part all ones") << "192.168.1.127" << "255.255.255.128" << "" << "ErIPAddr";
        // An address equal to the local host address gets its own key rather than the general
        // ErIPAddr.
        QTest::newRow("the PC's address") << "169.254.1.1" << "255.255.0.0" << "" << "ErIPSameAsLocahost";
        QTest::newRow("gateway elsewhere") << "192.168.1.20" << c24 << "192.168.2.1" << "ErDefaultGateway";
        QTest::newRow("gateway network") << "192.168.1.20" << c24 << "192.168.1.0" << "ErDefaultGateway";
        QTest::newRow("gateway broadcast") << "192.168.1.20" << c24 << "192.168.1.255" << "ErDefaultGateway";
        QTest::newRow("gateway empty box") << "192.168.1.20" << c24 << "192.168.1." << "ErDefaultGateway";
    }
    void addressRefusal()
    {
        QFETCH(QString, ip);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        const MessageRef* refusal = AddressRefusal(AddressBoxes::FromText(ip), AddressBoxes::FromText(mask),
                                                   AddressBoxes::FromText(gateway), QStringLiteral("169.254.1.1"));
        QTEST(KeyOf(refusal), "refusal");
    }

    void addressMessages_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("ErIPAddr") << "127.0.0.1" << "255.0.0.0" << "The IP Address entered is invalid.";
        QTest::newRow("ErSubnetMask") << "10.0.0.1" << "0.0.0.0" << "The Subnet Mask entered is invalid.";
        QTest::newRow("ErIPSameAsLocahost") << "169.254.1.1" << "255.255.0.0"
                                            << "The IP Address is the same as local host IP.";
    }
    void addressMessages()
    {
        QFETCH(QString, ip);
        QFETCH(QString, mask);
        // The gateway is {}, an empty AddressBoxes, which the "no gateway" row shows is accepted.
        // Each refusal here therefore comes from the address or the mask.
        const MessageRef* refusal = AddressRefusal(AddressBoxes::FromText(ip), AddressBoxes::FromText(mask), {},
                                                   QStringLiteral("169.254.1.1"));
        QVERIFY(refusal);
        // The row's data tag is the expected key, so each tag must be spelled exactly as the key.
        QCOMPARE(QString::fromLatin1(refusal->Key), QString::fromLatin1(QTest::currentDataTag()));
        // Default holds the UTF-8 English text shown for the key.
        QTEST(QString::fromUtf8(refusal->Default), "text");
    }

    void wepKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("refusal");
        // At the 64 setting a key passes as 5 ASCII characters of any kind or as 10 hex digits in
        // either case. Other lengths get ER_WEP64, and 10 characters that are not all hex get
        // ER_WEP64Hex.
        QTest::newRow("64 text") << "ab#!z" << WepHex64Digits << "";
        QTest::newRow("64 hex") << "0123456789" << WepHex64Digits << "";
        QTest::newRow("64 hex upper") << "ABCDEF0123" << WepHex64Digits << "";
        QTest::newRow("64 empty") << "" << WepHex64Digits << "ER_WEP64";
        QTest::newRow("64 four") << "abcd" << WepHex64Digits << "ER_WEP64";
        QTest::newRow("64 nine") << "012345678" << WepHex64Digits << "ER_WEP64";
        QTest::newRow("64 ten not hex") << "012345678g" << WepHex64Digits << "ER_WEP64Hex";
        // Five characters that include a non-ASCII é are refused under the length key; they are
        // not accepted as text.
        QTest::newRow("64 text not ascii") << QString::fromUtf8("abcdé") << WepHex64Digits << "ER_WEP64";
        // The 128 setting follows the same pattern, with 13 characters or 26 hex digits.
        QTest::newRow("128 text") << "thirteen-char" << WepHex128Digits << "";
        QTest::newRow("128 hex") << "0123456789abcdef0123456789" << WepHex128Digits << "";
        QTest::newRow("128 twelve") << "twelve-chars" << WepHex128Digits << "ER_WEP128";
        QTest::newRow("128 not hex") << "0123456789abcdef012345678x" << WepHex128Digits << "ER_WEP128Hex";
    }
    void wepKey()
    {
        QFETCH(QString, key);
        QFETCH(int, maxLength);
        const MessageRef* refusal = WepKeyRefusal(key, maxLength);
        QTEST(KeyOf(refusal), "refusal");
        // the specific keys fall back to the general text
        if (refusal)
            QCOMPARE(QString::fromUtf8(refusal->Default), QString::fromUtf8(MsgWepKey.Default));
    }

    void passphrase_data()
    {
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("refusal");
        // From 8 to 63 characters pass as text, and exactly 64 pass only as hex; 64 characters
        // that are not all hex get ER_PSKKeyHex. Other lengths, a tab or a non-ASCII letter get
        // ER_PSKKey.
        QTest::newRow("7") << "1234567" << "ER_PSKKey";
        QTest::newRow("8") << "12345678" << "";
        QTest::newRow("63") << QString(63, QLatin1Char('x')) << "";
        QTest::newRow("64 hex") << QString(64, QLatin1Char('a')) << "";
        QTest::newRow("64 not hex") << QString(64, QLatin1Char('x')) << "ER_PSKKeyHex";
        QTest::newRow("65") << QString(65, QLatin1Char('a')) << "ER_PSKKey";
        QTest::newRow("empty") << "" << "ER_PSKKey";
        QTest::newRow("not ascii") << QString::fromUtf8("passwörter") << "ER_PSKKey";
        QTest::newRow("tab") << "pass\tword" << "ER_PSKKey";
    }
    void passphrase()
    {
        QFETCH(QString, passphrase);
        QTEST(KeyOf(PassphraseRefusal(passphrase)), "refusal");
    }

    void ssid_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("plain") << "HomeNet" << "";
        QTest::newRow("empty") << "" << "ER_Empty_SSID";
        // Length is counted in UTF-8 bytes against a limit of 32, and an empty SSID has its own
        // key.
        QTest::newRow("32 bytes") << QString(32, QLatin1Char('s')) << "";
        QTest::newRow("33 bytes") << QString(33, QLatin1Char('s')) << "ER_Long_SSID";
        // 16 characters of two bytes each fit, 17 do not
        QTest::newRow("32 bytes of umlauts") << QString(16, QChar(0xE4)) << "";
        QTest::newRow("34 bytes of umlauts") << QString(17, QChar(0xE4)) << "ER_Long_SSID";
    }
    void ssid()
    {
        QFETCH(QString, ssid);
        QTEST(KeyOf(SsidRefusal(ssid)), "refusal");
    }

    // A box filled from the device's record and left as it was counts by the
    // record's bytes, whatever they read as; typed, the same text does not.
    void keptAsStored_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("refusedTyped");
        // The literal is split after \xe9 because a hex escape would otherwise run on into "cd".
        // The row is five bytes: a, b, 0xE9, c, d.
        QTest::newRow("wep 5 latin-1 bytes") << "wep" << QByteArray("ab\xe9" "cd") << "ER_WEP64";
        QTest::newRow("passphrase latin-1") << "psk" << QByteArray("pass\xe9word") << "ER_PSKKey";
        // 32 bytes of 0xE9 read back as 32 é characters. Typed, those would be 64 UTF-8 bytes,
        // hence ER_Long_SSID.
        QTest::newRow("ssid 32 latin-1 bytes") << "ssid" << QByteArray(32, '\xe9') << "ER_Long_SSID";
    }
    void keptAsStored()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, stored);
        // The stored bytes are decoded once, and that same text is what both calls below judge.
        const QString text = BytesToText(stored);
        // Only the original bytes differ between the two calls, so any difference in the outcome
        // comes from them.
        const auto check = [&](QByteArrayView original) {
            return kind == QLatin1String("wep")   ? WepKeyRefusal(text, WepHex64Digits, original)
                   : kind == QLatin1String("psk") ? PassphraseRefusal(text, original)
                                                  : SsidRefusal(text, original);
        };
        // With the stored bytes given as the original, the check passes even though the text holds
        // a Latin-1 é.
        QCOMPARE(KeyOf(check(stored)), QString());
        // With no original bytes the text is judged by its own content, and the row's key says
        // which refusal follows.
        QTEST(KeyOf(check({})), "refusedTyped");
    }
};

QTEST_GUILESS_MAIN(TestInputChecks)
#include "tst_InputChecks.moc"

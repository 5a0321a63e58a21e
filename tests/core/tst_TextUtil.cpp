// The small text tools as tables.
#include "InputChecks.h"
#include "TextUtil.h"
#include <QTimer>
#include <QtTest>
#include <climits>

// Each test pairs a *_data table with a slot that fetches one row and compares one helper's result
// with the expected column. The last two tests check fixed formatting values, and check that
// waiting keeps the event loop running.
class TestTextUtil : public QObject {
    Q_OBJECT
private slots:
    void isWpsPin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The rows agree with the WPS check digit. For 1234567, 3×(1+3+5+7) + (2+4+6) = 60, so the
        // eighth digit must be 0.
        QTest::newRow("valid") << "12345670" << true;
        QTest::newRow("valid zeros") << "00000000" << true;
        QTest::newRow("valid other") << "49226874" << true;
        QTest::newRow("wrong checksum") << "12345671" << false;
        QTest::newRow("wrong checksum 9") << "12345679" << false;
        QTest::newRow("7 digits") << "1234567" << false;
        QTest::newRow("9 digits") << "123456700" << false;
        QTest::newRow("letter") << "1234567a" << false;
        QTest::newRow("blank") << "1234 670" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٢٣٤٥٦٧٠") << false;
        // Four digits: the checksum of the number they make, 0000dddd.
        QTest::newRow("4 digits valid") << "1236" << true;
        QTest::newRow("4 digits as 8") << "00001236" << true;
        QTest::newRow("4 digits other valid") << "4329" << true;
        QTest::newRow("4 zeros") << "0000" << true;
        // Four digits are checked as 0000 followed by them. The first seven digits of 00001234
        // give 3×(0+0+1+3) + (0+0+2) = 14, so the check digit is 6, not 4.
        QTest::newRow("4 digits wrong checksum") << "1234" << false;
        QTest::newRow("4 digits wrong last") << "4325" << false;
        QTest::newRow("4 with letter") << "12a6" << false;
        // Only 4 or 8 digits are considered: 3, 5 and 6 zeros fail while 4 and 8 zeros pass.
        QTest::newRow("3 digits") << "000" << false;
        QTest::newRow("5 digits") << "00000" << false;
        QTest::newRow("6 digits") << "000000" << false;
    }
    void isWpsPin()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsWpsPin(text), valid);
    }

    void bytesText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("ascii") << QByteArray("Home") << "Home";
        QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9") << QString::fromUtf8("Caf\u00e9");
        QTest::newRow("Latin-1") << QByteArray("Caf\xE9 \xC0 la maison") << QString::fromUtf8("Caf\u00e9 \u00c0 la maison");
        // BytesToText decodes as UTF-8 only when the whole input is valid UTF-8. Otherwise every
        // byte is taken as Latin-1, so C3 A9 E9 gives three characters rather than é plus one.
        QTest::newRow("valid, then not") << QByteArray("\xC3\xA9\xE9") << QString::fromUtf8("\u00c3\u00a9\u00e9");
        // Cut-short, overlong and surrogate sequences are not valid UTF-8, so they fall back to
        // Latin-1 in the same way.
        QTest::newRow("cut short") << QByteArray("ab\xE2\x82") << QString::fromUtf8("ab\u00e2\u0082");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString::fromUtf8("\u00c0\u00af");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QString::fromUtf8("\u00ed\u00a0\u0080");
        // A leading byte-order mark is decoded as U+FEFF and is not stripped.
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBFx") << QString(QChar(0xFEFF)) + u'x';
        QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x80");
    }
    // Shown by the table; kept, the bytes come back as they were; edited,
    // the text's UTF-8.
    void bytesText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(BytesToText(bytes), text);
        QCOMPARE(TextToBytes(text, bytes), bytes);
        // Appending '!' makes the text differ from what the original bytes decode to, so that row
        // takes the edited path.
        QCOMPARE(TextToBytes(text + QLatin1Char('!'), bytes), (text + QLatin1Char('!')).toUtf8());
        // CopyQText writes into a fixed char field using the same keep-or-UTF-8 choice. Both the
        // bytes and the shown text must read back from the field. 33 bytes is more than any row
        // here needs.
        char field[33];
        CopyQText(field, text, bytes);
        QCOMPARE(FieldBytes(field), bytes);
        QCOMPARE(FieldQText(field), text);
    }

    void isHexText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hex");
        // Empty text counts as hex, and a 0x prefix does not.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("mixed case") << "0123456789abcdefABCDEF" << true;
        QTest::newRow("x") << "0x12" << false;
        QTest::newRow("g") << "12g4" << false;
        QTest::newRow("blank") << "12 4" << false;
    }
    void isHexText()
    {
        QFETCH(QString, text);
        QFETCH(bool, hex);
        QCOMPARE(IsHexText(text), hex);
    }

    void parseIntList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("four") << "10,20,30,40" << 4 << QList<int>{10, 20, 30, 40};
        QTest::newRow("two") << "10,20" << 2 << QList<int>{10, 20};
        // Items split at commas and blanks, and a quoted item counts as one item. That item is
        // kept only if it is a number, so "10 20" is skipped while "10" counts. Words and empty
        // items are skipped without taking a slot.
        QTest::newRow("skip word") << "10,x,20" << 2 << QList<int>{10, 20};
        QTest::newRow("blanks separate") << "10 20, 30" << 3 << QList<int>{10, 20, 30};
        QTest::newRow("quotes group") << "\"10 20\",30" << 1 << QList<int>{30};
        QTest::newRow("quoted number") << "\"10\",30" << 2 << QList<int>{10, 30};
        // Signs and 0x prefixes are read: 0x10 gives 16.
        QTest::newRow("negative and hex") << "-5,0x10" << 2 << QList<int>{-5, 16};
        QTest::newRow("empty items") << "10,,20" << 2 << QList<int>{10, 20};
        QTest::newRow("none") << "a,b" << 0 << QList<int>{};
        // The return value counts every number found, 6 here, while only the first 4 are written
        // into out.
        QTest::newRow("more than capacity") << "1,2,3,4,5,6" << 6 << QList<int>{1, 2, 3, 4};
        // Values beyond int are clamped: 2147483648 gives INT_MAX, -2147483649 gives INT_MIN and
        // 0x7FFFFFFFFF gives INT_MAX.
        QTest::newRow("past int saturates") << "2147483648,-2147483649,0x7FFFFFFFFF" << 3
                                            << QList<int>{INT_MAX, INT_MIN, INT_MAX};
    }
    void parseIntList()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QList<int>, values);
        // -1 appears in no expected list, so any slot still holding it after the call was left
        // unwritten.
        int out[4] = {-1, -1, -1, -1};
        QCOMPARE(ParseIntList(text, out, 4), count);
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(out[i], values[i]);
        for (int i = int(values.size()); i < 4; ++i)
            QCOMPARE(out[i], -1); // never written past what was found
    }

    void padCaption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("padded");
        QTest::newRow("empty") << "" << "";
        // PadCaption makes sure there is one blank at each end without doubling a blank already
        // there; empty text stays empty.
        QTest::newRow("plain") << "Mode" << " Mode ";
        QTest::newRow("already") << " Mode " << " Mode ";
        QTest::newRow("front only") << " Mode" << " Mode ";
    }
    void padCaption()
    {
        QFETCH(QString, text);
        QFETCH(QString, padded);
        QCOMPARE(PadCaption(text), padded);
    }

    void macAndIpText()
    {
        // Each byte is printed as two uppercase hex digits joined by colons, whatever case the
        // source literal used.
        const uint8_t mac[6] = {0x00, 0x1a, 0x2B, 0xff, 0x01, 0x10};
        QCOMPARE(MacToText(mac), QStringLiteral("00:1A:2B:FF:01:10"));
        const uint8_t otherDigits[6] = {0x34, 0x56, 0x78, 0x9c, 0xDE, 0xe0};
        QCOMPARE(MacToText(otherDigits), QStringLiteral("34:56:78:9C:DE:E0"));
        // The address is read high byte first: 0xC0A80001 is C0.A8.00.01, which is 192.168.0.1.
        QCOMPARE(IpToText(0xC0A80001), QStringLiteral("192.168.0.1"));
    }

    void waitDispatchesEvents()
    {
        bool fired = false;
        // The 10 ms timer can only fire if WaitWithMessages runs the event loop during its 100 ms,
        // and the wait must also report true.
        QTimer::singleShot(10, this, [&] { fired = true; });
        QVERIFY(WaitWithMessages(100));
        QVERIFY(fired);
    }
};

QTEST_GUILESS_MAIN(TestTextUtil)
#include "tst_TextUtil.moc"

// The licence box's reader: RTF paragraphs, emphasis and characters, plain text.
#include "HostileFiles.h"
#include "RichText.h"
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// Qt Test runs each private slot as a test case, and a slot with a matching _data slot runs once
// for each row that slot adds.
class TestRichText : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void emphasis();
    void plainTextIsNotParsed();
    void longTextIsCutIntoParagraphs_data();
    void longTextIsCutIntoParagraphs();
    void manyRunsKeepTheirEmphasis();
};

namespace {
// Long paragraphs are cut at this length, as the reader does.
constexpr int MaxParagraph = 8192;

// Returns the character count of the longest block. QTextBlock::length() includes the block's
// closing separator, hence the minus one; a document always has at least one block, so an empty
// one gives 0.
int LongestBlock(const QTextDocument& doc)
{
    int longest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        longest = qMax(longest, b.length() - 1);
    return longest;
}
}

void TestRichText::text_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1\\ansi One\\par Two\\par}") << QStringLiteral("One\nTwo\n");
    QTest::newRow("tables skipped")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Tahoma;}}{\\colortbl;\\red0\\green0\\blue0;}{\\*\\generator X;}Text}")
        << QStringLiteral("Text");
    QTest::newRow("code page byte") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}") << QStringLiteral("caf\u00e9 \u20ac");
    QTest::newRow("big5 bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}") << QStringLiteral("\u4e2d");
    QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1\\uc1 A\\u8364?B\\u-3913?}") << QStringLiteral("A\u20acB\uf0b7");
    QTest::newRow("escapes") << QByteArray("{\\rtf1 \\{x\\}\\\\\\~y}") << QStringLiteral("{x}\\\u00a0y");
    QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << QStringLiteral("a\u2028b\tc");
    // Raw CR and LF in the source are not text, so "ab" and "cd" join.
    QTest::newRow("newlines in source ignored") << QByteArray("{\\rtf1 ab\r\ncd}") << QStringLiteral("abcd");
    // Surplus closing braces must not end reading: the "b" after them still appears.
    QTest::newRow("unbalanced braces") << QByteArray("{\\rtf1 a}}}b") << QStringLiteral("ab");
    // Input ends inside a \' escape with only one hex digit; the partial escape gives nothing and
    // the "a" before it is kept.
    QTest::newRow("cut short") << QByteArray("{\\rtf1 a\\'4") << QStringLiteral("a");
}

// Goes through LoadRichText, which also chooses between RTF and plain text, rather than ReadRtf.
void TestRichText::text()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    QTextDocument doc;
    LoadRichText(&doc, data);
    // Raw text keeps no-break spaces and line breaks; paragraphs end in '\n'.
    const QString text = doc.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QCOMPARE(text, expected);
}

void TestRichText::emphasis()
{
    QTextDocument doc;
    ReadRtf(&doc, "{\\rtf1 plain {\\b bold} {\\i italic\\i0  upright} \\ul under\\ulnone  end}");
    QMap<QString, QTextCharFormat> formats;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            formats[it.fragment().text().trimmed()] = it.fragment().charFormat();
    QCOMPARE(formats.value("bold").fontWeight(), int(QFont::Bold));
    QVERIFY(formats.value("italic").fontItalic());
    QVERIFY(!formats.value("upright").fontItalic());
    QVERIFY(formats.value("under").fontUnderline());
    QVERIFY(!formats.value("end").fontUnderline());
    QCOMPARE(formats.value("plain").fontWeight(), int(QFont::Normal));
}

// Input that is not RTF is shown as it stands: braces and backslashes stay literal and CRLF
// becomes one line break. The same document is loaded three times, so each load must replace the
// earlier text; the rows cover UTF-8, a single-byte code page where 0x80 is the euro sign, and
// Big5.
void TestRichText::plainTextIsNotParsed()
{
    QTextDocument doc;
    LoadRichText(&doc, QByteArray("Terms {\\b not rtf}\r\nLine 2 \xC3\xA9"));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Terms {\\b not rtf}\nLine 2 \u00e9"));
    LoadRichText(&doc, QByteArray("Latin \xE9 \x80"));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Latin \u00e9 \u20ac"));
    LoadRichText(&doc, QByteArray("Big5 \xA4\xA4\xA4\xE5"));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Big5 \u4e2d\u6587"));
}

// A giant paragraph or word would be laid out all at once and freeze the
// box: no paragraph grows past MaxParagraph, and plain text keeps its lines.
void TestRichText::longTextIsCutIntoParagraphs_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected"); // the text, paragraph ends as '\n'
    QTest::addColumn<int>("maxBlocks");
    // 20000 characters cut at 8192 give 8192 + 8192 + 3616, that is three blocks.
    const QString word(20000, u'w');
    const QString cutWord = word.left(MaxParagraph) + u'\n' + word.mid(MaxParagraph, MaxParagraph) + u'\n'
        + word.mid(2 * MaxParagraph);
    QTest::newRow("plain word") << word.toUtf8() << cutWord << 3;
    QTest::newRow("rtf word") << "{\\rtf1 " + word.toUtf8() + "}" << cutWord << 3;
    // 100000 lines of five characters each ("line" plus its break) may fill at most 500000 / 4096
    // + 1 = 123 blocks, so short lines must share blocks and cannot each become a paragraph.
    const QByteArray lines = QByteArray("line\r\n").repeated(100000);
    QTest::newRow("plain short lines") << lines << QString::fromLatin1(lines).replace("\r\n", "\n")
                                       << 100000 * 5 / (MaxParagraph / 2) + 1;
    // 8191 'x' followed by a surrogate pair: a cut at 8192 UTF-16 units would split the pair, so
    // the first block keeps 8193 units and only "y" moves on.
    const QString emoji = QString(MaxParagraph - 1, u'x') + QStringLiteral("\U0001F600y");
    QTest::newRow("never inside a character") << emoji.toUtf8()
                                              << emoji.left(MaxParagraph + 1) + u'\n' + u'y' << 2;
}

void TestRichText::longTextIsCutIntoParagraphs()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    QFETCH(int, maxBlocks);
    QTextDocument doc;
    LoadRichText(&doc, data);
    QCOMPARE(doc.toPlainText(), expected);
    // The +1 allows for a surrogate pair kept whole at a cut.
    QVERIFY(LongestBlock(doc) <= MaxParagraph + 1);
    QVERIFY2(doc.blockCount() <= maxBlocks, qPrintable(QString::number(doc.blockCount())));
}

// Every run keeps its emphasis up to 10000 of them; past that the text
// still shows in full, in the emphasis it had.
void TestRichText::manyRunsKeepTheirEmphasis()
{
    QTextDocument doc;
    ReadRtf(&doc, HostileFiles::RtfOfRuns(30000));
    // RtfOfRuns(30000) must give 30000 runs of two characters, "cdab" 15000 times; the '\n' added
    // by paragraph cuts is removed before comparing.
    QCOMPARE(doc.toPlainText().remove(u'\n'), QStringLiteral("cdab").repeated(15000));
    int runs = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().length() != 2)
                continue; // the last run, which runs on to the end
            const QTextCharFormat format = it.fragment().charFormat();
            // Runs that start with 'a' must be bold and upright, and runs that start with 'c'
            // italic and not bold.
            const bool bold = it.fragment().text().startsWith(u'a');
            QCOMPARE(format.fontWeight(), bold ? int(QFont::Bold) : int(QFont::Normal));
            QCOMPARE(format.fontItalic(), !bold);
            ++runs;
        }
    // The 10000th run carries on into the rest of the text, so its fragment is longer than 2 and
    // is skipped, which leaves 9999.
    QCOMPARE(runs, 10000 - 1);
}

QTEST_MAIN(TestRichText)
#include "tst_RichText.moc"

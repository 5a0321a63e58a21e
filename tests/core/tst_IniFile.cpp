// The settings file reader: the rules as a table, plus hostile files.
#include "CThreadIni.h"
#include "IniFile.h"
#include "HostileFiles.h"
#include <QTemporaryDir>
#include <QtTest>
#include <malloc.h>

class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_Dir;

    // Truncate lets a later Write to the same name replace a longer file, as changeOnDiskIsSeen
    // needs.
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("t.ini"))
    {
        const QString path = m_Dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

private slots:
    void readString_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString def = QStringLiteral("<def>");
        QTest::newRow("plain") << QByteArray("[A]\nk=v\n") << "A" << "k" << "v";
        // Section and key names match regardless of case.
        QTest::newRow("section case") << QByteArray("[Product]\nk=v\n") << "PRODUCT" << "k" << "v";
        QTest::newRow("key case") << QByteArray("[A]\nAppTitle=v\n") << "A" << "apptitle" << "v";
        // Blanks around key and value are trimmed; those inside the value stay.
        QTest::newRow("blanks around") << QByteArray("[A]\n  k  =   v w  \n") << "A" << "k" << "v w";
        QTest::newRow("first equals") << QByteArray("[A]\nk=a=b\n") << "A" << "k" << "a=b";
        // One matching outer pair of quotes, double or single, is removed with the blanks inside
        // kept; an inner or unmatched quote stays as written.
        QTest::newRow("double quotes") << QByteArray("[A]\nk=\" v \"\n") << "A" << "k" << " v ";
        QTest::newRow("single quotes") << QByteArray("[A]\nk='v'\n") << "A" << "k" << "v";
        QTest::newRow("one pair only") << QByteArray("[A]\nk=\"\"v\"\"\n") << "A" << "k" << "\"v\"";
        QTest::newRow("unmatched quote") << QByteArray("[A]\nk=\"v\n") << "A" << "k" << "\"v";
        QTest::newRow("empty value") << QByteArray("[A]\nk=\n") << "A" << "k" << "";
        QTest::newRow("missing key") << QByteArray("[A]\nk=v\n") << "A" << "x" << def;
        QTest::newRow("missing section") << QByteArray("[A]\nk=v\n") << "B" << "k" << def;
        // A key before the first header belongs to no section.
        QTest::newRow("key outside section") << QByteArray("k=v\n[A]\n") << "A" << "k" << def;
        QTest::newRow("crlf") << QByteArray("[A]\r\nk=v\r\nj=w\r\n") << "A" << "j" << "w";
        // A leading UTF-8 byte-order mark is skipped so the first header still matches.
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "A" << "k" << "v";
        QTest::newRow("comment") << QByteArray("[A]\n;k=v\nk=w\n") << "A" << "k" << "w";
        // A semicolon starts a comment even after leading blanks.
        QTest::newRow("comment only") << QByteArray("[A]\n ; k=v\n") << "A" << "k" << def;
        // Duplicates resolve to the first: the first k in any case, and only the first [A] in any
        // case, whose later repeat adds no keys.
        QTest::newRow("first key counts") << QByteArray("[A]\nk=1\nK=2\n") << "A" << "k" << "1";
        QTest::newRow("first section counts") << QByteArray("[A]\nk=1\n[a]\nk=2\nj=3\n") << "A" << "k" << "1";
        QTest::newRow("second section ignored") << QByteArray("[A]\nk=1\n[a]\nj=3\n") << "A" << "j" << def;
        QTest::newRow("line without equals") << QByteArray("[A]\nnothing here\nk=v\n") << "A" << "k" << "v";
        QTest::newRow("utf8") << QByteArray("[A]\nk=Caf\xC3\xA9\n") << "A" << "k" << QString::fromUtf8("Caf\xC3\xA9");
        // A lone byte that is not valid UTF-8 makes the line read as Latin-1, giving the same
        // character as the utf8 row.
        QTest::newRow("latin1 file") << QByteArray("[A]\nk=Caf\xE9\n") << "A" << "k" << QString::fromUtf8("Caf\xC3\xA9");
        QTest::newRow("no newline at end") << QByteArray("[A]\nk=v") << "A" << "k" << "v";
    }

    void readString()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        IniFile ini(Write(content));
        QCOMPARE(ini.ReadString(section, key, QStringLiteral("<def>")), expected);
    }

    // A 3000-character value comes back as its first 2047 characters.
    void valuesAreCutTo2047()
    {
        IniFile ini(Write("[A]\nk=" + QByteArray(3000, 'x') + "\n"));
        QCOMPARE(ini.ReadString("A", "k", QString()).size(), 2047);
    }

    void readBool_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        // Any integer, decimal or 0x hex, is false only when zero; text that is not wholly a
        // number, such as 1x, gives the default.
        QTest::newRow("0") << QByteArray("0") << true << false;
        QTest::newRow("1") << QByteArray("1") << false << true;
        QTest::newRow("2 is true") << QByteArray("2") << false << true;
        QTest::newRow("negative") << QByteArray("-1") << false << true;
        QTest::newRow("hex zero") << QByteArray("0x0") << true << false;
        QTest::newRow("hex") << QByteArray("0x1F") << false << true;
        QTest::newRow("word takes default") << QByteArray("yes") << false << false;
        QTest::newRow("word takes default true") << QByteArray("no") << true << true;
        QTest::newRow("empty takes default") << QByteArray("") << true << true;
        QTest::newRow("trailing junk") << QByteArray("1x") << false << false;
    }

    void readBool()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        CThreadIni ini(Write("[Setting]\nNonWorking=" + value + "\n"));
        QCOMPARE(ini.ReadBool("Setting", "NonWorking", def), expected);
        // An absent key also gives the default.
        QCOMPARE(ini.ReadBool("Setting", "Absent", def), def);
    }

    void missingFileGivesDefaults()
    {
        // A file that does not exist gives every default rather than an error.
        CThreadIni ini(m_Dir.filePath("nothing.ini"));
        QCOMPARE(ini.ReadString("A", "k", "d"), QStringLiteral("d"));
        QCOMPARE(ini.ReadBool("A", "k", true), true);
    }

    void changeOnDiskIsSeen()
    {
        // Each read sees the file as it is now: a longer rewrite and then removal both show at the
        // next read.
        const QString path = Write("[A]\nk=first\n", "live.ini");
        CThreadIni ini(path);
        QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("first"));
        Write("[A]\nk=second, longer\n", "live.ini");
        QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("second, longer"));
        QFile::remove(path);
        QCOMPARE(ini.ReadString("A", "k", "gone"), QStringLiteral("gone"));
    }

    void lockSeriesAndSingleReadsShareTheObject()
    {
        CThreadIni ini(Write("[A]\nk=v\n"));
        {
            // TIniLock holds the object for a series of reads through File(); once it leaves
            // scope, single reads work again.
            TIniLock lock(ini);
            QCOMPARE(lock.File().ReadString("A", "k", ""), QStringLiteral("v"));
        }
        QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("v")); // the lock was released
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QByteArray binary(4096, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 131 + 7) & 0xFF);
        QByteArray filler;
        // About 10 MB of lines with no equals sign, longer than MaxFileBytes as the next rows
        // need.
        while (filler.size() < 10 * 1024 * 1024)
            filler += "key_without_value_and_a_long_line_of_filler_text_abcdefghijklmnopqrstuvwxyz\n";
        QTest::newRow("empty") << QByteArray() << "def";
        QTest::newRow("binary") << binary << "def";
        // Only the first MaxFileBytes are read.
        QTest::newRow("10 MB, key first") << "[A]\nk=found\n" + filler << "found";
        QTest::newRow("10 MB, key past the cap") << "[A]\n" + filler + "k=found\n" << "def";
        // "[A]\n" is 4 bytes, so k=found begins at MaxFileBytes - 12 and its 8-byte line ends 4
        // bytes before the cap.
        QTest::newRow("key just inside the cap")
            << "[A]\n" + filler.left(IniFile::MaxFileBytes - 16) + "k=found\n" + filler << "found";
        // An unclosed [B header and lines without equals give no key.
        QTest::newRow("no equals anywhere") << QByteArray("[A]\nfoo\nbar\n[B\nbaz\n") << "def";
        QTest::newRow("only brackets") << QByteArray("[\n]\n[]\n=\n==\n") << "def";
    }

    // Tiny sections once cost kilobytes each; the heap the parsed file holds
    // stays a small multiple of the file's size.
    void manySectionsStayCompact()
    {
        const QByteArray content = HostileFiles::IniOfSections(1024 * 1024);
        const QString path = Write(content, "sections.ini");
        // uordblks is glibc's count of heap bytes in allocated chunks; the difference after the
        // first read is what the parsed file keeps, and it must stay under eight times the file's
        // size.
        const size_t before = mallinfo2().uordblks;
        IniFile ini(path);
        QCOMPARE(ini.ReadString("Product", "ShortName", ""), QStringLiteral("Last"));
        const size_t held = mallinfo2().uordblks - before;
        QVERIFY2(held < 8 * size_t(content.size()), qPrintable(QString::number(held)));
        // Section lookup ignores case here too, for sections far into the file.
        QCOMPARE(ini.ReadString("s0", "K", ""), QStringLiteral("v"));
        QCOMPARE(ini.ReadString("S50000", "k", ""), QStringLiteral("v"));
        QVERIFY(ini.SectionExists("s1"));
        // SectionExists matches whole names, so s matches neither s0 nor s1.
        QVERIFY(!ini.SectionExists("s"));
    }

    void hostileFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        IniFile ini(Write(content, "hostile.ini"));
        QCOMPARE(ini.ReadString("A", "k", "def"), expected);
        // No file here sets NonWorking, so the default false must come back.
        QCOMPARE(ini.ReadBool("Setting", "NonWorking", false), false);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_IniFile.moc"

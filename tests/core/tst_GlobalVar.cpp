// The state record's settings: defaults without a file, label replacement,
// the SSID reset and the reader path.
#include "GlobalVar.h"
#include "ProgramPath.h"
#include <QTemporaryDir>
#include <QtTest>

class TestGlobalVar : public QObject {
    Q_OBJECT
    QTemporaryDir m_Dir;
    QString m_Program;

    // The settings file is wizard.ini beside wizard.exe; Truncate lets a shorter file fully
    // replace a longer one from an earlier test.
    void WriteIni(const QByteArray& content)
    {
        QFile f(m_Dir.filePath("wizard.ini"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
    }

private slots:
    // Runs before every test: one temporary directory serves them all, and removing its settings
    // file makes each test start from built-in defaults.
    void init()
    {
        m_Program = m_Dir.filePath("wizard.exe");
        // LoadSettings derives the settings file and ExePath from this program path rather than
        // from the real executable.
        SetProgramFilePathForTest(m_Program.toStdString());
        QFile::remove(m_Dir.filePath("wizard.ini"));
    }

    void defaultsWithoutSettingsFile()
    {
        TGlobalVar v;
        // With no settings file LoadSettings still succeeds; ExePath is the program's directory
        // with a trailing slash, AppTitle and MsgTitle are the program name without .exe, and
        // MutexName is ShortName plus _Mutex.
        QVERIFY(v.LoadSettings());
        QCOMPARE(v.ExePath, m_Dir.path() + "/");
        QCOMPARE(v.ShortName, QStringLiteral("KVA-410BRX"));
        QCOMPARE(v.MutexName, QStringLiteral("KVA-410BRX_Mutex"));
        QCOMPARE(v.AppTitle, QStringLiteral("wizard"));
        QCOMPARE(v.MsgTitle, QStringLiteral("wizard"));
        QCOMPARE(v.AcrobatReader, QString());
        QCOMPARE(v.AcrobatReaderTitle, QStringLiteral("Adobe Reader 7.0.5 - Setup"));
        QCOMPARE(v.Password, QStringLiteral("qemtu"));
        QCOMPARE(v.NonWorking, false);
        QCOMPARE(v.LicenseAccepted, false);
        QCOMPARE(v.WirelessModeText(9), QStringLiteral("2.4GHz 802.11 b/g/n mixed mode"));
        QCOMPARE(v.SecurityModeText(2), QStringLiteral("WPA-PSK"));
        // Security codes stop at 2, so code 3 gives an empty text.
        QCOMPARE(v.SecurityModeText(3), QString());
    }

    // Each label: its default without a settings file, the text of its own
    // key in [String] when there is one, and shown for its code.
    void labels_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("list"); // which code turns into it; 6: none, the field itself
        QTest::addColumn<int>("code");
        QTest::newRow("SecurityNone") << QStringLiteral("SecurityNone") << QStringLiteral("None") << 0 << 0;
        QTest::newRow("SecurityWEP") << QStringLiteral("SecurityWEP") << QStringLiteral("WEP") << 0 << 1;
        QTest::newRow("SecurityWPAPSK") << QStringLiteral("SecurityWPAPSK") << QStringLiteral("WPA-PSK") << 0 << 2;
        // SecurityWPA is returned for no code; list 6 makes the lambda read the field itself.
        QTest::newRow("SecurityWPA") << QStringLiteral("SecurityWPA") << QStringLiteral("WPA") << 6 << 0;
        QTest::newRow("AuthenOpen") << QStringLiteral("AuthenOpen") << QStringLiteral("Open") << 1 << 0;
        QTest::newRow("AuthenShared") << QStringLiteral("AuthenShared") << QStringLiteral("Shared") << 1 << 1;
        QTest::newRow("AuthenAuto") << QStringLiteral("AuthenAuto") << QStringLiteral("Auto") << 1 << 2;
        QTest::newRow("WEP64") << QStringLiteral("WEP64") << QStringLiteral("64 bit") << 2 << 0;
        QTest::newRow("WEP128") << QStringLiteral("WEP128") << QStringLiteral("128 bit") << 2 << 1;
        QTest::newRow("WPA_WPA") << QStringLiteral("WPA_WPA") << QStringLiteral("WPA Only") << 3 << 0;
        QTest::newRow("WPA_WPA2") << QStringLiteral("WPA_WPA2") << QStringLiteral("WPA2 Only") << 3 << 1;
        QTest::newRow("WPA_WPAAuto") << QStringLiteral("WPA_WPAAuto") << QStringLiteral("WPA or WPA2") << 3 << 2;
        QTest::newRow("CipherTKIP") << QStringLiteral("CipherTKIP") << QStringLiteral("TKIP") << 4 << 0;
        QTest::newRow("CipherAES") << QStringLiteral("CipherAES") << QStringLiteral("AES") << 4 << 1;
        QTest::newRow("CipherAuto") << QStringLiteral("CipherAuto") << QStringLiteral("TKIP and AES") << 4 << 2;
        // Wireless codes run 0 to 9 in the order of these rows; the key names keep their spelling
        // because they are the exact [String] keys read.
        QTest::newRow("WirlessMode_BG") << QStringLiteral("WirlessMode_BG") << QStringLiteral("2.4GHz 802.11 b/g mixed mode") << 5 << 0;
        QTest::newRow("WirlessMode_B") << QStringLiteral("WirlessMode_B") << QStringLiteral("2.4GHz 802.11 b only") << 5 << 1;
        QTest::newRow("WirlessMode_A") << QStringLiteral("WirlessMode_A") << QStringLiteral("2.4GHz 802.11 a only") << 5 << 2;
        QTest::newRow("WirlessMode_ABG") << QStringLiteral("WirlessMode_ABG") << QStringLiteral("2.4GHz 802.11 a/b/g mixed mode") << 5 << 3;
        QTest::newRow("WirlessMode_G") << QStringLiteral("WirlessMode_G") << QStringLiteral("2.4GHz 802.11 g only") << 5 << 4;
        QTest::newRow("WirlessMode_ABGN") << QStringLiteral("WirlessMode_ABGN") << QStringLiteral("2.4GHz 802.11 a/b/g/n mixed mode") << 5 << 5;
        QTest::newRow("WirlessMode_N") << QStringLiteral("WirlessMode_N") << QStringLiteral("2.4GHz 802.11 n only") << 5 << 6;
        QTest::newRow("WirlessMode_GN") << QStringLiteral("WirlessMode_GN") << QStringLiteral("2.4GHz 802.11 g/n mixed mode") << 5 << 7;
        QTest::newRow("WirlessMode_AN") << QStringLiteral("WirlessMode_AN") << QStringLiteral("2.4GHz 802.11 a/n mixed mode") << 5 << 8;
        QTest::newRow("WirlessMode_BGN") << QStringLiteral("WirlessMode_BGN") << QStringLiteral("2.4GHz 802.11 b/g/n mixed mode") << 5 << 9;
    }
    void labels()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, list);
        QFETCH(int, code);
        // Maps the row's list number to the accessor that turns its code into a label.
        const auto shown = [&](const TGlobalVar& v) {
            switch (list) {
            case 0: return v.SecurityModeText(code);
            case 1: return v.AuthModeText(code);
            case 2: return v.WepKeyLenText(code);
            case 3: return v.WpaModeText(code);
            case 4: return v.WpaCipherText(code);
            case 5: return v.WirelessModeText(code);
            default: return v.SecurityWPA;
            }
        };
        // init removed the settings file, so this object must show the built-in default.
        TGlobalVar plain;
        plain.LoadSettings();
        QCOMPARE(shown(plain), text);
        // Only this row's key is written, so a match proves that exact key feeds this label.
        WriteIni("[String]\n" + key.toLatin1() + "=Replaced\n");
        TGlobalVar replaced;
        replaced.LoadSettings();
        QCOMPARE(shown(replaced), QStringLiteral("Replaced"));
    }

    void settingsAreRead()
    {
        // One file sets several sections at once; every label not named here must keep its
        // default.
        WriteIni("[Product]\nShortName=Other\nAppTitle=My Wizard\nAcrobatReader=tools/reader.bin\n"
                 "[Setting]\nNonWorking=2\n"
                 "[String]\nSecurityWEP=Wired Equivalent\nAuthenOpen=\nWirlessMode_N=n only\n");
        TGlobalVar v;
        v.LoadSettings();
        // MutexName follows the ShortName read from the file, so Other gives Other_Mutex.
        QCOMPARE(v.MutexName, QStringLiteral("Other_Mutex"));
        QCOMPARE(v.AppTitle, QStringLiteral("My Wizard"));
        QCOMPARE(v.MsgTitle, QStringLiteral("My Wizard")); // defaults to the title
        // A relative reader path is resolved against ExePath.
        QCOMPARE(v.AcrobatReader, m_Dir.path() + "/tools/reader.bin");
        // NonWorking=2 reads as true because any non-zero integer does.
        QVERIFY(v.NonWorking);
        QCOMPARE(v.SecurityWEP, QStringLiteral("Wired Equivalent"));
        QCOMPARE(v.AuthenOpen, QString()); // present but empty replaces the default
        QCOMPARE(v.AuthModeText(0), QString());
        QCOMPARE(v.WirelessModeText(6), QStringLiteral("n only"));
        QCOMPARE(v.SecurityNone, QStringLiteral("None"));
    }

    void resetWlConfig_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("ssid");
        // Without a setting the SSID is wireless; a 40-byte SSID is cut to its first 32 bytes.
        QTest::newRow("default") << QByteArray() << "wireless";
        QTest::newRow("set") << QByteArray("[Setting]\nSSID=Home\n") << "Home";
        QTest::newRow("cut to 32") << QByteArray("[Setting]\nSSID=" + QByteArray(40, 'S') + "\n") << QString(32, u'S');
        // Never half a character in the field.
        QTest::newRow("utf8 boundary")
            << QByteArray("[Setting]\nSSID=" + QByteArray(31, 'a') + "\xC3\xA9\n") << QString(31, u'a');
    }

    void resetWlConfig()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, ssid);
        WriteIni(ini);
        TGlobalVar v;
        v.LoadSettings();
        WlConfig wl;
        // Non-default values set beforehand make each reset visible; WL_MODE alone must survive.
        wl.WL_MODE = 7;
        wl.WL_SECURITY_MODE = 2;
        wl.WL_WPA_PSK[0] = 'k';
        v.ResetWlConfig(wl);
        QCOMPARE(QString::fromUtf8(wl.WL_SSID), ssid);
        QCOMPARE(wl.WL_MODE, 7); // kept
        // By the label table above these values read as None, Auto, WPA or WPA2, and TKIP and AES.
        QCOMPARE(wl.WL_SECURITY_MODE, 0);
        QCOMPARE(wl.WL_AUTH_MODE, 2);
        QCOMPARE(wl.WL_WEPKEY_INDEX, 1);
        QCOMPARE(wl.WL_WPA_MODE, 2);
        QCOMPARE(wl.WL_WPA_CIPHER, 2);
        QCOMPARE(wl.WL_WPA_PSK[0], '\0');
        IpConfig ip;
        ip.IP_MODE = 0;
        ip.LAN_IP = 5;
        // ResetIpConfig likewise sets IP_MODE to 1 and zeroes LAN_IP.
        v.ResetIpConfig(ip);
        QCOMPARE(ip.IP_MODE, 1);
        QCOMPARE(ip.LAN_IP, 0u);
    }

    void hostileSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A 64 KiB block of a fixed non-text byte pattern.
        QByteArray binary(65536, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 37 + 11) & 0xFF);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("binary") << binary;
        // Lines naming keys without an equals sign must not set those keys.
        QTest::newRow("no equals") << QByteArray("[Product]\nShortName\nAppTitle\n");
        // 10 MB of one byte with no newline must be read without failing.
        QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, 'x');
    }

    void hostileSettingsFile()
    {
        QFETCH(QByteArray, content);
        WriteIni(content);
        TGlobalVar v;
        // None of these files may make LoadSettings fail or replace a default.
        QVERIFY(v.LoadSettings());
        QCOMPARE(v.ShortName, QStringLiteral("KVA-410BRX"));
        QCOMPARE(v.AppTitle, QStringLiteral("wizard"));
        QCOMPARE(v.SecurityNone, QStringLiteral("None"));
    }
};

QTEST_GUILESS_MAIN(TestGlobalVar)
#include "tst_GlobalVar.moc"

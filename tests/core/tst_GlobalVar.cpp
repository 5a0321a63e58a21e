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

    void WriteIni(const QByteArray& content)
    {
        QFile f(m_Dir.filePath("wizard.ini"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
    }

private slots:
    void init()
    {
        m_Program = m_Dir.filePath("wizard.exe");
        SetProgramFilePathForTest(m_Program.toStdString());
        QFile::remove(m_Dir.filePath("wizard.ini"));
    }

    void defaultsWithoutSettingsFile()
    {
        TGlobalVar v;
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
        for (const auto& row : TGlobalVar::LabelTable)
            QCOMPARE(v.*row.Field, QString::fromLatin1(row.Default));
        QCOMPARE(v.WirelessModeText(9), QStringLiteral("2.4GHz 802.11 b/g/n mixed mode"));
        QCOMPARE(v.SecurityModeText(2), QStringLiteral("WPA-PSK"));
        QCOMPARE(v.SecurityModeText(3), QString());
    }

    void settingsAreRead()
    {
        WriteIni("[Product]\nShortName=Other\nAppTitle=My Wizard\nAcrobatReader=tools/reader.bin\n"
                 "[Setting]\nNonWorking=2\n"
                 "[String]\nSecurityWEP=Wired Equivalent\nAuthenOpen=\nWirlessMode_N=n only\n");
        TGlobalVar v;
        v.LoadSettings();
        QCOMPARE(v.MutexName, QStringLiteral("Other_Mutex"));
        QCOMPARE(v.AppTitle, QStringLiteral("My Wizard"));
        QCOMPARE(v.MsgTitle, QStringLiteral("My Wizard")); // defaults to the title
        QCOMPARE(v.AcrobatReader, m_Dir.path() + "/tools/reader.bin");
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
        wl.WL_MODE = 7;
        wl.WL_SECURITY_MODE = 2;
        wl.WL_WPA_PSK[0] = 'k';
        v.ResetWlConfig(wl);
        QCOMPARE(QString::fromUtf8(wl.WL_SSID), ssid);
        QCOMPARE(wl.WL_MODE, 7); // kept
        QCOMPARE(wl.WL_SECURITY_MODE, 0);
        QCOMPARE(wl.WL_AUTH_MODE, 2);
        QCOMPARE(wl.WL_WEPKEY_INDEX, 1);
        QCOMPARE(wl.WL_WPA_MODE, 2);
        QCOMPARE(wl.WL_WPA_CIPHER, 2);
        QCOMPARE(wl.WL_WPA_PSK[0], '\0');
        IpConfig ip;
        ip.IP_MODE = 0;
        ip.LAN_IP = 5;
        v.ResetIpConfig(ip);
        QCOMPARE(ip.IP_MODE, 1);
        QCOMPARE(ip.LAN_IP, 0u);
    }

    void hostileSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray binary(65536, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 37 + 11) & 0xFF);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("binary") << binary;
        QTest::newRow("no equals") << QByteArray("[Product]\nShortName\nAppTitle\n");
        QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, 'x');
    }

    void hostileSettingsFile()
    {
        QFETCH(QByteArray, content);
        WriteIni(content);
        TGlobalVar v;
        QVERIFY(v.LoadSettings());
        QCOMPARE(v.ShortName, QStringLiteral("KVA-410BRX"));
        QCOMPARE(v.AppTitle, QStringLiteral("wizard"));
        QCOMPARE(v.SecurityNone, QStringLiteral("None"));
    }
};

QTEST_GUILESS_MAIN(TestGlobalVar)
#include "tst_GlobalVar.moc"

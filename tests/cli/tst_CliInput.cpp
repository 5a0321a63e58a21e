// What kva-setup-cli refuses before it sends anything, and how it reads its
// secrets: the pages' own rules and messages, applied to command-line text.
#include "CliInput.h"
#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs each slot below once per row that the matching *_data slot adds, fetching that
// row's columns by name.
class TestCliInput : public QObject {
    Q_OBJECT
private slots:
    void ip_data();
    void ip();
    void wireless_data();
    void wireless();
    void pin_data();
    void pin();
    void secret_data();
    void secret();
    void secretFile();
    void password();
};

void TestCliInput::ip_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sent"); // the address after the last-number rule
    const QString badIp = QStringLiteral("The IP Address entered is invalid.");
    const QString badMask = QStringLiteral("The Subnet Mask entered is invalid.");
    const QString badGw = QStringLiteral("The Default Gateway entered is invalid.");
    QTest::newRow("valid") << "192.168.1.20" << "255.255.255.0" << "192.168.1.1" << "" << "192.168.1.20";
    QTest::newRow("no gateway") << "192.168.1.20" << "255.255.255.0" << "" << "" << "192.168.1.20";
    QTest::newRow("255 becomes 254") << "192.168.1.255" << "255.255.255.0" << "" << "" << "192.168.1.254";
    QTest::newRow("10.255.255.255") << "10.255.255.255" << "255.0.0.0" << "" << "" << "10.255.255.254";
    // Zero-padded parts are accepted, and the address is sent exactly as typed rather than
    // rewritten to 192.168.1.20.
    QTest::newRow("leading zeros stay as typed") << "192.168.001.020" << "255.255.255.0" << "" << ""
                                                 << "192.168.001.020";
    // A refused row expects the sent address unchanged, so the 255 rewrite only happens to
    // addresses that pass.
    QTest::newRow("loopback") << "127.0.0.1" << "255.0.0.0" << "" << badIp << "127.0.0.1";
    QTest::newRow("not an address") << "router" << "255.0.0.0" << "" << badIp << "router";
    QTest::newRow("above 255") << "10.0.0.256" << "255.0.0.0" << "" << badIp << "10.0.0.256";
    QTest::newRow("three parts") << "10.0.0" << "255.0.0.0" << "" << badIp << "10.0.0";
    QTest::newRow("empty part") << "10..0.1" << "255.0.0.0" << "" << badIp << "10..0.1";
    QTest::newRow("mask not contiguous") << "192.168.1.20" << "255.255.0.255" << "" << badMask << "192.168.1.20";
    QTest::newRow("mask text") << "192.168.1.20" << "/24" << "" << badMask << "192.168.1.20";
    QTest::newRow("network address") << "10.0.0.0" << "255.0.0.0" << "" << badIp << "10.0.0.0";
    // These two rows match the local-address list that ip() passes to IpRefusal, so they collide
    // with this PC.
    QTest::newRow("this PC") << "169.254.1.1" << "255.255.0.0" << "" << "The IP Address is the same as local host IP."
                             << "169.254.1.1";
    QTest::newRow("the PC's second adapter") << "169.254.2.1" << "255.255.0.0" << ""
                                             << "The IP Address is the same as local host IP." << "169.254.2.1";
    QTest::newRow("gateway elsewhere") << "192.168.1.20" << "255.255.255.0" << "192.168.2.1" << badGw
                                       << "192.168.1.20";
    QTest::newRow("gateway text") << "192.168.1.20" << "255.255.255.0" << "gw" << badGw << "192.168.1.20";
}

void TestCliInput::ip()
{
    QFETCH(QString, address);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    TIpArgs ip{false, address, mask, gateway};
    // IpRefusal returns an empty string to accept the input, or the refusal text otherwise. It
    // takes this PC's addresses as its second argument.
    QTEST(IpRefusal(ip, {QStringLiteral("169.254.1.1"), QStringLiteral("169.254.2.1")}), "message");
    // The address is read back after IpRefusal, so IpRefusal applies the last-number rule to the
    // arguments it is given.
    QTEST(ip.Address, "sent");
}

void TestCliInput::wireless_data()
{
    QTest::addColumn<QString>("ssid");
    // The rows use 0 for no security, 1 for WEP and 2 for WPA passphrases.
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    const QString wep = QStringLiteral("You have entered an incorrect WEP key. Please try again.");
    const QString psk = QStringLiteral("Passphrase should be between 8 to 63 charachers in ASCII format.");
    QTest::newRow("open") << "Lab" << 0 << "" << "";
    QTest::newRow("open with key") << "Lab" << 0 << "12345" << "Security none takes no key.";
    QTest::newRow("no ssid") << "" << 0 << "" << "No SSID";
    QTest::newRow("ssid 33 bytes") << QString(33, QLatin1Char('s')) << 0 << "" << "The SSID is longer than 32 bytes.";
    // WEP takes 5 or 13 characters of any kind, or 10 or 26 hex digits. Any other length, or
    // non-hex text at a hex length, gets the WEP message.
    QTest::newRow("wep 5") << "Lab" << 1 << "ab#!z" << "";
    QTest::newRow("wep 13") << "Lab" << 1 << "thirteen-char" << "";
    QTest::newRow("wep 10 hex") << "Lab" << 1 << "0123456789" << "";
    QTest::newRow("wep 26 hex") << "Lab" << 1 << "0123456789abcdef0123456789" << "";
    QTest::newRow("wep 7") << "Lab" << 1 << "1234567" << wep;
    QTest::newRow("wep 10 not hex") << "Lab" << 1 << "012345678x" << wep;
    QTest::newRow("wep empty") << "Lab" << 1 << "" << wep;
    QTest::newRow("wpa 8") << "Lab" << 2 << "12345678" << "";
    QTest::newRow("wpa 7") << "Lab" << 2 << "1234567" << psk;
    // A 64-character WPA key is taken as a raw hex key, so it is refused if any character is not a
    // hex digit.
    QTest::newRow("wpa 64 not hex") << "Lab" << 2 << QString(64, QLatin1Char('x'))
                                    << "Passphrase should be 64 hex digits.";
    // This key is 13 characters, inside 8 to 63, but it is refused because it is not ASCII.
    QTest::newRow("wpa not ascii") << "Lab" << 2 << QString::fromUtf8("grüße-an-alle") << psk;
}

void TestCliInput::wireless()
{
    QFETCH(QString, ssid);
    QFETCH(int, security);
    QFETCH(QString, key);
    // Only the SSID is set; the security mode and key go to WirelessRefusal as separate arguments.
    TWirelessArgs wl;
    wl.Ssid = ssid;
    const QString message = WirelessRefusal(wl, security, key);
    QTEST(message, "message");
    // The check is skipped for an empty key, since every string contains the empty string.
    if (!key.isEmpty())
        QVERIFY(!message.contains(key)); // a refusal never repeats the key
}

void TestCliInput::pin_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("valid");
    // 12345670 passes and 12345671 fails, although they differ only in the last digit, so the last
    // digit is checked against the other seven.
    QTest::newRow("valid") << "12345670" << true;
    QTest::newRow("leading zeros") << "00000000" << true;
    QTest::newRow("check digit") << "12345671" << false;
    QTest::newRow("four digits") << "1234" << false;
    QTest::newRow("four digits, checksum right") << "1236" << false; // the device is sent eight
    QTest::newRow("empty") << "" << false;
}

void TestCliInput::pin()
{
    QFETCH(QString, pin);
    QFETCH(bool, valid);
    // A valid PIN yields a null string, and every refused PIN yields the same fixed text.
    QCOMPARE(PinRefusal(pin), valid ? QString() : QStringLiteral("Invaild PIN Code"));
}

void TestCliInput::secret_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    // ReadSecret keeps only the first line, without its newline or CRLF. Inner and edge blanks are
    // kept, and the bytes are decoded as UTF-8.
    QTest::newRow("line") << QByteArray("secret\n") << "secret" << true;
    QTest::newRow("no newline") << QByteArray("secret") << "secret" << true;
    QTest::newRow("crlf") << QByteArray("secret\r\n") << "secret" << true;
    QTest::newRow("first line only") << QByteArray("secret\nsecond\n") << "secret" << true;
    QTest::newRow("blanks kept") << QByteArray(" s e \n") << " s e " << true;
    // Empty input is a successful read of an empty secret, not an error.
    QTest::newRow("empty") << QByteArray() << "" << true;
    QTest::newRow("utf-8") << QByteArray("gr\xc3\xbc\xc3\x9f" "e\n") << QString::fromUtf8("grüße") << true;
    // 4096 bytes is the largest secret accepted; one byte more gives an error and empty text.
    QTest::newRow("4096 bytes") << QByteArray(4096, 'k') << QString(4096, QLatin1Char('k')) << true;
    QTest::newRow("too long") << QByteArray(4097, 'k') << "" << false;
}

void TestCliInput::secret()
{
    QFETCH(QByteArray, bytes);
    // QBuffer reads the fetched array in place, so bytes must outlive the buffer. It is opened
    // read-only before ReadSecret reads it.
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const TSecret secret = ReadSecret(buffer, QStringLiteral("the key file"));
    QTEST(secret.Text, "text");
    QFETCH(bool, read);
    QCOMPARE(secret.Error.isEmpty(), read);
    if (!read)
        QVERIFY(!secret.Error.contains(QLatin1String("kkkk")));
}

void TestCliInput::secretFile()
{
    // The temporary directory and its files are removed when dir goes out of scope at the end of
    // the slot.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("key")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Wpa2Secret!\n");
    file.close();
    QCOMPARE(ReadSecretFile(file.fileName()).Text, QStringLiteral("Wpa2Secret!"));
    // A file that does not exist gives empty text and an error beginning with "cannot read ".
    const TSecret missing = ReadSecretFile(dir.filePath(QStringLiteral("none")));
    QVERIFY(missing.Text.isEmpty());
    QVERIFY(missing.Error.startsWith(QStringLiteral("cannot read ")));
}

void TestCliInput::password()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("pw")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("from-file\n");
    file.close();
    // The variable is cleared first so that a value set in the caller's environment cannot change
    // the default case.
    qunsetenv("KVA_PASSWORD");
    QCOMPARE(DevicePassword(QString()).Text, QStringLiteral("qemtu")); // the factory password
    qputenv("KVA_PASSWORD", "from-env");
    QCOMPARE(DevicePassword(QString()).Text, QStringLiteral("from-env"));
    // With a file named and KVA_PASSWORD set, the file's first line wins over the environment.
    QCOMPARE(DevicePassword(file.fileName()).Text, QStringLiteral("from-file")); // the option wins
    qputenv("KVA_PASSWORD", "");
    QCOMPARE(DevicePassword(QString()).Text, QString()); // set but empty is a password too
    // Clearing the variable again keeps this process-wide change from reaching slots that run
    // later.
    qunsetenv("KVA_PASSWORD");
}

// Creates a QCoreApplication only, so the test needs no display; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestCliInput)
#include "tst_CliInput.moc"

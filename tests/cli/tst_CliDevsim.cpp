// kva-setup-cli end to end, as a script runs it: the built program as a
// subprocess, with no display, against kva-devsim inside the private test
// network. Each case checks the exit status, standard output and error, and
// what the device holds and was sent afterwards (its state file and request
// log). A second kva-devsim may answer from another subnet.
#include "CliRun.h"
#include "PrivateNetwork.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// MAC of the first simulated device, the one StartDevice launches without --mac.
const QString MacA = QStringLiteral("02:4B:56:41:10:01");
// With --devices 2 the second device answers with this MAC, as allDevices' expected output shows.
const QString MacB = QStringLiteral("02:4B:56:41:10:02");
// Passed with --mac to the second kva-devsim started by StartOther.
const QString MacOther = QStringLiteral("02:4B:56:77:00:01"); // on the other subnet

// MultilineOption makes ^ and $ anchor at each line, so a pattern such as "^Mode: +ap$" matches
// one line of a multi-line output.
bool Matches(const QString& text, const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

// Same splitting as Words in tst_CliArgs: single spaces, empty parts dropped.
QStringList Split(const char* words) { return QString::fromUtf8(words).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// "kind=set-wl" must be in the request log, "!kind=set-wl" must not, and
// "2*kind=set-mode" exactly twice.
void CheckRequests(const QStringList& log, const QStringList& expected)
{
    // The pattern is copied so its prefix can be stripped. "!" is checked first, and a pattern
    // starting with "!" cannot match the count prefix. For "2*kind=set-mode", count becomes 2 and
    // the regex becomes "kind=set-mode".
    for (QString pattern : expected) {
        const bool absent = pattern.startsWith(QLatin1Char('!'));
        int count = -1;
        const QRegularExpressionMatch counted = QRegularExpression(QStringLiteral("^(\\d+)\\*")).match(pattern);
        if (absent) {
            pattern = pattern.mid(1);
        } else if (counted.hasMatch()) {
            count = counted.captured(1).toInt();
            pattern = pattern.mid(counted.capturedLength());
        }
        // filter keeps each log line the unanchored regex matches anywhere, so found counts lines,
        // not occurrences. One line holding the pattern twice counts once.
        const qsizetype found = log.filter(QRegularExpression(pattern)).size();
        if (absent)
            QVERIFY2(found == 0, qPrintable(pattern + QStringLiteral(" was sent:\n") + log.join(QLatin1Char('\n'))));
        else if (count >= 0)
            QVERIFY2(found == count, qPrintable(QStringLiteral("%1 sent %2 times:\n").arg(pattern).arg(found) +
                                               log.join(QLatin1Char('\n'))));
        else
            QVERIFY2(found > 0, qPrintable(pattern + QStringLiteral(" not sent:\n") + log.join(QLatin1Char('\n'))));
    }
}
}

// Each case starts one or two kva-devsim processes, runs the built CLI through RunCli, then reads
// what the devices hold (State) and were sent (LogLines).
class TestCliDevsim : public QObject {
    Q_OBJECT
private slots:
    // Skips the whole class outside the private network, so no protocol traffic reaches a real
    // one. It takes the first space-separated word of KVA_NETNS_EXTRA_NETS as the second subnet,
    // and fails if there is none.
    void initTestCase();
    // Runs after every row, so each row starts with fresh devices and its state and log don't
    // carry into the next.
    void cleanup();

    void discover_data();
    void discover();
    void command_data();
    void command();
    void badInputSendsNothing_data();
    void badInputSendsNothing();
    void keysNeverEchoed_data();
    void keysNeverEchoed();
    void nameShared();
    void allDevices();
    void applyCopiesTheSettingsOfShow();

private:
    // Replaces any running device with a new process whose state file comes before the row's
    // arguments. It returns false after a warning so the caller's QVERIFY fails with the reason in
    // the output.
    bool StartDevice(const QStringList& args);
    bool StartOther(const QStringList& args);
    // Launched by StartDevice on the PC's own subnet.
    std::unique_ptr<CDevsimProcess> m_Device; // beside the PC
    // Launched by StartOther on m_OtherNet; it stays null in cases that don't need it.
    std::unique_ptr<CDevsimProcess> m_Other;  // on another subnet
    // Set once in initTestCase and passed to Start so the second device runs on the other subnet.
    QString m_OtherNet;
};

void TestCliDevsim::initTestCase()
{
    QString why;
    if (!InsidePrivateNetwork(&why))
        QSKIP(qPrintable("refusing to open the protocol's sockets: " + why));
    m_OtherNet = qEnvironmentVariable("KVA_NETNS_EXTRA_NETS").section(QLatin1Char(' '), 0, 0);
    QVERIFY(!m_OtherNet.isEmpty());
}

void TestCliDevsim::cleanup()
{
    m_Device.reset();
    m_Other.reset();
}

bool TestCliDevsim::StartDevice(const QStringList& args)
{
    m_Device = std::make_unique<CDevsimProcess>();
    QString error;
    // The state file option goes first, so a row's own arguments come after it.
    const bool started = m_Device->Start(QStringList{"--state-file", m_Device->StatePath()} + args, &error);
    if (!started)
        qWarning("%s", qPrintable(error));
    return started;
}

bool TestCliDevsim::StartOther(const QStringList& args)
{
    m_Other = std::make_unique<CDevsimProcess>();
    QString error;
    // Unlike StartDevice, this also gives a fixed MAC and the other network as Start's third
    // argument.
    const bool started =
        m_Other->Start(QStringList{"--state-file", m_Other->StatePath(), "--mac", MacOther} + args, &error, m_OtherNet);
    if (!started)
        qWarning("%s", qPrintable(error));
    return started;
}

// The expected table is compared exactly. Columns are as wide as their longest entry plus two
// spaces: a 17-character MAC gives a 19-wide MAC column, "KVA-410BRX" a 12-wide NAME column. With
// no rows the header words sit just two spaces apart.
void TestCliDevsim::discover_data()
{
    QTest::addColumn<QStringList>("devsim");
    QTest::addColumn<bool>("other"); // a second device on another subnet
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    const QString header = QStringLiteral("MAC                NAME        ADDRESS      ADAPTER\n");
    QTest::newRow("one") << QStringList() << false << Split("discover")
                         << header + "02:4B:56:41:10:01  KVA-410BRX  169.254.1.2  veth0 (169.254.1.1)\n";
    // --no-reply discover keeps the device silent to discovery, and --wait 1 shortens the time the
    // CLI listens.
    QTest::newRow("none answers") << Split("--no-reply discover") << false << Split("discover --wait 1")
                                  << "MAC  NAME  ADDRESS  ADAPTER\n";
    // No answer in JSON is an empty array spread over two lines, not "[]".
    QTest::newRow("none answers json") << Split("--no-reply discover") << false << Split("discover --json")
                                       << "[\n]\n";
    // Only the other-subnet device answers. The row still names veth0 and its address as the
    // adapter, with the device's own address 169.254.9.2.
    QTest::newRow("another subnet") << Split("--no-reply discover") << true << Split("discover")
                                    << header + "02:4B:56:77:00:01  KVA-410BRX  169.254.9.2  veth0 (169.254.1.1)\n";
}

// Discovery exits 0 with nothing on standard error even when no device answers.
void TestCliDevsim::discover()
{
    QFETCH(QStringList, devsim);
    QFETCH(bool, other);
    QFETCH(QStringList, args);
    QVERIFY(StartDevice(devsim));
    if (other)
        QVERIFY(StartOther({}));
    const TCliResult run = RunCli(args);
    QCOMPARE(run.Exit, 0);
    QTEST(run.Out, "out");
    QCOMPARE(run.Err, QString());
}

// "out" and "err" are regexes checked with Matches, and an out pattern starting with "!" must not
// match. "state" items compare name=value with what the device holds. "requests" uses
// CheckRequests' syntax, except that a pattern containing "(" is matched against the whole log
// joined into one text.
void TestCliDevsim::command_data()
{
    QTest::addColumn<QStringList>("devsim");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QStringList>("out"); // patterns, one line each; none: nothing on standard output
    QTest::addColumn<QString>("err");     // a pattern; empty: nothing on standard error
    QTest::addColumn<QStringList>("state"); // name=value the device holds afterwards
    QTest::addColumn<QStringList>("requests");
    // A changed device prints MAC, name and "done" on one line; a request equal to what the device
    // holds prints "unchanged, nothing sent".
    const QString done = QStringLiteral("^02:4B:56:41:10:01  KVA-410BRX  done$");
    const QString unchanged = QStringLiteral("^02:4B:56:41:10:01  KVA-410BRX  unchanged, nothing sent$");
    const QStringList none;
    const QByteArray noInput;

    // reading
    QTest::newRow("discover json") << none << Split("discover --json") << noInput << none << 0
                                   << QStringList{"^    {$", "\"mac\": \"02:4B:56:41:10:01\"", "\"name\": \"KVA-410BRX\"",
                                                  "\"address\": \"169.254.1.2\"", "\"adapter\": \"veth0\"",
                                                  "\"adapter_address\": \"169.254.1.1\""}
                                   << "" << none << QStringList{"op=0 DISCOVER", "!LOGIN"};
    // A read logs in, fetches the configuration and logs out, with no SET_CONFIG. The expected
    // values are what kva-devsim holds when started with no options.
    QTest::newRow("show") << none << Split("show 02:4B:56:41:10:01") << noInput << none << 0
                          << QStringList{"^Name: +KVA-410BRX$", "^MAC: +02:4B:56:41:10:01$", "^Mode: +ap$",
                                         "^IP address: +192.168.1.254 \\(dhcp\\)$", "^Subnet mask: +255.255.255.0$",
                                         "^Gateway: +192.168.1.1$", "^SSID: +KVA-410BRX$", "^Channel: +auto$",
                                         "^Security: +none$"}
                          << "" << none << QStringList{"kind=login", "kind=get-config", "kind=logout", "!SET_CONFIG"};
    // A WPA device shows as wpa-psk/wpa2/aes. "key" is null, and the WPS PIN is left out without
    // --show-keys.
    QTest::newRow("show by name, json") << Split("--security wpa --wpa-mode 1 --wpa-cipher 1 --wpa-psk Secret-99")
                                        << Split("show KVA-410BRX --json") << noInput << none << 0
                                        << QStringList{"\"mac\": \"02:4B:56:41:10:01\"", "\"mode\": \"ap\"",
                                                       "\"security\": \"wpa-psk\"", "\"wpa\": \"wpa2\"",
                                                       "\"cipher\": \"aes\"", "\"key\": null", "!wps_pin"}
                                        << "" << none << none;
    // With --show-keys the WPS PIN line appears; the rest of the output is not checked here.
    QTest::newRow("show --show-keys") << none << Split("show KVA-410BRX --show-keys") << noInput << none << 0
                                      << QStringList{"^WPS PIN: +12345670$"} << "" << none << none;
    // Each survey line shows a word for the security plus the device's own description in
    // parentheses.
    QTest::newRow("survey") << none << Split("survey KVA-410BRX") << noInput << none << 0
                            << QStringList{"^SSID +BSSID +CHANNEL +SIGNAL +SECURITY +WPS$",
                                           "^HomeNet +02:10:18:A0:00:01 +6 +86% +wpa-psk \\(WPA2-PSK AES\\) +yes$",
                                           "^CoffeeShop +02:10:18:A0:00:03 +11 +41% +none \\(OPEN Not Use\\) +no$"}
                            << "" << none << QStringList{"kind=survey"};
    QTest::newRow("survey json") << none << Split("survey KVA-410BRX --json") << noInput << none << 0
                                 << QStringList{"\"ssid\": \"Office-5F\"", "\"bssid\": \"02:10:18:A0:00:02\"",
                                                "\"channel\": 1,", "\"signal\": 64,", "\"security\": \"wpa-psk\"",
                                                "\"wps\": true"}
                                 << "" << none << none;

    // changes
    QTest::newRow("set-mode client") << none << Split("set-mode 02:4B:56:41:10:01 client") << noInput << none << 0
                                     << QStringList{done} << "" << QStringList{"mode=bridge"}
                                     << QStringList{"kind=set-mode", "kind=logout"};
    // Asking for the mode the device already has sends no set-mode at all.
    QTest::newRow("set-mode unchanged") << none << Split("set-mode KVA-410BRX ap") << noInput << none << 0
                                        << QStringList{unchanged} << "" << QStringList{"mode=ap"}
                                        << QStringList{"!kind=set-mode"};
    // The set-ip request line must end with exactly these fields, so an extra or reordered field
    // fails the row.
    QTest::newRow("set-ip static") << none << Split("set-ip KVA-410BRX static 192.168.1.20 255.255.255.0 192.168.1.1")
                                   << noInput << none << 0 << QStringList{done} << ""
                                   << QStringList{"ip-mode=static", "lan-ip=192.168.1.20", "netmask=255.255.255.0",
                                                  "gateway=192.168.1.1"}
                                   << QStringList{"kind=set-ip .* 30:01:00 31:04:C0A80114 32:04:FFFFFF00 33:04:C0A80101$"};
    QTest::newRow("set-ip final 255") << none << Split("set-ip KVA-410BRX static 10.255.255.255 255.0.0.0 10.0.0.1")
                                      << noInput << none << 0 << QStringList{done} << ""
                                      << QStringList{"lan-ip=10.255.255.254"} << none;
    // kva-devsim starts static here; dhcp ends as ip-mode=auto, with one field fewer in the
    // request than the static row.
    QTest::newRow("set-ip dhcp") << Split("--ip-mode static") << Split("set-ip KVA-410BRX dhcp") << noInput << none << 0
                                 << QStringList{done} << "" << QStringList{"ip-mode=auto"}
                                 << QStringList{"kind=set-ip .* 30:01:01$"};
    QTest::newRow("set-ip dhcp unchanged") << none << Split("set-ip KVA-410BRX dhcp") << noInput << none << 0
                                           << QStringList{unchanged} << "" << QStringList{"ip-mode=auto"}
                                           << QStringList{"!kind=set-ip"};
    // kva-devsim starts with channel 6 and wl-mode 6. After a set-wireless naming neither, the
    // device holds channel=0 and wl-mode=9, so settings not named on the command line are not kept
    // as they were.
    QTest::newRow("set-wireless open") << Split("--channel 6 --wl-mode 6")
                                       << Split("set-wireless KVA-410BRX --ssid Lab --security none") << noInput << none
                                       << 0 << QStringList{done} << ""
                                       << QStringList{"ssid=Lab", "security=none", "wl-mode=9", "channel=0"}
                                       << QStringList{"kind=set-wl .* 50:03:4C6162 53:01:00 54:01:09 60:01:00$"};
    // The key from standard input is stored without its trailing newline. With no --wep-auth the
    // device ends with auth-mode=2. The log pattern accepts any 52 hex digits, so it pins the
    // field's size but not its value.
    QTest::newRow("set-wireless wep") << none
                                      << Split("set-wireless KVA-410BRX --ssid Lab --security wep --key-stdin "
                                               "--wireless-mode bg")
                                      << QByteArray("0123456789abcdef0123456789\n") << none << 0 << QStringList{done}
                                      << ""
                                      << QStringList{"security=wep", "wep-key=0123456789abcdef0123456789",
                                                     "wep-key-length=1", "auth-mode=2", "wl-mode=0"}
                                      << QStringList{"kind=set-wl .* 61:01:02 63:1A:[0-9A-F]{52} 67:01:00$"};
    // With only --wpa wpa2, the device holds wpa-mode=1 and wpa-cipher=1, the same codes the "show
    // by name, json" row displays as wpa2 and aes. A passphrase with blanks reaches the device
    // whole.
    QTest::newRow("set-wireless wpa2") << none
                                       << Split("set-wireless KVA-410BRX --ssid Lab --security wpa-psk --key-stdin "
                                                "--wpa wpa2")
                                       << QByteArray("correct horse battery\n") << none << 0 << QStringList{done} << ""
                                       << QStringList{"security=wpa", "wpa-mode=1", "wpa-cipher=1",
                                                      "wpa-psk=correct horse battery"}
                                       << none;
    // On a device in bridge mode, set-wireless exits 1 with one error line and sends neither the
    // access-point nor the station setting, so the SSID keeps kva-devsim's default.
    QTest::newRow("set-wireless on a client") << Split("--mode bridge")
                                              << Split("set-wireless KVA-410BRX --ssid Lab --security none") << noInput
                                              << none << 1 << none << "AP Client mode" << QStringList{"ssid=KVA-410BRX"}
                                              << QStringList{"!kind=set-wl", "!kind=station-set"};
    // join without --security first sends a survey. The settings it stores (wpa, mode 1, cipher 1)
    // agree with HomeNet's WPA2-PSK AES line in the survey row.
    QTest::newRow("join as surveyed") << Split("--mode bridge") << Split("join KVA-410BRX --ssid HomeNet --key-stdin")
                                      << QByteArray("Passphrase1\n") << none << 0 << QStringList{done} << ""
                                      << QStringList{"station-ssid=HomeNet", "station-security=wpa",
                                                     "station-wpa-mode=1", "station-wpa-cipher=1",
                                                     "station-wpa-psk=Passphrase1"}
                                      << QStringList{"kind=survey", "kind=station-set .* 50:07:486F6D654E6574 59:01:01"};
    // An SSID the survey did not hear is accepted when --security says how to join it.
    QTest::newRow("join unheard with security") << Split("--mode bridge")
                                                << Split("join KVA-410BRX --ssid Elsewhere --security none") << noInput
                                                << none << 0 << QStringList{done} << ""
                                                << QStringList{"station-ssid=Elsewhere", "station-security=none"}
                                                << none;
    // Without --security, an unheard SSID gives exit 1. No station-set goes out and station-ssid
    // stays empty.
    QTest::newRow("join unheard") << Split("--mode bridge") << Split("join KVA-410BRX --ssid Elsewhere") << noInput
                                  << none << 1 << none << "Elsewhere is not among the access points"
                                  << QStringList{"station-ssid="} << QStringList{"!kind=station-set"};
    // join is refused on an access point before anything is sent, not even a survey.
    QTest::newRow("join on an access point") << none << Split("join KVA-410BRX --ssid HomeNet --key-stdin")
                                             << QByteArray("Passphrase1\n") << none << 1 << none << "access-point mode"
                                             << none << QStringList{"!kind=station-set", "!kind=survey"};

    // WPS
    QTest::newRow("wps pbc") << Split("--wps-delay 100") << Split("wps KVA-410BRX pbc") << noInput << none << 0
                             << QStringList{done} << "" << none
                             << QStringList{"kind=wps-pbc", "kind=wps-pbc(.|\\n)*kind=get-config"};
    QTest::newRow("wps pin, access point") << Split("--wps-delay 100") << Split("wps KVA-410BRX pin 01234565")
                                           << noInput << none << 0 << QStringList{done} << "" << none
                                           << QStringList{"kind=wps-pin .* 6C:08:3031323334353635$"};
    // A client given no PIN prints the device's PIN before "done". It reads the station
    // configuration first, and the wps-pin request ends with a field that differs from the
    // access-point row.
    QTest::newRow("wps pin, client") << Split("--mode bridge --station-ssid HomeNet --wps-delay 100")
                                     << Split("wps KVA-410BRX pin") << noInput << none << 0
                                     << QStringList{"^Device PIN: 24681353$", done} << ""
                                     << QStringList{"station-ssid=HomeNet"}
                                     << QStringList{"kind=station-get-config", "kind=wps-pin .* 6C:07:486F6D654E6574$"};
    // --ssid replaces the station SSID the device held, which is Office-5F afterwards.
    QTest::newRow("wps pin, client, --ssid") << Split("--mode bridge --wps-delay 100")
                                             << Split("wps KVA-410BRX pin --ssid Office-5F") << noInput << none << 0
                                             << QStringList{"^Device PIN: 24681353$", done} << ""
                                             << QStringList{"station-ssid=Office-5F"} << none;
    // A failed WPS exits 5, and the one error line names MAC and name.
    QTest::newRow("wps fails") << Split("--wps-delay 100 --wps-result fail") << Split("wps KVA-410BRX pbc") << noInput
                               << none << 5 << none << "^kva-setup-cli: 02:4B:56:41:10:01 \\(KVA-410BRX\\): WPS failed"
                               << none << none;
    // When the device never reports the end of WPS, the exit status is 4, the same as for other
    // silences.
    QTest::newRow("wps no end") << Split("--wps-result silent") << Split("wps KVA-410BRX pbc") << noInput << none << 4
                                << none << "did not answer" << none << none;
    // On an access point, "pin" without a number is refused by the device-side check with exit 1,
    // and no wps-pin is sent.
    QTest::newRow("wps pin missing") << none << Split("wps KVA-410BRX pin") << noInput << none << 1 << none
                                     << "^kva-setup-cli: 02:4B:56:41:10:01 \\(KVA-410BRX\\): Invaild PIN Code$" << none
                                     << QStringList{"!kind=wps-pin"};

    // password
    QTest::newRow("password from the environment") << Split("--password s3cret") << Split("show KVA-410BRX") << noInput
                                                   << QStringList{"KVA_PASSWORD=s3cret"} << 0
                                                   << QStringList{"^Name: +KVA-410BRX$"} << "" << none << none;
    // A wrong password exits 3, and the device keeps mode=ap with no set-mode sent.
    QTest::newRow("wrong password") << none << Split("set-mode KVA-410BRX client") << noInput
                                    << QStringList{"KVA_PASSWORD=wrong"} << 3 << none
                                    << "^kva-setup-cli: 02:4B:56:41:10:01 \\(KVA-410BRX\\): wrong password$"
                                    << QStringList{"mode=ap"} << QStringList{"!kind=set-mode"};
    // Without KVA_PASSWORD the CLI's own password does not match s3cret, giving the same exit 3 as
    // a wrong one.
    QTest::newRow("factory password refused") << Split("--password s3cret") << Split("show KVA-410BRX") << noInput
                                              << none << 3 << none << "wrong password$" << none << none;
    // A device that refuses the login is reported exactly like a wrong password.
    QTest::newRow("login refused") << Split("--refuse login") << Split("show KVA-410BRX") << noInput << none << 3
                                   << none << "wrong password$" << none << none;

    // a device that is not there, or silent, or refuses
    QTest::newRow("no such device") << none << Split("show 02:4B:56:41:10:99") << noInput << none << 2 << none
                                    << "^kva-setup-cli: no device 02:4B:56:41:10:99 answered$" << none
                                    << QStringList{"!LOGIN"};
    // An unknown name is reported the same way as an unknown MAC.
    QTest::newRow("no such name") << none << Split("set-mode Kitchen ap") << noInput << none << 2 << none
                                  << "^kva-setup-cli: no device Kitchen answered$" << none << QStringList{"!LOGIN"};
    // A silent login is sent once only, unlike the retried settings below, and gives exit 4.
    QTest::newRow("silent login") << Split("--no-reply login") << Split("show KVA-410BRX") << noInput << none << 4
                                  << none << "^kva-setup-cli: 02:4B:56:41:10:01 \\(KVA-410BRX\\): the device did not answer$"
                                  << none << QStringList{"1*kind=login"};
    // A silent setting is sent twice, each time after its own login, before exit 4.
    QTest::newRow("silent setting") << Split("--no-reply set-mode") << Split("set-mode KVA-410BRX client") << noInput
                                    << none << 4 << none << "did not answer$" << none
                                    << QStringList{"2*kind=set-mode", "2*kind=login"};
    // One lost set-ip is sent again after a logout and a new login, and the second attempt
    // succeeds.
    QTest::newRow("silent once, sent again") << Split("--no-reply-once set-ip") << Split("set-ip KVA-410BRX static "
                                                                                         "10.0.0.2 255.0.0.0 10.0.0.1")
                                             << noInput << none << 0 << QStringList{done} << ""
                                             << QStringList{"lan-ip=10.0.0.2"}
                                             << QStringList{"2*kind=set-ip", "kind=logout(.|\\n)*kind=login"};
    // When the device ends the session on set-mode, the CLI logs in again and repeats the setting,
    // with exit 0.
    QTest::newRow("session timed out") << Split("--end-session-on set-mode") << Split("set-mode KVA-410BRX client")
                                       << noInput << none << 0 << QStringList{done} << "" << QStringList{"mode=bridge"}
                                       << QStringList{"2*kind=set-mode", "2*kind=login"};
    // The change lands (mode=bridge), yet a silent read-back afterwards still exits 4.
    QTest::newRow("read-back silent") << Split("--no-reply-after-change get-config") << Split("set-mode KVA-410BRX client")
                                      << noInput << none << 4 << none << "did not answer$" << QStringList{"mode=bridge"}
                                      << none;
    // A refused change exits 5 and the SSID stays at kva-devsim's default.
    QTest::newRow("refused") << Split("--refuse set-wl") << Split("set-wireless KVA-410BRX --ssid Lab --security none")
                             << noInput << none << 5 << none
                             << "^kva-setup-cli: 02:4B:56:41:10:01 \\(KVA-410BRX\\): the device refused the change$"
                             << QStringList{"ssid=KVA-410BRX"} << none;
    QTest::newRow("survey silent") << Split("--no-reply survey") << Split("survey KVA-410BRX") << noInput << none << 4
                                   << none << "did not answer$" << none << none;
}

// Checks in this order: exit status, standard output, standard error, device state, then the
// request log. said repeats both outputs in every failure message.
void TestCliDevsim::command()
{
    QFETCH(QStringList, devsim);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, env);
    QFETCH(QStringList, out);
    QFETCH(QString, err);
    QFETCH(QStringList, state);
    QFETCH(QStringList, requests);
    QFETCH(int, exit);
    QVERIFY(StartDevice(devsim));
    const TCliResult run = RunCli(args, input, env);
    const QString said = QStringLiteral("stdout:\n%1stderr:\n%2").arg(run.Out, run.Err);
    QVERIFY2(run.Exit == exit, qPrintable(QStringLiteral("exit %1\n").arg(run.Exit) + said));
    // An empty "out" list means nothing at all on standard output.
    if (out.isEmpty())
        QVERIFY2(run.Out.isEmpty(), qPrintable(said));
    for (const QString& pattern : out) {
        const bool absent = pattern.startsWith(QLatin1Char('!'));
        // "!= absent" flips the result for "!" patterns: they pass only when the rest does not
        // match.
        QVERIFY2(Matches(run.Out, absent ? pattern.mid(1) : pattern) != absent, qPrintable(pattern + "\n" + said));
    }
    if (err.isEmpty()) {
        QVERIFY2(run.Err.isEmpty(), qPrintable(said));
    } else {
        QVERIFY2(Matches(run.Err, err), qPrintable(said));
        // An error is exactly one line, so one newline in all of standard error.
        QCOMPARE(run.Err.count(QLatin1Char('\n')), 1); // one line
    }
    const QMap<QString, QString> held = m_Device->State();
    for (const QString& item : state)
        QCOMPARE(item.section(QLatin1Char('='), 0, 0) + "=" + held.value(item.section(QLatin1Char('='), 0, 0)), item);
    // the last datagram (the logout) may still be on its way when the program has ended
    for (const QString& pattern : requests.filter(QRegularExpression(QStringLiteral("^[^!(0-9][^(]*$"))))
        m_Device->WaitForLogLine(pattern, 3000);
    // Before this, the waits covered only plain patterns: the filter skips those starting with
    // "!", "(" or a digit and those containing "(", since an absent, counted or cross-line pattern
    // cannot be waited for line by line.
    const QString log = m_Device->LogLines().join(QLatin1Char('\n'));
    // Patterns without "(" are checked line by line.
    CheckRequests(m_Device->LogLines(), requests.filter(QRegularExpression(QStringLiteral("^[^(]*$"))));
    // The remaining patterns, such as "kind=logout(.|\n)*kind=login", need to span lines, so they
    // run against the joined log.
    for (const QString& pattern : requests.filter(QStringLiteral("("))) // across lines
        QVERIFY2(Matches(log, pattern), qPrintable(pattern + "\n" + log));
}

// Each row must be refused with exit 1 before anything is sent. The expected error is compared
// exactly, including the "kva-setup-cli COMMAND:" prefix and the trailing newline.
void TestCliDevsim::badInputSendsNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("err");
    const QByteArray none;
    const QString ip = QStringLiteral("kva-setup-cli set-ip: The IP Address entered is invalid.\n");
    // Loopback, an octet above 255 and a network address all give the same message.
    QTest::newRow("loopback") << Split("set-ip KVA-410BRX static 127.0.0.1 255.0.0.0 127.0.0.2") << none << ip;
    QTest::newRow("not an address") << Split("set-ip KVA-410BRX static 10.0.0.300 255.0.0.0 10.0.0.1") << none << ip;
    QTest::newRow("network address") << Split("set-ip KVA-410BRX static 10.0.0.0 255.0.0.0 10.0.0.1") << none << ip;
    QTest::newRow("static to every device") << Split("set-ip --all static 10.0.0.2 255.0.0.0 10.0.0.1") << none
                                            << "kva-setup-cli set-ip: a static address cannot go to every device "
                                               "(see kva-setup-cli set-ip --help)\n";
    QTest::newRow("the PC's own") << Split("set-ip KVA-410BRX static 169.254.1.1 255.255.0.0 169.254.1.2") << none
                                  << "kva-setup-cli set-ip: The IP Address is the same as local host IP.\n";
    QTest::newRow("mask") << Split("set-ip KVA-410BRX static 10.0.0.2 255.0.255.0 10.0.0.1") << none
                          << "kva-setup-cli set-ip: The Subnet Mask entered is invalid.\n";
    QTest::newRow("gateway") << Split("set-ip KVA-410BRX static 10.0.0.2 255.0.0.0 11.0.0.1") << none
                             << "kva-setup-cli set-ip: The Default Gateway entered is invalid.\n";
    // 33 one-byte characters are one over the limit.
    QTest::newRow("ssid too long") << QStringList{"set-wireless", "KVA-410BRX", "--ssid", QString(33, QLatin1Char('s')),
                                                  "--security", "none"}
                                   << none << "kva-setup-cli set-wireless: The SSID is longer than 32 bytes.\n";
    QTest::newRow("ssid empty") << QStringList{"set-wireless", "KVA-410BRX", "--ssid", "", "--security", "none"} << none
                                << "kva-setup-cli set-wireless: No SSID\n";
    // A 7-character WEP key is refused from its length alone.
    QTest::newRow("wep key") << Split("set-wireless KVA-410BRX --ssid Lab --security wep --key-stdin")
                             << QByteArray("abcdefg\n")
                             << "kva-setup-cli set-wireless: You have entered an incorrect WEP key. Please try again.\n";
    // --all does not skip checking the key: it is refused before any device is searched for.
    QTest::newRow("passphrase short") << Split("join --all --ssid Lab --security wpa-psk --key-stdin")
                                      << QByteArray("short\n")
                                      << "kva-setup-cli join: Passphrase should be between 8 to 63 charachers in "
                                         "ASCII format.\n";
    // A 64-character passphrase must be hex; 64 'z's without a newline are refused.
    QTest::newRow("passphrase 64 not hex") << Split("set-wireless KVA-410BRX --ssid Lab --security wpa-psk --key-stdin")
                                           << QByteArray(64, 'z')
                                           << "kva-setup-cli set-wireless: Passphrase should be 64 hex digits.\n";
    QTest::newRow("key file missing") << Split("set-wireless KVA-410BRX --ssid Lab --security wep --key-file /nonexistent/k")
                                      << none
                                      << "kva-setup-cli set-wireless: cannot read /nonexistent/k: No such file or "
                                         "directory\n";
    QTest::newRow("pin check digit") << Split("wps KVA-410BRX pin 12345671") << none
                                     << "kva-setup-cli wps: Invaild PIN Code\n";
    QTest::newRow("password file missing") << Split("show KVA-410BRX --password-file /nonexistent/pw") << none
                                           << "kva-setup-cli show: cannot read /nonexistent/pw: No such file or "
                                              "directory\n";
    // "-" reads the settings from standard input. A parse error names the source and the byte
    // offset.
    QTest::newRow("settings not json") << Split("apply KVA-410BRX -") << QByteArray("mode=ap\n")
                                       << "kva-setup-cli apply: -: not a JSON document (illegal value at byte 1)\n";
    // A null key, as show --json prints it, cannot be applied for wpa-psk. The message says to
    // fill it in.
    QTest::newRow("settings key missing")
        << Split("apply KVA-410BRX -")
        << QByteArray(R"({"wireless": {"ssid": "Lab", "security": "wpa-psk", "key": null}})")
        << "kva-setup-cli apply: -: security wpa-psk needs its \"key\" in \"wireless\" (the device never reports it)\n";
    // The rule against one static address for --all also holds when it comes from a settings
    // document.
    QTest::newRow("settings static to every device")
        << Split("apply --all -")
        << QByteArray(R"({"ip": {"mode": "static", "address": "10.0.0.2", "mask": "255.0.0.0", "gateway": ""}})")
        << "kva-setup-cli apply: a static address cannot go to every device\n";
    // A multicast address is refused with the same message as set-ip.
    QTest::newRow("settings address") << Split("apply KVA-410BRX -")
                                      << QByteArray(R"({"ip": {"mode": "static", "address": "224.0.0.1",)"
                                                    R"( "mask": "255.255.255.0", "gateway": ""}})")
                                      << "kva-setup-cli apply: The IP Address entered is invalid.\n";
}

// Besides the exact error, nothing may reach the log within 300 ms. Any line matches ".", so
// WaitForLogLine returning true would mean a datagram, even a search, went out.
void TestCliDevsim::badInputSendsNothing()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QVERIFY(StartDevice({}));
    const TCliResult run = RunCli(args, input);
    QCOMPARE(run.Exit, 1);
    QCOMPARE(run.Out, QString());
    QTEST(run.Err, "err");
    // not even a search went out
    QVERIFY(!m_Device->WaitForLogLine(QStringLiteral("."), 300));
}

// fromFile chooses --key-file over --key-stdin. "held" names the state item the key must end up
// in; it is empty where the run fails and the device is not checked.
void TestCliDevsim::keysNeverEchoed_data()
{
    QTest::addColumn<QStringList>("devsim");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("held"); // the state item that holds the key afterwards, if any
    QTest::newRow("wpa by stdin") << QStringList() << Split("set-wireless KVA-410BRX --ssid Lab --security wpa-psk")
                                  << false << "Tr0ub4dor&3-xyzzy" << 0 << "wpa-psk";
    QTest::newRow("wep by file") << QStringList() << Split("set-wireless KVA-410BRX --ssid Lab --security wep") << true
                                 << "K3y!z" << 0 << "wep-key";
    QTest::newRow("join by file") << Split("--mode bridge") << Split("join KVA-410BRX --ssid HomeNet") << true
                                  << "Passw0rd-of-home" << 0 << "station-wpa-psk";
    // A 7-character WEP key is refused locally with exit 1, and the key must not appear in the
    // message.
    QTest::newRow("refused key") << QStringList() << Split("set-wireless KVA-410BRX --ssid Lab --security wep") << false
                                 << "Sekrit7" << 1 << "";
    // The device refuses the change after the key was sent, giving exit 5.
    QTest::newRow("device refuses") << Split("--refuse set-wl")
                                    << Split("set-wireless KVA-410BRX --ssid Lab --security wpa-psk") << false
                                    << "Tr0ub4dor&3-xyzzy" << 5 << "";
    // The slot sets KVA_PASSWORD=nope for this row only, by checking its data tag.
    QTest::newRow("wrong password") << QStringList() << Split("set-wireless KVA-410BRX --ssid Lab --security wpa-psk")
                                    << true << "Tr0ub4dor&3-xyzzy" << 3 << "";
}

// The key file is written for every row, but only file rows pass it. Stdin rows send the same
// bytes, key plus newline, as input. QTemporaryDir removes the file when the slot returns.
void TestCliDevsim::keysNeverEchoed()
{
    QFETCH(QStringList, devsim);
    QFETCH(QStringList, args);
    QFETCH(bool, fromFile);
    QFETCH(QString, key);
    QFETCH(QString, held);
    QVERIFY(StartDevice(devsim));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("key")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(key.toUtf8() + '\n');
    file.close();
    const QStringList keyArgs = fromFile ? QStringList{"--key-file", file.fileName()} : QStringList{"--key-stdin"};
    const QStringList env = QTest::currentDataTag() == QByteArray("wrong password") ? QStringList{"KVA_PASSWORD=nope"}
                                                                                    : QStringList();
    // Standard input stays empty for file rows, so only one source supplies the key.
    const TCliResult run = RunCli(args + keyArgs, fromFile ? QByteArray() : key.toUtf8() + '\n', env);
    QTEST(run.Exit, "exit");
    QVERIFY2(!run.Out.contains(key), qPrintable(run.Out));
    QVERIFY2(!run.Err.contains(key), qPrintable(run.Err));
    // Only successful rows check the device: the key must have arrived unchanged, so keeping it
    // out of the output did not stop it being sent.
    if (!held.isEmpty())
        QCOMPARE(m_Device->State().value(held), key); // it did reach the device
    // ... and the device, showing its settings, never tells it either
    const TCliResult shown = RunCli(Split("show KVA-410BRX --json --show-keys"));
    QVERIFY(!shown.Out.contains(key));
}

// Both kva-devsim processes answer as KVA-410BRX. The name lookup exits 2 with the count and sends
// no login within 200 ms. The other device's MAC still works, and its "Heard at" line shows the
// other subnet's address on the local adapter.
void TestCliDevsim::nameShared()
{
    // two devices answer to one name: a name must be unique, the MAC still works
    QVERIFY(StartDevice({}));
    QVERIFY(StartOther({}));
    const TCliResult byName = RunCli(Split("show KVA-410BRX"));
    QCOMPARE(byName.Exit, 2);
    QCOMPARE(byName.Err, QStringLiteral("kva-setup-cli: 2 devices answered as KVA-410BRX; name one by its MAC\n"));
    QVERIFY(!m_Device->WaitForLogLine(QStringLiteral("LOGIN"), 200));
    const TCliResult byMac = RunCli(QStringList{"show", MacOther});
    QCOMPARE(byMac.Exit, 0);
    QVERIFY2(Matches(byMac.Out, QStringLiteral("^Heard at: +169\\.254\\.9\\.2 on veth0 \\(169\\.254\\.1\\.1\\)$")),
             qPrintable(byMac.Out));
}

void TestCliDevsim::allDevices()
{
    // three devices: two beside the PC, one on another subnet that refuses
    QVERIFY(StartDevice(Split("--devices 2")));
    // Named Far so it is told apart from the two KVA-410BRX-N devices beside the PC.
    QVERIFY(StartOther(Split("--refuse set-mode --name Far")));
    // Successes go to standard output and the failure to standard error, so the two streams split
    // the three results.
    const TCliResult run = RunCli(Split("set-mode --all client"));
    QVERIFY2(run.Exit == 5, qPrintable(run.Out + run.Err)); // the worst of 0, 0 and 5
    QCOMPARE(run.Out, QStringLiteral("02:4B:56:41:10:01  KVA-410BRX-1  done\n"
                                     "02:4B:56:41:10:02  KVA-410BRX-2  done\n"));
    QCOMPARE(run.Err, QStringLiteral("kva-setup-cli: 02:4B:56:77:00:01 (Far): the device refused the change\n"));
    // State takes an index when kva-devsim runs with --devices 2.
    QCOMPARE(m_Device->State(0).value("mode"), QStringLiteral("bridge"));
    QCOMPARE(m_Device->State(1).value("mode"), QStringLiteral("bridge"));
    // The refusing device keeps mode=ap, which is why the second run below finds it unchanged.
    QCOMPARE(m_Other->State().value("mode"), QStringLiteral("ap"));

    // back to access points: the one that refused is one already
    const TCliResult back = RunCli(Split("set-mode --all ap"));
    QCOMPARE(back.Exit, 0);
    // The name column is 14 wide, "KVA-410BRX-1" (12) plus two spaces, so "Far" is padded to 14
    // before its outcome.
    QCOMPARE(back.Out, QStringLiteral("02:4B:56:41:10:01  KVA-410BRX-1  done\n"
                                      "02:4B:56:41:10:02  KVA-410BRX-2  done\n"
                                      "02:4B:56:77:00:01  %1unchanged, nothing sent\n")
                           .arg(QStringLiteral("Far").leftJustified(14)));
    QCOMPARE(back.Err, QString());
}

// Sets up the first device with three commands, reads it back as JSON, fills in the key that show
// leaves null, and applies the document to the second device through standard input.
void TestCliDevsim::applyCopiesTheSettingsOfShow()
{
    QVERIFY(StartDevice(Split("--devices 2")));
    // the first device set up by hand ...
    QCOMPARE(RunCli(Split("set-mode KVA-410BRX-1 client")).Exit, 0);
    QCOMPARE(RunCli(Split("set-ip KVA-410BRX-1 static 192.168.7.20 255.255.255.0 192.168.7.1")).Exit, 0);
    // The join key comes in on standard input with a newline, as in the key rows above.
    QCOMPARE(RunCli(Split("join KVA-410BRX-1 --ssid Office-5F --key-stdin"), "office-key-42\n").Exit, 0);
    // ... shown as a document, its key filled in as the help says ...
    const TCliResult shown = RunCli(Split("show KVA-410BRX-1 --json"));
    QCOMPARE(shown.Exit, 0);
    // An empty or invalid output would give an empty object and fail the mode check below.
    QJsonObject doc = QJsonDocument::fromJson(shown.Out.toUtf8()).object();
    QCOMPARE(doc.value("mode").toString(), QStringLiteral("client"));
    QJsonObject wireless = doc.value("wireless").toObject();
    QVERIFY(wireless.value("key").isNull());
    wireless.insert("key", QStringLiteral("office-key-42"));
    doc.insert("wireless", wireless);
    // ... applied to the second
    const TCliResult applied = RunCli(Split("apply KVA-410BRX-2 -"), QJsonDocument(doc).toJson());
    QCOMPARE(applied.Err, QString());
    QCOMPARE(applied.Exit, 0);
    QCOMPARE(applied.Out, QStringLiteral("02:4B:56:41:10:02  KVA-410BRX-2  done\n"));
    QMap<QString, QString> first = m_Device->State(0);
    QMap<QString, QString> second = m_Device->State(1);
    // Only name and MAC may differ. Each pair is checked to differ, then removed so the rest of
    // the state can be compared as a whole.
    for (const char* identity : {"name", "mac"}) {
        QVERIFY(first.value(identity) != second.value(identity));
        first.remove(identity);
        second.remove(identity);
    }
    // Everything else, including the station key and addressing, must match what the first device
    // was given by hand.
    QCOMPARE(second, first);
    QCOMPARE(second.value("station-wpa-psk"), QStringLiteral("office-key-42"));
    // The first device's join gave no --wireless-mode, and the copy ends with the same
    // station-wl-mode, 9.
    QCOMPARE(second.value("station-wl-mode"), QStringLiteral("9"));
    QCOMPARE(second.value("lan-ip"), QStringLiteral("192.168.7.20"));
    // the same document again changes nothing that can be read back, but the key is sent again
    const TCliResult again = RunCli(Split("apply KVA-410BRX-2 -"), QJsonDocument(doc).toJson());
    QCOMPARE(again.Exit, 0);
    CheckRequests(m_Device->LogLines(), {"2*kind=set-mode", "2*kind=set-ip", "3*kind=station-set"});
}

// Builds main() with a QCoreApplication, so these cases too run without a display.
QTEST_GUILESS_MAIN(TestCliDevsim)
#include "tst_CliDevsim.moc"

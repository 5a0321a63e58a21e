// The command line of kva-setup-cli without a device: what each form parses
// to, what is refused (one line, nothing run) and the help texts.
#include "CliArgs.h"
#include "CliValues.h"
#include "ConfigTypes.h"
#include <QtTest>

// Registers TCliCommand with Qt's meta-type system so commandAndDevice_data can hold it in a data
// column and QTEST can compare it with Request.Command.
Q_DECLARE_METATYPE(TCliCommand)

namespace {
// Splits on single spaces and drops empty parts, so "a  b" gives two words. A word made this way
// can neither be empty nor hold a blank, which is why rows needing "" or "Lab WEP" build their
// QStringList by hand.
QStringList Words(const char* line) { return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts); }
}

// Each *_data slot fills a table and the slot of the same name runs ParseCliArgs once per row,
// then checks Result, Text or the parsed Request. None of these cases touches a device or the
// network.
class TestCliArgs : public QObject {
    Q_OBJECT
private slots:
    void refused_data();
    void refused();
    void help_data();
    void help();
    void commandAndDevice_data();
    void commandAndDevice();
    void setIp_data();
    void setIp();
    void wireless_data();
    void wireless();
    void wps_data();
    void wps();
    void valueForms();
};

// Each row pairs an argument list with a fragment the refusal text must contain. The fragment only
// has to be a substring, so "expected \"dhcp\"" also matches a longer message that goes on to name
// "static".
void TestCliArgs::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    // An empty argument list has no command to dispatch on, so it is refused rather than run with
    // a default.
    QTest::newRow("nothing") << QStringList() << "name a command";
    QTest::newRow("unknown command") << Words("frobnicate") << "unknown command \"frobnicate\"";
    QTest::newRow("unknown option") << Words("discover --fast") << "unknown option --fast";
    QTest::newRow("single dash") << Words("discover -x") << "unknown option -x";
    // --wait belongs to discover, so show treats it like any unknown option instead of ignoring
    // it.
    QTest::newRow("option of another command") << Words("show AA --wait 3") << "unknown option --wait";
    // A password has no option of its own; valueForms shows --password-file as the accepted form.
    QTest::newRow("password on the command line") << Words("show AA --password secret") << "unknown option --password";
    // A key is likewise refused as an option value; the wireless rows use --key-stdin or
    // --key-file.
    QTest::newRow("key on the command line") << Words("set-wireless AA --ssid x --security wep --key 12345")
                                             << "unknown option --key";
    // A non-number, 0 and 601 all give the same message, so 0 and 601 sit just outside what --wait
    // accepts. valueForms accepts 9.
    QTest::newRow("wait not a number") << Words("discover --wait soon") << "--wait takes whole seconds";
    QTest::newRow("wait zero") << Words("discover --wait 0") << "--wait takes whole seconds";
    QTest::newRow("wait too long") << Words("discover --wait 601") << "--wait takes whole seconds";
    QTest::newRow("wait without value") << Words("discover --wait") << "--wait needs a value";
    // A switch refuses the --name=value form that options with values accept.
    QTest::newRow("switch with value") << Words("discover --json=yes") << "--json takes no value";
    // A repeated switch is refused rather than merged into one.
    QTest::newRow("twice") << Words("discover --json --json") << "--json given twice";
    QTest::newRow("discover positional") << Words("discover AA") << "unexpected \"AA\"";
    QTest::newRow("show without device") << Words("show") << "name a DEVICE";
    QTest::newRow("show with all") << Words("show --all") << "unknown option --all";
    QTest::newRow("show extra") << Words("show AA BB") << "unexpected \"BB\"";
    // set-mode checks the positional words in order: device first, then the mode.
    QTest::newRow("set-mode without mode") << Words("set-mode AA") << "expected the mode: ap|client";
    QTest::newRow("set-mode bad mode") << Words("set-mode AA bridge") << "the mode is ap|client, not \"bridge\"";
    // --all takes the place of DEVICE, so a row giving both is refused even though "ap" is a valid
    // mode.
    QTest::newRow("set-mode device and all") << Words("set-mode AA --all ap") << "give either a DEVICE or --all";
    QTest::newRow("set-mode nothing") << Words("set-mode") << "name a DEVICE (its MAC or its name) or give --all";
    // The fragment is cut before the closing quote of "static" so it matches however the message
    // goes on.
    QTest::newRow("set-ip nothing") << Words("set-ip AA") << "expected \"dhcp\" or \"static";
    // Static needs all three of address, mask and gateway as words. Two are given here, so the
    // form is refused. An empty gateway word is still a word, as the "no gateway" row in
    // setIp_data shows.
    QTest::newRow("set-ip static short") << Words("set-ip AA static 10.0.0.2 255.0.0.0") << "expected \"dhcp\"";
    QTest::newRow("set-ip dhcp extra") << Words("set-ip AA dhcp 10.0.0.2") << "expected \"dhcp\"";
    QTest::newRow("set-ip other") << Words("set-ip AA auto") << "expected \"dhcp\"";
    // DHCP may go to --all ("all dhcp" in setIp_data), but one static address for several devices
    // is refused at parse time.
    QTest::newRow("set-ip static to all") << Words("set-ip --all static 10.0.0.2 255.0.0.0 10.0.0.1")
                                          << "a static address cannot go to every device";
    QTest::newRow("wireless without ssid") << Words("set-wireless AA --security none") << "--ssid SSID is required";
    QTest::newRow("wireless without security") << Words("set-wireless AA --ssid x")
                                               << "--security none|wep|wpa-psk is required";
    QTest::newRow("bad security") << Words("set-wireless AA --ssid x --security wpa2") << "--security takes none|wep|wpa-psk";
    QTest::newRow("bad wireless mode") << Words("set-wireless AA --ssid x --security none --wireless-mode g")
                                       << "--wireless-mode takes bgn|bg|n";
    // Exactly one key source is allowed.
    QTest::newRow("two key sources") << Words("set-wireless AA --ssid x --security wep --key-stdin --key-file k")
                                     << "not both";
    // wep needs a key source and none needs none; both are checked at parse time, before any key
    // is read.
    QTest::newRow("wep without key") << Words("set-wireless AA --ssid x --security wep") << "needs its key";
    QTest::newRow("none with key") << Words("set-wireless AA --ssid x --security none --key-stdin") << "takes no key";
    // The options that refine a security kind are refused when given with another kind, instead of
    // being silently dropped.
    QTest::newRow("wep-auth with wpa") << Words("set-wireless AA --ssid x --security wpa-psk --key-stdin --wep-auth open")
                                       << "--wep-auth applies to --security wep only";
    QTest::newRow("cipher with wep") << Words("set-wireless AA --ssid x --security wep --key-stdin --cipher aes")
                                     << "--cipher applies to --security wpa-psk only";
    // join accepts --cipher while --security is left out; here only the cipher word itself is
    // wrong.
    QTest::newRow("bad cipher") << Words("join AA --ssid x --cipher ccmp") << "--cipher takes tkip|aes|any";
    QTest::newRow("wps no method") << Words("wps AA") << "expected \"pbc\" or \"pin [PIN]\"";
    QTest::newRow("wps bad method") << Words("wps AA push") << "not \"push\"";
    // pbc takes no further word, while pin takes an optional one (see wps_data).
    QTest::newRow("wps pbc with pin") << Words("wps AA pbc 12345670") << "the push button takes no PIN";
    // wps works on one device only; --all is unknown to it.
    QTest::newRow("wps all") << Words("wps --all pbc") << "unknown option --all";
    QTest::newRow("apply without file") << Words("apply AA") << "expected the settings FILE";
    QTest::newRow("apply all and device") << Words("apply AA --all f.json") << "give either a DEVICE or --all";
    // Built by hand because Words would drop the empty word and leave --password-file without a
    // value.
    QTest::newRow("empty password file") << QStringList{"show", "AA", "--password-file", ""}
                                         << "--password-file needs a file name";
}

// Every refusal must come back as Usage, with a single line that starts with the program name.
// Printing Text on failure shows what the parser actually said.
void TestCliArgs::refused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    const TCliParse parse = ParseCliArgs(args);
    QCOMPARE(parse.Result, TCliParse::Usage);
    QVERIFY2(parse.Text.contains(says), qPrintable(parse.Text));
    QVERIFY2(parse.Text.startsWith(QLatin1String("kva-setup-cli")), qPrintable(parse.Text));
    QVERIFY2(!parse.Text.contains(QLatin1Char('\n')), qPrintable(parse.Text)); // one line
}

// Help is asked for with --help or -h, once for the program and once per command. The per-command
// rows with --bogus before -h would otherwise be Usage, so they show that a help switch anywhere
// wins.
void TestCliArgs::help_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("usage");
    QTest::newRow("program") << Words("--help") << "Usage: kva-setup-cli COMMAND";
    QTest::newRow("program -h") << Words("-h") << "Usage: kva-setup-cli COMMAND";
    for (const char* command : {"discover", "show", "set-mode", "set-ip", "set-wireless", "survey", "join", "wps",
                                "apply"}) {
        QTest::addRow("%s", command) << QStringList{QString::fromLatin1(command), "--help"}
                                     << QStringLiteral("Usage: kva-setup-cli %1").arg(QLatin1String(command));
        // help wins over whatever else is on the line
        QTest::addRow("%s -h after a mistake", command)
            << QStringList{QString::fromLatin1(command), "--bogus", "-h"}
            << QStringLiteral("Usage: kva-setup-cli %1").arg(QLatin1String(command));
    }
}

// Beyond the leading usage line, help text must end with a newline and keep every line within 80
// characters. The empty string after the final newline passes the width check trivially.
void TestCliArgs::help()
{
    QFETCH(QStringList, args);
    QFETCH(QString, usage);
    const TCliParse parse = ParseCliArgs(args);
    QCOMPARE(parse.Result, TCliParse::Help);
    QVERIFY2(parse.Text.startsWith(usage), qPrintable(parse.Text));
    QVERIFY(parse.Text.endsWith(QLatin1Char('\n')));
    for (const QString& line : parse.Text.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

// The Device column is "" when the command names none or uses --all, and --json may come before or
// after the device.
void TestCliArgs::commandAndDevice_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<TCliCommand>("command");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("json");
    QTest::newRow("discover") << Words("discover") << TCliCommand::Discover << "" << false << false;
    QTest::newRow("discover json") << Words("discover --json") << TCliCommand::Discover << "" << false << true;
    QTest::newRow("show by mac") << Words("show 02:4B:56:41:10:01") << TCliCommand::Show << "02:4B:56:41:10:01"
                                 << false << false;
    QTest::newRow("show json before device") << Words("show --json KVA-410BRX") << TCliCommand::Show << "KVA-410BRX"
                                             << false << true;
    QTest::newRow("survey") << Words("survey KVA --json") << TCliCommand::Survey << "KVA" << false << true;
    // With --all, Device stays empty and All is set; the mode word is still parsed.
    QTest::newRow("set-mode all") << Words("set-mode --all client") << TCliCommand::SetMode << "" << true << false;
    QTest::newRow("apply all") << Words("apply --all f.json") << TCliCommand::Apply << "" << true << false;
    QTest::newRow("apply device") << Words("apply AA f.json") << TCliCommand::Apply << "AA" << false << false;
    // "--" ends option parsing, so "-odd-name" becomes the device instead of being refused as an
    // unknown option.
    QTest::newRow("device after --") << Words("show -- -odd-name") << TCliCommand::Show << "-odd-name" << false << false;
}

// QTEST compares each field with the column of the same name in the current row.
void TestCliArgs::commandAndDevice()
{
    QFETCH(QStringList, args);
    const TCliParse parse = ParseCliArgs(args);
    QCOMPARE(parse.Result, TCliParse::Run);
    QTEST(parse.Request.Command, "command");
    QTEST(parse.Request.Device, "device");
    QTEST(parse.Request.All, "all");
    QTEST(parse.Request.Json, "json");
}

// DHCP rows leave Address, Mask and Gateway empty; static rows carry the three words unchanged as
// strings, with no address checking at this stage.
void TestCliArgs::setIp_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("dhcp");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::newRow("dhcp") << Words("set-ip AA dhcp") << true << "" << "" << "";
    QTest::newRow("static") << Words("set-ip AA static 192.168.1.20 255.255.255.0 192.168.1.1") << false
                            << "192.168.1.20" << "255.255.255.0" << "192.168.1.1";
    // An empty last word gives an empty Gateway rather than a refusal, unlike the two-word static
    // row in refused_data.
    QTest::newRow("no gateway") << QStringList{"set-ip", "AA", "static", "10.0.0.2", "255.0.0.0", ""} << false
                                << "10.0.0.2" << "255.0.0.0" << "";
    QTest::newRow("all dhcp") << Words("set-ip --all dhcp") << true << "" << "" << "";
}

void TestCliArgs::setIp()
{
    QFETCH(QStringList, args);
    const TCliParse parse = ParseCliArgs(args);
    QCOMPARE(parse.Result, TCliParse::Run);
    QTEST(parse.Request.Ip.Dhcp, "dhcp");
    QTEST(parse.Request.Ip.Address, "address");
    QTEST(parse.Request.Ip.Mask, "mask");
    QTEST(parse.Request.Ip.Gateway, "gateway");
}

// Optional fields are compared through value_or(-1). The other numbers are the codes the words
// parse to, read from these rows: none 0, wep 1, wpa-psk 2; --wep-auth shared 1; --wpa wpa2 1;
// --cipher tkip 0; --wireless-mode n 6, bg 0.
void TestCliArgs::wireless_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<int>("security"); // -1 = left out
    QTest::addColumn<int>("keyFrom");
    QTest::addColumn<int>("wirelessMode");
    QTest::addColumn<int>("wepAuth");
    QTest::addColumn<int>("wpa");
    QTest::addColumn<int>("cipher");
    // With no key option, KeyFrom is TKeySource::None, and unset refinements stay empty.
    QTest::newRow("open") << Words("set-wireless AA --ssid Lab --security none") << "Lab" << 0
                          << int(TKeySource::None) << -1 << -1 << -1 << -1;
    QTest::newRow("wep") << Words("set-wireless AA --ssid Lab --security wep --key-file k --wep-auth shared") << "Lab"
                         << 1 << int(TKeySource::File) << -1 << 1 << -1 << -1;
    // The =value form works for --ssid and --security as it does for --wait.
    QTest::newRow("wpa") << Words("set-wireless AA --ssid=Lab --security=wpa-psk --key-stdin --wpa wpa2 --cipher tkip")
                         << "Lab" << 2 << int(TKeySource::Stdin) << -1 << -1 << 1 << 0;
    QTest::newRow("mode n") << Words("set-wireless AA --ssid Lab --security none --wireless-mode n") << "Lab" << 0
                            << int(TKeySource::None) << 6 << -1 << -1 << -1;
    QTest::newRow("mode bg") << Words("set-wireless AA --ssid Lab --security none --wireless-mode bg") << "Lab" << 0
                             << int(TKeySource::None) << 0 << -1 << -1 << -1;
    // join with only --ssid and a key source leaves Security unset instead of refusing, unlike
    // set-wireless ("wireless without security").
    QTest::newRow("join as proposed") << Words("join AA --ssid HomeNet --key-stdin") << "HomeNet" << -1
                                      << int(TKeySource::Stdin) << -1 << -1 << -1 << -1;
    // An SSID with a blank arrives as one argument and is kept whole.
    QTest::newRow("ssid with blanks") << QStringList{"join", "AA", "--ssid", "Lab WEP", "--security", "none"}
                                      << "Lab WEP" << 0 << int(TKeySource::None) << -1 << -1 << -1 << -1;
}

// On an unexpected refusal, QVERIFY2 prints parse.Text so the failing row shows the parser's
// message.
void TestCliArgs::wireless()
{
    QFETCH(QStringList, args);
    const TCliParse parse = ParseCliArgs(args);
    QVERIFY2(parse.Result == TCliParse::Run, qPrintable(parse.Text));
    const TWirelessArgs& wl = parse.Request.Wireless;
    QTEST(wl.Ssid, "ssid");
    QTEST(wl.Security.value_or(-1), "security");
    QTEST(int(wl.KeyFrom), "keyFrom");
    QTEST(wl.WirelessMode.value_or(-1), "wirelessMode");
    QTEST(wl.WepAuth.value_or(-1), "wepAuth");
    QTEST(wl.Wpa.value_or(-1), "wpa");
    QTEST(wl.Cipher.value_or(-1), "cipher");
}

// "pin" without a number leaves Pin empty, and the --ssid given to wps is read into Wireless.Ssid.
void TestCliArgs::wps_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("pushButton");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("ssid");
    QTest::newRow("pbc") << Words("wps AA pbc") << true << "" << "";
    QTest::newRow("pin given") << Words("wps AA pin 12345670") << false << "12345670" << "";
    QTest::newRow("own pin") << Words("wps AA pin") << false << "" << "";
    QTest::newRow("own pin and ssid") << Words("wps AA pin --ssid HomeNet") << false << "" << "HomeNet";
}

void TestCliArgs::wps()
{
    QFETCH(QStringList, args);
    const TCliParse parse = ParseCliArgs(args);
    QVERIFY2(parse.Result == TCliParse::Run, qPrintable(parse.Text));
    QTEST(parse.Request.PushButton, "pushButton");
    QTEST(parse.Request.Pin, "pin");
    QTEST(parse.Request.Wireless.Ssid, "ssid");
}

// Checks results that are not column-driven. Without --wait, WaitSeconds is 4. CliWords tables
// turn codes back into words, and a code with no word gives "unknown (9)" rather than an empty
// string.
void TestCliArgs::valueForms()
{
    // --name value and --name=value are the same; the mode words map to the device's codes
    const TCliParse a = ParseCliArgs(Words("discover --wait 9"));
    const TCliParse b = ParseCliArgs(Words("discover --wait=9"));
    QCOMPARE(a.Request.WaitSeconds, 9);
    QCOMPARE(b.Request.WaitSeconds, 9);
    // The default is checked after the explicit forms, so a parse that ignored the value would
    // still fail on the 9s above.
    QCOMPARE(ParseCliArgs(Words("discover")).Request.WaitSeconds, 4);
    QCOMPARE(ParseCliArgs(Words("set-mode AA ap")).Request.Mode, int(DEVICE_AP));
    QCOMPARE(ParseCliArgs(Words("set-mode AA client")).Request.Mode, int(DEVICE_WBRIDGE));
    QCOMPARE(ParseCliArgs(Words("show AA --password-file pw")).Request.PasswordFile, QStringLiteral("pw"));
    // Word(2) gives back the same word that parses to 2 in the "wpa" row of wireless_data.
    QCOMPARE(CliWords::Security.Word(2), QStringLiteral("wpa-psk"));
    // Matches the "mode n" row, where n parses to 6.
    QCOMPARE(CliWords::WirelessMode.Word(6), QStringLiteral("n"));
    QCOMPARE(CliWords::Wpa.Word(9), QStringLiteral("unknown (9)"));
}

// Builds main() with a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCliArgs)
#include "tst_CliArgs.moc"

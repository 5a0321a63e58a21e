// kva-devsim's options and settings file: every option lands in its field,
// defaults make a believable device, bad values are refused with a reason.
#include "RequestLog.h"
#include "SimOptions.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the names of the kinds whose bits are set, comma-joined in kind index order rather than
// the order the options named them. An empty set gives an empty string, which is why the default
// rows expect "no-reply=" with nothing after the equals sign.
QString Kinds(const KindSet& kinds)
{
    QStringList names;
    for (std::size_t n = 0; n < RequestKindCount; ++n) {
        if (kinds.test(n))
            names << QString::fromStdString(std::string(KindName(RequestKind(n))));
    }
    return names.join(',');
}

// Lists only the kinds whose value differs from a default-constructed T, as name=value with the
// value cast to int. Zero delays and unset malformed modes therefore vanish. The order follows the
// kind index: "--delay set-wl,login=1500" reads back as "login=1500 set-wl=1500".
template <typename T>
QString PerKind(const std::array<T, RequestKindCount>& values)
{
    QStringList items;
    for (std::size_t n = 0; n < RequestKindCount; ++n) {
        if (values[n] != T{})
            items << QStringLiteral("%1=%2").arg(QString::fromStdString(std::string(KindName(RequestKind(n))))).arg(int(values[n]));
    }
    return items.join(' ');
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Nine comma-separated fields: SSID, BSSID, signal, channel, encryption, authentication, WPS flag,
// highlight flag and station icon. The two flags are cast to int. An "--ap" value with only seven
// fields reads back with ",0,0" for the last two, as in the "first ap replaces defaults" row.
QString ApText(const SurveyEntry& ap)
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9")
        .arg(QString::fromLatin1(ap.Ssid), Text(MacText(MacFrom(ap.Bssid))))
        .arg(ap.Signal)
        .arg(ap.Channel)
        .arg(ap.Encryption)
        .arg(ap.Authentication)
        .arg(int(ap.WpsCapable))
        .arg(int(ap.Highlight))
        .arg(ap.StationIcon);
}

// One field of the parsed options as text, so that a table can name it.
QString Field(const SimOptions& o, const QString& field)
{
    // Falls back to a default-constructed device when the list is empty, so the error rows can
    // still print a field after a failed parse without touching an empty vector.
    const DeviceSettings& d = o.Devices.empty() ? DeviceSettings() : o.Devices.front();
    QStringList list;
    // The only field that reports the device count; every other device field reads the first
    // device, except "names" and "macs", which read all of them.
    if (field == "devices")
        return QString::number(o.Devices.size());
    if (field == "names") {
        for (const DeviceSettings& device : o.Devices)
            list << Text(device.Name);
        return list.join(',');
    }
    if (field == "macs") {
        for (const DeviceSettings& device : o.Devices)
            list << Text(MacText(device.Mac));
        return list.join(',');
    }
    if (field == "password")
        return Text(d.Password);
    if (field == "mode")
        return QString::number(d.Mode);
    if (field == "ip")
        return QStringLiteral("%1 %2 %3 %4").arg(d.Ip.IP_MODE).arg(Text(Ipv4Text(d.Ip.LAN_IP)),
                                                  Text(Ipv4Text(d.Ip.LAN_NETMASK)), Text(Ipv4Text(d.Ip.LAN_GATEWAY)));
    // Channels are printed as standard/extension and WPA as mode/cipher. The station SSID is the
    // client-side network, which is empty unless "--station-ssid" sets it.
    if (field == "wireless")
        return QStringLiteral("%1 ch=%2/%3 mode=%4 sec=%5 auth=%6 keylen=%7 wpa=%8/%9 key=%10 psk=%11 station=%12")
            .arg(QString::fromLatin1(d.ApWl.WL_SSID))
            .arg(d.ApWl.WL_STD_CH)
            .arg(d.ApWl.WL_EXT_CH)
            .arg(d.ApWl.WL_MODE)
            .arg(d.ApWl.WL_SECURITY_MODE)
            .arg(d.ApWl.WL_AUTH_MODE)
            .arg(d.ApWl.WL_WEPKEY_LEN)
            .arg(d.ApWl.WL_WPA_MODE)
            .arg(d.ApWl.WL_WPA_CIPHER)
            .arg(QString::fromLatin1(d.ApWl.WL_WEPKEY), QString::fromLatin1(d.ApWl.WL_WPA_PSK),
                 QString::fromLatin1(d.StationWl.WL_SSID));
    if (field == "channels") {
        for (uint8_t channel : d.Channels)
            list << QString::number(channel);
        return list.join(',');
    }
    if (field == "aps") {
        for (const SurveyEntry& ap : d.AccessPoints)
            list << ApText(ap);
        return list.join(';');
    }
    // The WPS PIN prints as a number, so "00000000" reads back as "0". The client PIN prints as
    // text and keeps its digits as given.
    if (field == "pins")
        return QStringLiteral("%1 %2").arg(d.WpsPin).arg(Text(d.ClientPin));
    if (field == "run")
        return QStringLiteral("port=%1 unicast=%2 log=%3 ready=%4 help=%5")
            .arg(o.Port)
            .arg(int(o.Unicast))
            .arg(Text(o.LogFile), Text(o.ReadyFile))
            .arg(int(o.Help));
    // The status codes WpsSequence derives from the WPS settings, in order, then the step time.
    // With "--wps-result silent" the list is empty, so the text begins with a space: " step=500".
    if (field == "wps") {
        for (uint32_t code : WpsSequence(o.Wps))
            list << QString::number(code);
        return list.join(',') + QStringLiteral(" step=%1").arg(o.Wps.StepMs);
    }
    // The remaining fields all come from the fault settings, which apply to the run as a whole
    // rather than to a device.
    const FaultSettings& f = o.Faults;
    if (field == "delay")
        return PerKind(f.DelayMs);
    if (field == "malformed")
        return PerKind(f.Malformed);
    if (field == "kinds")
        return QStringLiteral("no-reply=%1 refuse=%2 duplicate=%3 second=%4")
            .arg(Kinds(f.NoReply), Kinds(f.Refuse), Kinds(f.Duplicate), Kinds(f.SecondDevice));
    if (field == "session")
        return QStringLiteral("login-port=%1 timeout=%2").arg(f.LoginPort).arg(f.SessionTimeoutMs);
    if (field == "once")
        return QStringLiteral("no-reply-once=%1 end-session-on=%2 no-reply-after-change=%3")
            .arg(Kinds(f.NoReplyOnce), Kinds(f.EndSessionOn), Kinds(f.NoReplyAfterChange));
    // Returns text that no expected value can match, so a misspelt field name in a table row fails
    // instead of passing silently.
    return QStringLiteral("unknown field ") + field;
}

} // namespace

class tst_DevsimOptions : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void helpDescribesTheLog();
};

// Each row is one call of ParseSimOptions followed by one field read back. The expected column is
// either the exact text Field produces, or "error: " followed by a piece that the refusal reason
// must contain.
void tst_DevsimOptions::parses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file"); // written to a file that "@FILE" in args names
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected"); // "error: <part of the reason>" when refused

    // The five built-in access points, in the nine-field layout of ApText. Their signals fall from
    // 86 to 9, which the responder tests rely on when a client push-button run picks the
    // strongest.
    const QString defaultAps =
        "HomeNet,02:10:18:A0:00:01,86,6,3,3,1,0,0;Office-5F,02:10:18:A0:00:02,64,1,4,4,1,0,0;"
        "CoffeeShop,02:10:18:A0:00:03,41,11,0,0,0,0,0;Lab WEP,02:10:18:A0:00:04,22,3,1,1,0,0,0;"
        "Neighbour,02:10:18:A0:00:05,9,9,2,2,1,0,0";
    // Defaults.
    QTest::newRow("default device") << QStringList{} << "" << "names" << "KVA-410BRX";
    QTest::newRow("default mac") << QStringList{} << "" << "macs" << "02:4B:56:41:10:01";
    QTest::newRow("default password") << QStringList{} << "" << "password" << "qemtu";
    QTest::newRow("default mode") << QStringList{} << "" << "mode" << "1";
    QTest::newRow("default ip") << QStringList{} << "" << "ip" << "1 192.168.1.254 255.255.255.0 192.168.1.1";
    QTest::newRow("default wireless") << QStringList{} << "" << "wireless"
                                      << "KVA-410BRX ch=0/0 mode=0 sec=0 auth=2 keylen=0 wpa=2/2 key= psk= station=";
    QTest::newRow("default channels") << QStringList{} << "" << "channels" << "1,2,3,4,5,6,7,8,9,10,11";
    QTest::newRow("default aps") << QStringList{} << "" << "aps" << defaultAps;
    QTest::newRow("default pins") << QStringList{} << "" << "pins" << "12345670 24681353";
    QTest::newRow("default run") << QStringList{} << "" << "run" << "port=5432 unicast=0 log= ready= help=0";
    QTest::newRow("default wps") << QStringList{} << "" << "wps" << "3,4,6,11,24,25,34 step=500";
    QTest::newRow("default faults") << QStringList{} << "" << "kinds" << "no-reply= refuse= duplicate= second=";
    QTest::newRow("default session") << QStringList{} << "" << "session" << "login-port=0 timeout=0";

    // Devices.
    QTest::newRow("three devices") << QStringList{"--devices", "3"} << "" << "names"
                                   << "KVA-410BRX-1,KVA-410BRX-2,KVA-410BRX-3";
    // Each extra device adds one to the MAC, carrying into the next byte: FE, then FF, then 01:00
    // in the fifth byte. Output is always uppercase with colons, whatever case or separator was
    // given.
    QTest::newRow("macs count up with carry") << QStringList{"--mac", "02:00:00:00:00:fe", "--devices", "3"} << ""
                                              << "macs" << "02:00:00:00:00:FE,02:00:00:00:00:FF,02:00:00:00:01:00";
    QTest::newRow("mac with dashes") << QStringList{"--mac", "0a-0b-0c-0d-0e-0f"} << "" << "macs"
                                     << "0A:0B:0C:0D:0E:0F";
    QTest::newRow("bad mac") << QStringList{"--mac", "02:00:00:00:00"} << "" << "macs" << "error: --mac";
    // Zero devices is refused, and so is 10001, in the next row.
    QTest::newRow("no devices") << QStringList{"--devices", "0"} << "" << "devices" << "error: --devices";
    QTest::newRow("too many devices") << QStringList{"--devices", "10001"} << "" << "devices" << "error: --devices";
    // An empty password is accepted and stays empty; the responder's login table checks that it
    // still works.
    QTest::newRow("empty password") << QStringList{"--password", ""} << "" << "password" << "";
    QTest::newRow("bridge mode") << QStringList{"--mode", "bridge"} << "" << "mode" << "2";
    QTest::newRow("bad mode") << QStringList{"--mode", "3"} << "" << "mode" << "error: --mode";
    QTest::newRow("static ip") << QStringList{"--ip-mode", "static", "--lan-ip", "10.0.0.5", "--netmask", "255.0.0.0",
                                              "--gateway", "10.0.0.1"}
                               << "" << "ip" << "0 10.0.0.5 255.0.0.0 10.0.0.1";
    QTest::newRow("bad address") << QStringList{"--lan-ip", "300.1.1.1"} << "" << "ip" << "error: --lan-ip";
    QTest::newRow("wpa wireless") << QStringList{"--ssid", "Lab", "--channel", "6", "--ext-channel", "2",
                                                 "--security", "wpa", "--wpa-psk", "secret123", "--wpa-mode", "1",
                                                 "--wpa-cipher", "1", "--station-ssid", "Upstream"}
                                  << "" << "wireless"
                                  << "Lab ch=6/2 mode=0 sec=2 auth=2 keylen=0 wpa=1/1 key= psk=secret123 station=Upstream";
    // A WEP key of 13 characters is stored with key length 1, and "--auth-mode 1" overrides the
    // default authentication of 2.
    QTest::newRow("128-bit wep key") << QStringList{"--security", "wep", "--wep-key", "1234567890123", "--auth-mode", "1"}
                                     << "" << "wireless"
                                     << "KVA-410BRX ch=0/0 mode=0 sec=1 auth=1 keylen=1 wpa=2/2 key=1234567890123 psk= station=";
    // 33 characters is one too many for the SSID; the row with a 32-character AP SSID shows where
    // the limit lies.
    QTest::newRow("ssid too long") << QStringList{"--ssid", QString(33, 'S')} << "" << "wireless" << "error: --ssid";
    QTest::newRow("channels") << QStringList{"--channels", "1, 6,11"} << "" << "channels" << "1,6,11";
    QTest::newRow("channel 0") << QStringList{"--channels", "0,1"} << "" << "channels" << "error: --channels";
    // The first "--ap" drops the five defaults, and each further "--ap" is appended after it. The
    // two trailing zeros on Foo are the highlight and icon fields it left out.
    QTest::newRow("first ap replaces defaults")
        << QStringList{"--ap", "Foo,02:00:00:00:00:01,50,6,3,3,1", "--ap", "Bar,02:00:00:00:00:02,7,13,0,0,0,1,1"} << ""
        << "aps" << "Foo,02:00:00:00:00:01,50,6,3,3,1,0,0;Bar,02:00:00:00:00:02,7,13,0,0,0,1,1";
    QTest::newRow("ap with 32-character ssid") << QStringList{"--ap", QString(32, 'A') + ",02:00:00:00:00:01,50,6,3,3,1"}
                                               << "" << "aps" << QString(32, 'A') + ",02:00:00:00:00:01,50,6,3,3,1,0,0";
    QTest::newRow("ap too few fields") << QStringList{"--ap", "Foo,02:00:00:00:00:01,50,6,3,3"} << "" << "aps"
                                       << "error: --ap";
    QTest::newRow("no aps") << QStringList{"--no-aps"} << "" << "aps" << "";
    // Made-up access points replace the defaults, named AP-0001 upward, with BSSIDs counting up
    // from 02:20:00:00:00:00.
    QTest::newRow("made-up aps replace defaults") << QStringList{"--aps", "2"} << "" << "aps"
                                                  << "AP-0001,02:20:00:00:00:00,0,1,0,0,1,1,1;"
                                                     "AP-0002,02:20:00:00:00:01,37,2,1,1,0,0,0";
    QTest::newRow("no made-up aps") << QStringList{"--aps", "0"} << "" << "aps" << "error: --aps";
    // 1337 is refused; the responder's survey test shows that 1336 entries fit in one reply.
    QTest::newRow("more made-up aps than a reply holds") << QStringList{"--aps", "1337"} << "" << "aps"
                                                         << "error: --aps";
    // 98 hex digits are 49 bytes, the size of one survey entry. Raw entries are accepted but do
    // not appear in the parsed access-point list, yet they still replace the defaults, so the
    // field reads empty. 96 digits (48 bytes) and a non-hex digit are refused.
    QTest::newRow("raw ap replaces defaults") << QStringList{"--ap-raw", QString(98, '0')} << "" << "aps" << "";
    QTest::newRow("raw ap of 48 bytes") << QStringList{"--ap-raw", QString(96, '0')} << "" << "aps"
                                        << "error: --ap-raw";
    QTest::newRow("raw ap not hex") << QStringList{"--ap-raw", QString(96, '0') + "0g"} << "" << "aps"
                                    << "error: --ap-raw";
    QTest::newRow("wps pin with zeros") << QStringList{"--wps-pin", "00000000", "--client-pin", "1234"} << "" << "pins"
                                        << "0 1234";
    // A WPS PIN must have eight digits, and the client PIN may not be empty.
    QTest::newRow("wps pin of 7 digits") << QStringList{"--wps-pin", "1234567"} << "" << "pins" << "error: --wps-pin";
    QTest::newRow("empty client pin") << QStringList{"--client-pin", ""} << "" << "pins" << "error: --client-pin";

    // The run.
    QTest::newRow("run options") << QStringList{"--port=6001", "--unicast", "--log", "-", "--ready-file", "/tmp/r"}
                                 << "" << "run" << "port=6001 unicast=1 log=- ready=/tmp/r help=0";
    // A help request only sets the flag; the other run settings keep their defaults.
    QTest::newRow("help") << QStringList{"-h"} << "" << "run" << "port=5432 unicast=0 log= ready= help=1";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "" << "run" << "error: unknown option --bogus";
    QTest::newRow("missing value") << QStringList{"--name"} << "" << "run" << "error: --name needs a value";
    QTest::newRow("stray argument") << QStringList{"name"} << "" << "run" << "error: unexpected argument";

    // WPS.
    QTest::newRow("wps idle") << QStringList{"--wps-result", "idle", "--wps-delay", "20"} << "" << "wps"
                              << "3,4,6,11,24,25,1 step=20";
    // An empty progress list leaves only the leading 3 and the final code. "none" drops the final
    // code and keeps the given progress.
    QTest::newRow("wps fail without progress") << QStringList{"--wps-result", "fail", "--wps-progress", ""} << ""
                                               << "wps" << "3,2 step=500";
    QTest::newRow("wps without final") << QStringList{"--wps-result", "none", "--wps-progress", "35,38"} << ""
                                       << "wps" << "3,35,38 step=500";
    QTest::newRow("wps silent") << QStringList{"--wps-result", "silent"} << "" << "wps" << " step=500";
    QTest::newRow("bad wps progress") << QStringList{"--wps-progress", "9,x"} << "" << "wps"
                                      << "error: --wps-progress";

    // Faults.
    QTest::newRow("delay of two kinds") << QStringList{"--delay", "set-wl,login=1500"} << "" << "delay"
                                        << "login=1500 set-wl=1500";
    // "all" sets every kind, including "unknown". The 14 kinds appear in index order, which is
    // also the order Kinds and PerKind use.
    QTest::newRow("delay of all") << QStringList{"--delay", "all=7"} << "" << "delay"
                                  << "discover=7 login=7 logout=7 get-config=7 get-mode=7 set-ip=7 set-wl=7 set-mode=7 "
                                     "wps-pbc=7 wps-pin=7 survey=7 station-get-config=7 station-set=7 unknown=7";
    QTest::newRow("delay of unknown kind") << QStringList{"--delay", "bogus=5"} << "" << "delay" << "error: --delay";
    QTest::newRow("delay without time") << QStringList{"--delay", "set-wl"} << "" << "delay" << "error: --delay";
    // "--refuse-login" adds login to the same set that "--refuse" fills, so both appear under
    // refuse.
    QTest::newRow("kind lists") << QStringList{"--no-reply", "wps-pbc,wps-pin", "--refuse-login", "--refuse", "set-mode",
                                               "--duplicate", "survey", "--second-device", "discover"}
                                << "" << "kinds" << "no-reply=wps-pbc,wps-pin refuse=login,set-mode duplicate=survey second=discover";
    QTest::newRow("empty kind list") << QStringList{"--no-reply", ""} << "" << "kinds" << "error: --no-reply";
    // Modes are stored as numbers per kind: cut-tlv reads back as 5 and short as 1. A comma list
    // before the equals sign gives each named kind the same mode, and repeated options add to each
    // other.
    QTest::newRow("malformed") << QStringList{"--malformed", "login=cut-tlv", "--malformed", "discover,logout=short"}
                               << "" << "malformed" << "discover=1 login=5 logout=1";
    QTest::newRow("bad malformed mode") << QStringList{"--malformed", "login=weird"} << "" << "malformed"
                                        << "error: --malformed";
    QTest::newRow("session faults") << QStringList{"--login-port", "6000", "--session-timeout", "2500"} << ""
                                    << "session" << "login-port=6000 timeout=2500";
    QTest::newRow("faults that depend on earlier requests")
        << QStringList{"--no-reply-once", "set-ip,set-wl", "--end-session-on", "wps-pin", "--no-reply-after-change",
                       "get-config"}
        << "" << "once" << "no-reply-once=set-ip,set-wl end-session-on=wps-pin no-reply-after-change=get-config";
    QTest::newRow("default once faults") << QStringList{} << "" << "once"
                                         << "no-reply-once= end-session-on= no-reply-after-change=";
    QTest::newRow("bad end-session kind") << QStringList{"--end-session-on", "nap"} << "" << "once"
                                          << "error: --end-session-on";
    // A login port equal to the main port is not refused but reads back as 0, the same as no
    // separate login port.
    QTest::newRow("login port equal to port") << QStringList{"--login-port", "5432"} << "" << "session"
                                              << "login-port=0 timeout=0";

    // Settings file.
    QTest::newRow("file settings") << QStringList{"--config", "@FILE"} << "# lab\nunicast = yes\nname = \"Lab AP\"\n"
                                   << "names" << "Lab AP";
    // The command line wins even when "--name" comes before "--config".
    QTest::newRow("command line overrides file") << QStringList{"--name", "Cmd", "--config", "@FILE"} << "name = Lab\n"
                                                 << "names" << "Cmd";
    // Each [device] section makes one device with its own name and MAC. A device's own password is
    // kept, while a device without one takes the command-line password, as the next row checks.
    QTest::newRow("file devices") << QStringList{"--config", "@FILE", "--password", "shared"}
                                  << "[device]\nname = One\nmac = 02:00:00:00:00:01\n[device]\nname = Two\n"
                                     "mac = 02:00:00:00:00:02\npassword = own\n"
                                  << "names" << "One,Two";
    QTest::newRow("file devices take the command line") << QStringList{"--config", "@FILE", "--password", "shared"}
                                                        << "[device]\nname = One\n" << "password" << "shared";
    // [device] sections and "--devices" cannot be combined.
    QTest::newRow("file devices and --devices") << QStringList{"--config", "@FILE", "--devices", "2"}
                                                << "[device]\nname = One\n" << "names" << "error: exclude each other";
    QTest::newRow("run option in a device section") << QStringList{"--config", "@FILE"} << "[device]\nunicast = yes\n"
                                                    << "names" << "error: not a device setting";
    QTest::newRow("file line without value") << QStringList{"--config", "@FILE"} << "nonsense\n" << "names"
                                             << "error: expected name = value";
    // Two sections without a MAC would both take the same default MAC, which is refused.
    QTest::newRow("file devices sharing a mac") << QStringList{"--config", "@FILE"}
                                                << "[device]\nname = One\n[device]\nname = Two\n" << "names"
                                                << "error: share one MAC";
    QTest::newRow("missing file") << QStringList{"--config", "/nonexistent/devsim.conf"} << "" << "names"
                                  << "error: cannot read";
}

// Every row writes its file column to a fresh temporary directory, even when the column is empty,
// and each "@FILE" argument is replaced by that file's path before parsing.
void tst_DevsimOptions::parses()
{
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("devsim.conf");
    QFile settings(path);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(file.toUtf8());
    settings.close();
    std::vector<std::string> argv;
    for (const QString& arg : args)
        argv.push_back((arg == "@FILE" ? path : arg).toStdString());

    SimOptions options;
    std::string error;
    const bool ok = ParseSimOptions(argv, options, error);
    // For error rows the parse must fail. Whatever was parsed is shown as the failure message, and
    // mid(7) strips "error: " to leave the piece of the reason to look for.
    if (expected.startsWith("error: ")) {
        QVERIFY2(!ok, qPrintable(Field(options, field)));
        QVERIFY2(Text(error).contains(expected.mid(7)), error.c_str());
        return;
    }
    QVERIFY2(ok, error.c_str());
    QCOMPARE(Field(options, field), expected);
}

// Checks that the usage text names the log line layout, a sample of the bytes it prints, and the
// fault options the other tests use.
void tst_DevsimOptions::helpDescribesTheLog()
{
    // The engine's tests grep the request log: its format is part of the help.
    const QString help = Text(SimUsage());
    for (const char* part : {"op=<code> <NAME> kind=<kind> src=<MAC>", "30:01:01 31:04:C0A80001", "--session-timeout",
                             "--second-device", "--malformed", "--wps-result", "--no-reply-once", "--end-session-on",
                             "--no-reply-after-change"})
        QVERIFY2(help.contains(QLatin1String(part)), part);
}

QTEST_GUILESS_MAIN(tst_DevsimOptions)
#include "tst_DevsimOptions.moc"

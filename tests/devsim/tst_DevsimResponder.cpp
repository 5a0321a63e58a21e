// kva-devsim's answers, in-process: requests are built and enciphered as the
// wizard does, fed to the responder, and its transmissions read back with
// the wizard's own decoders. No sockets.
#include "CSimResponder.h"
#include "Replies.h"
#include "RequestLog.h"
#include "Requests.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// DeviceMac is the default device MAC, the one the options tests expect. OtherPcMac differs from
// PcMac only in its fifth byte.
const MacAddress PcMac = {0x02, 0x4B, 0x56, 0x00, 0x01, 0x01};
const MacAddress OtherPcMac = {0x02, 0x4B, 0x56, 0x00, 0x02, 0x01};
const MacAddress DeviceMac = {0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
constexpr uint32_t PcIp = 0xA9FE0101; // 169.254.1.1
// The log lines below show this port as 5433, and the device's default port as 5432.
constexpr uint16_t PcPort = LocalUdpPort;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// A bad option list here is a fault in the test itself, so qFatal stops the whole run rather than
// failing one case.
SimOptions Options(const QStringList& args)
{
    std::vector<std::string> argv;
    for (const QString& arg : args)
        argv.push_back(arg.toStdString());
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argv, options, error))
        qFatal("bad kva-devsim options: %s", error.c_str());
    return options;
}

// A request as it leaves the wizard: its adapter's MAC, enciphered.
ReceivedDatagram Request(Datagram plain, std::string_view password = "qemtu", const MacAddress& from = PcMac,
                         uint16_t toPort = DefaultDevicePort)
{
    // The source MAC goes into the header before the payload is enciphered with the password. The
    // result comes from PcIp and PcPort and is addressed to toPort, which the login-port test
    // varies.
    SetSourceMac(plain, from);
    EncipherPayload(plain, password);
    return {plain, PcIp, PcPort, toPort};
}

// A reply as the wizard reads it: header and deciphered payload.
struct Reply {
    // The header as it was read from the bytes before deciphering.
    PacketHeader Header;
    // A copy of the sent bytes whose payload has been deciphered in place.
    Datagram Plain;
    std::span<const uint8_t> Payload() const { return PayloadOf(Plain); }
};

// The header is read first and the payload then deciphered with the given password. ReadHeader's
// result is not checked here; callers assert the operation instead. Discovery replies are read
// without this helper, because their payload is not enciphered.
Reply Read(const Transmission& send, std::string_view password = "qemtu")
{
    Reply reply;
    reply.Plain = send.Bytes;
    ReadHeader(reply.Plain, reply.Header);
    DecipherPayload(reply.Plain, password);
    return reply;
}

// A login to the given device whose auth text is arbitrary rather than the one BuildLogin puts in,
// so a device can be shown to refuse it even when the password is right.
Datagram ForgedLogin(const MacAddress& device, std::string_view auth)
{
    PacketBuilder b(PcMac, OP_LOGIN);
    b.AddTlv(TLVTYPE_OTHER_DEST_MAC, device);
    b.AddText(TLVTYPE_OTHER_AUTH, auth);
    return b.Finish();
}

// The configuration a get-config reply carries, as the wizard stores it.
QString ConfigText(const Reply& reply)
{
    // DecodeGetConfigReply applies its values onto default-constructed settings, so values a reply
    // leaves out show their defaults.
    int32_t mode = 0;
    IpConfig ip;
    WlConfig wl;
    DecodeGetConfigReply(reply.Payload()).ApplyTo(mode, ip, wl);
    return QStringLiteral("mode=%1 ip=%2 %3/%4 gw=%5 ssid=%6 sec=%7 wpa=%8/%9")
        .arg(mode)
        .arg(ip.IP_MODE)
        .arg(Text(Ipv4Text(ip.LAN_IP)), Text(Ipv4Text(ip.LAN_NETMASK)), Text(Ipv4Text(ip.LAN_GATEWAY)),
             QString::fromLatin1(wl.WL_SSID))
        .arg(wl.WL_SECURITY_MODE)
        .arg(wl.WL_WPA_MODE)
        .arg(wl.WL_WPA_CIPHER);
}

// The result byte of a reply that carries only a result, such as set, logout and WPS replies.
uint8_t ResultOf(const Transmission& send, std::string_view password = "qemtu")
{
    return DecodeResultReply(Read(send, password).Payload()).Result;
}

// A responder with one logged-in session of PcMac at time 0.
struct LoggedIn {
    // Every LoggedIn session starts at time 0 with PcMac on the default port. Delays and timeouts
    // in the tests are counted from there. qFatal stops the run if the last reply is missing or
    // its result is not 1.
    explicit LoggedIn(const QStringList& args) : Responder(Options(args))
    {
        const auto out = Responder.Receive(Request(BuildLogin(PcMac, DeviceMac)), 0);
        if (out.Sends.empty() || DecodeLoginReply(Read(out.Sends.back()).Payload()).Result != 1)
            qFatal("login failed: %s", out.LogLine.c_str());
    }
    // Always from PcMac with the default password, so the session made in the constructor is the
    // one that answers.
    ResponderOutput Send(Datagram plain, int64_t nowMs = 0, uint16_t toPort = DefaultDevicePort)
    {
        return Responder.Receive(Request(std::move(plain), "qemtu", PcMac, toPort), nowMs);
    }
    // Anything but exactly one reply reads as "no reply". A held-back, delayed or refused
    // get-config, or a duplicated one, therefore cannot pass as a configuration.
    QString Config(int64_t nowMs = 0)
    {
        const auto out = Send(BuildGetConfig(PcMac), nowMs);
        return out.Sends.size() == 1 ? ConfigText(Read(out.Sends[0])) : QStringLiteral("no reply");
    }
    // Declared after the methods, but it is initialised in the constructor's member list, before
    // the body sends the login.
    CSimResponder Responder;
};

// WPA mode and cipher 1 and the key "secret123" are set whatever the security mode, so "sec" alone
// tells the rows apart.
WlConfig Wireless(std::string_view ssid, int32_t security)
{
    WlConfig wl;
    CopyText(wl.WL_SSID, ssid);
    wl.WL_SECURITY_MODE = security;
    wl.WL_WPA_MODE = 1;
    wl.WL_WPA_CIPHER = 1;
    CopyText(wl.WL_WPA_PSK, "secret123");
    return wl;
}

Datagram SetRequest(const QString& name)
{
    IpConfig ip;
    ip.IP_MODE = 0;
    ip.LAN_IP = 0x0A010203;      // 10.1.2.3
    ip.LAN_NETMASK = 0xFFFF0000; // 255.255.0.0
    ip.LAN_GATEWAY = 0x0A010001; // 10.1.0.1
    if (name == "static ip")
        return BuildIPSetting(PcMac, ip);
    if (name == "static ip without address") {
        // A static address of zero, which the device answers with result 0 while leaving its
        // settings as they were.
        ip.LAN_IP = 0;
        return BuildIPSetting(PcMac, ip);
    }
    if (name == "wireless")
        return BuildWlSetting(PcMac, Wireless("NewNet", 2));
    if (name == "bridge mode")
        return BuildSetMode(PcMac, DEVICE_WBRIDGE);
    // Mode 3 is neither AP (1) nor bridge (2), so the device refuses it.
    if (name == "mode 3")
        return BuildSetMode(PcMac, 3);
    if (name == "client wireless")
        return BuildWlStationSetting(PcMac, Wireless("Upstream", 2));
    qFatal("no such request");
}

} // namespace

class tst_DevsimResponder : public QObject {
    Q_OBJECT

private slots:
    void discoveryIsAnsweredByEveryDevice_data();
    void discoveryIsAnsweredByEveryDevice();
    void loginIsCheckedByTheAddressedDevice_data();
    void loginIsCheckedByTheAddressedDevice();
    void sessionAnswersOnlyItsClient();
    void setChangesTheNextGetConfig_data();
    void setChangesTheNextGetConfig();
    void stateTextFollowsChanges_data();
    void stateTextFollowsChanges();
    void getModeCarriesOnlyTheMode();
    void surveyCarriesEntriesOf49Bytes_data();
    void surveyCarriesEntriesOf49Bytes();
    void clientPinIsSentAsText();
    void wpsSendsStatusEvents_data();
    void wpsSendsStatusEvents();
    void wpsEventsStopWithTheSession();
    void delayedReplyComesLater();
    void noReplyStillCarriesTheRequestOut();
    void duplicateAndSecondDeviceReplies();
    void malformedCopyGoesFirst_data();
    void malformedCopyGoesFirst();
    void unicastGoesToTheRequester();
    void loginPortServesTheSession();
    void idleSessionTimesOut();
    void logLineShowsWhatWasSent_data();
    void logLineShowsWhatWasSent();
    void onceAndAfterChangeFaults_data();
    void onceAndAfterChangeFaults();
};

void tst_DevsimResponder::discoveryIsAnsweredByEveryDevice_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("logDevice");
    // With one device the log names its MAC; with several it shows "*". A password other than the
    // default is set to show that discovery is answered in plain text.
    QTest::newRow("one device") << QStringList{"--password", "secret"} << QStringList{"KVA-410BRX"}
                                << "02:4B:56:41:10:01";
    QTest::newRow("three devices") << QStringList{"--devices", "3", "--name", "Lab"}
                                   << QStringList{"Lab-1", "Lab-2", "Lab-3"} << "*";
}

void tst_DevsimResponder::discoveryIsAnsweredByEveryDevice()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, names);
    QFETCH(QString, logDevice);
    // One discovery produces one broadcast per device, in device index order, each from the device
    // port to the PC's port and carrying that device's MAC as its source.
    CSimResponder responder(Options(args));
    const ResponderOutput out = responder.Receive(Request(BuildDiscover(PcMac)), 0);
    QCOMPARE(out.Sends.size(), std::size_t(names.size()));
    for (int n = 0; n < names.size(); ++n) {
        const Transmission& send = out.Sends[n];
        QVERIFY(send.Broadcast);
        QCOMPARE(send.DestPort, PcPort);
        QCOMPARE(send.SourcePort, DefaultDevicePort);
        PacketHeader header;
        QVERIFY(ReadHeader(send.Bytes, header));
        QCOMPARE(header.Operation, uint8_t(OP_DISCOVER));
        QCOMPARE(header.SourceMac, responder.Device(n).Mac());
        // Plain text, whatever the password.
        const DiscoverReply reply = DecodeDiscoverReply(PayloadOf(send.Bytes));
        QVERIFY(reply.Valid);
        QCOMPARE(QString::fromLatin1(reply.DevName), names[n]);
    }
    // The log records the request's source MAC, its IP and port, and the port it arrived on.
    QVERIFY2(Text(out.LogLine).contains("op=0 DISCOVER kind=discover src=02:4B:56:00:01:01 from=169.254.1.1:5433 "
                                        "port=5432 dev=" + logDevice + " answer=reply"),
             out.LogLine.c_str());
}

void tst_DevsimResponder::loginIsCheckedByTheAddressedDevice_data()
{
    QTest::addColumn<QStringList>("args");
    // The password the request is enciphered with; the device checks it against its own.
    QTest::addColumn<QString>("password"); // the one the user typed
    QTest::addColumn<QString>("auth");     // empty: the right text
    QTest::addColumn<int>("target");       // the addressed device
    // One entry per reply, for example "0=1:5432" for device 0 accepting with port 5432. The port
    // appears only when the reply carries one.
    QTest::addColumn<QString>("replies");  // device index=result[:port], in order
    QTest::addColumn<QString>("logAnswer");

    QTest::newRow("right password") << QStringList{} << "qemtu" << "" << 0 << "0=1:5432" << "answer=reply";
    // With a wrong password the log shows "dev=*" rather than one device, and every device
    // refuses, as the two-device row checks.
    QTest::newRow("wrong password") << QStringList{} << "nope" << "" << 0 << "0=0" << "dev=* answer=refused raw=";
    // With the right password but the wrong auth text, only the addressed device refuses, and the
    // log names it.
    QTest::newRow("wrong text") << QStringList{} << "qemtu" << "Peer unit QX-77 has passed" << 0 << "0=0"
                                << "dev=02:4B:56:41:10:01 answer=refused";
    QTest::newRow("refused by option") << QStringList{"--refuse-login"} << "qemtu" << "" << 0 << "0=0"
                                       << "answer=refused";
    QTest::newRow("empty password") << QStringList{"--password", ""} << "" << "" << 0 << "0=1:5432" << "answer=reply";
    // The accepted login reply names the login port instead of the default one.
    QTest::newRow("other port named") << QStringList{"--login-port", "6000"} << "qemtu" << "" << 0 << "0=1:6000"
                                      << "answer=reply";
    // Only the addressed device answers a good login; the other stays silent.
    QTest::newRow("second of two answers alone") << QStringList{"--devices", "2"} << "qemtu" << "" << 1 << "1=1:5432"
                                                 << "dev=02:4B:56:41:10:02 answer=reply";
    QTest::newRow("wrong password, every device refuses") << QStringList{"--devices", "2"} << "nope" << "" << 1
                                                          << "0=0 1=0" << "dev=* answer=refused";
    // The option suppresses the reply entirely, and the log gives the reason after "none:".
    QTest::newRow("no reply by option") << QStringList{"--no-reply", "login"} << "qemtu" << "" << 0 << ""
                                        << "answer=none:option";
}

void tst_DevsimResponder::loginIsCheckedByTheAddressedDevice()
{
    QFETCH(QStringList, args);
    QFETCH(QString, password);
    QFETCH(QString, auth);
    QFETCH(int, target);
    QFETCH(QString, replies);
    QFETCH(QString, logAnswer);
    CSimResponder responder(Options(args));
    const MacAddress device = responder.Device(target).Mac();
    // An empty auth column means an ordinary login to the target; anything else forges one with
    // that text.
    const Datagram login = auth.isEmpty() ? BuildLogin(PcMac, device) : ForgedLogin(device, auth.toStdString());
    const ResponderOutput out = responder.Receive(Request(login, password.toStdString()), 0);

    QStringList got;
    for (const Transmission& send : out.Sends) {
        // Replies are deciphered with device 0's password, which every device here shares because
        // no row gives devices their own.
        const Reply reply = Read(send, responder.Device(0).Settings().Password);
        QCOMPARE(reply.Header.Operation, uint8_t(OP_LOGIN));
        // Finds the device index by matching the reply's source MAC against each device in turn.
        std::size_t index = 0;
        while (responder.Device(index).Mac() != reply.Header.SourceMac)
            ++index;
        const LoginReply decoded = DecodeLoginReply(reply.Payload());
        QString text = QStringLiteral("%1=%2").arg(index).arg(decoded.Result);
        if (decoded.Port)
            text += QStringLiteral(":%1").arg(*decoded.Port);
        got << text;
    }
    QCOMPARE(got.join(' '), replies);
    QVERIFY2(Text(out.LogLine).contains("op=1 LOGIN kind=login") && Text(out.LogLine).contains(logAnswer),
             out.LogLine.c_str());
}

// Walks one session through its life: no answer before login, another client locked out while it
// lasts, a repeated login accepted, and silence after logout.
void tst_DevsimResponder::sessionAnswersOnlyItsClient()
{
    CSimResponder responder(Options({}));
    // Nothing but discovery and login before a login.
    ResponderOutput out = responder.Receive(Request(BuildGetConfig(PcMac)), 0);
    QVERIFY(out.Sends.empty());
    QVERIFY2(Text(out.LogLine).contains("dev=- answer=none:no-session raw="), out.LogLine.c_str());

    out = responder.Receive(Request(BuildLogin(PcMac, DeviceMac)), 0);
    QCOMPARE(out.Sends.size(), std::size_t(1));
    // Another client gets neither answers nor a session of its own.
    QVERIFY(responder.Receive(Request(BuildGetConfig(OtherPcMac), "qemtu", OtherPcMac), 0).Sends.empty());
    // The other client's login is answered, with result 0, so it learns that it was refused.
    out = responder.Receive(Request(BuildLogin(OtherPcMac, DeviceMac), "qemtu", OtherPcMac), 0);
    QCOMPARE(out.Sends.size(), std::size_t(1));
    QCOMPARE(DecodeLoginReply(Read(out.Sends[0]).Payload()).Result, uint8_t(0));
    // The session's client is answered, and a login again is fine.
    QCOMPARE(responder.Receive(Request(BuildGetConfig(PcMac)), 0).Sends.size(), std::size_t(1));
    // A second login by the client that already holds the session succeeds.
    out = responder.Receive(Request(BuildLogin(PcMac, DeviceMac)), 0);
    QCOMPARE(DecodeLoginReply(Read(out.Sends[0]).Payload()).Result, uint8_t(1));
    // Logout ends it.
    out = responder.Receive(Request(BuildLogout(PcMac)), 0);
    QCOMPARE(out.Sends.size(), std::size_t(1));
    QCOMPARE(Read(out.Sends[0]).Header.Operation, uint8_t(OP_LOGOUT));
    QCOMPARE(ResultOf(out.Sends[0]), uint8_t(1));
    // After logout the same client gets no reply, just as before its first login.
    QVERIFY(responder.Receive(Request(BuildGetConfig(PcMac)), 0).Sends.empty());
}

void tst_DevsimResponder::setChangesTheNextGetConfig_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("config");
    // The default device as get-config reports it. Refused or invalid sets must leave exactly
    // this.
    const QString fresh = "mode=1 ip=1 192.168.1.254/255.255.255.0 gw=192.168.1.1 ssid=KVA-410BRX sec=0 wpa=2/2";
    QTest::newRow("static ip") << QStringList{} << "static ip" << 1
                               << "mode=1 ip=0 10.1.2.3/255.255.0.0 gw=10.1.0.1 ssid=KVA-410BRX sec=0 wpa=2/2";
    QTest::newRow("static ip without address") << QStringList{} << "static ip without address" << 0 << fresh;
    QTest::newRow("wireless") << QStringList{} << "wireless" << 1
                              << "mode=1 ip=1 192.168.1.254/255.255.255.0 gw=192.168.1.1 ssid=NewNet sec=2 wpa=1/1";
    QTest::newRow("wireless refused") << QStringList{"--refuse", "set-wl"} << "wireless" << 0 << fresh;
    // Bridge mode reads back the client side's wireless settings.
    QTest::newRow("bridge mode") << QStringList{"--station-ssid", "Upstream0"} << "bridge mode" << 1
                                 << "mode=2 ip=1 192.168.1.254/255.255.255.0 gw=192.168.1.1 ssid=Upstream0 sec=0 wpa=2/2";
    // Mode 3 is refused with result 0 and the mode stays AP.
    QTest::newRow("mode 3") << QStringList{} << "mode 3" << 0 << fresh;
    QTest::newRow("client wireless") << QStringList{"--mode", "bridge"} << "client wireless" << 1
                                     << "mode=2 ip=1 192.168.1.254/255.255.255.0 gw=192.168.1.1 ssid=Upstream sec=2 wpa=1/1";
    // Setting the client side while in AP mode is accepted, yet get-config still reports the
    // access-point side.
    QTest::newRow("client wireless leaves the access point") << QStringList{} << "client wireless" << 1 << fresh;
}

void tst_DevsimResponder::setChangesTheNextGetConfig()
{
    QFETCH(QStringList, args);
    QFETCH(QString, request);
    QFETCH(int, result);
    QFETCH(QString, config);
    LoggedIn device(args);
    const Datagram set = SetRequest(request);
    // The reply must carry the same operation as the request, taken from the built bytes rather
    // than named per row.
    const uint8_t op = set[OperationOffset];
    const ResponderOutput out = device.Send(set);
    QCOMPARE(out.Sends.size(), std::size_t(1));
    QCOMPARE(Read(out.Sends[0]).Header.Operation, op);
    QCOMPARE(int(ResultOf(out.Sends[0])), result);
    QCOMPARE(device.Config(), config);
}

void tst_DevsimResponder::stateTextFollowsChanges_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("request");
    // How many changes the request should add to ConfigChanges: 1 for an accepted set, 0 for a
    // refused one.
    QTest::addColumn<int>("changes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("static ip") << QStringList{} << "static ip" << 1
                               << QStringList{"ip-mode = static", "lan-ip = 10.1.2.3", "netmask = 255.255.0.0",
                                              "gateway = 10.1.0.1", "mode = ap"};
    QTest::newRow("wireless") << QStringList{} << "wireless" << 1
                              << QStringList{"ssid = NewNet", "security = wpa", "wpa-mode = 1", "wpa-psk = secret123",
                                             "station-ssid = "};
    QTest::newRow("wireless refused") << QStringList{"--refuse", "set-wl"} << "wireless" << 0
                                      << QStringList{"ssid = KVA-410BRX", "security = none"};
    QTest::newRow("bridge mode") << QStringList{} << "bridge mode" << 1 << QStringList{"mode = bridge"};
    // An SSID with leading and trailing spaces is written quoted, so it reads back unchanged.
    QTest::newRow("client wireless") << QStringList{"--mode", "bridge", "--ssid", " Spaced "} << "client wireless" << 1
                                     << QStringList{"station-ssid = Upstream", "station-security = wpa", "station-wpa-mode = 1",
                                                    "station-wpa-psk = secret123", "ssid = \" Spaced \""};
}

void tst_DevsimResponder::stateTextFollowsChanges()
{
    QFETCH(QStringList, args);
    QFETCH(QString, request);
    QFETCH(int, changes);
    QFETCH(QStringList, lines);
    LoggedIn device(args);
    // The counter is compared as a difference, so changes made by the login in LoggedIn do not
    // count.
    const uint64_t before = device.Responder.ConfigChanges();
    device.Send(SetRequest(request));
    QCOMPARE(int(device.Responder.ConfigChanges() - before), changes);
    const QString state = Text(device.Responder.StateText());
    const QStringList stateLines = state.split('\n');
    for (const QString& line : lines)
        QVERIFY2(stateLines.contains(line), qPrintable(line + " not in\n" + state));

    // Read back as a settings file, it makes the same device.
    QTemporaryDir dir;
    QFile file(dir.filePath("state"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(state.toUtf8());
    file.close();
    // The reloaded device's state must match line for line, so any setting a change touched must
    // be written in a form the settings-file parser accepts.
    const CSimResponder reloaded(Options({"--config", file.fileName()}));
    QCOMPARE(Text(reloaded.StateText()).split('\n'), stateLines);
}

void tst_DevsimResponder::getModeCarriesOnlyTheMode()
{
    LoggedIn device({"--mode", "bridge"});
    const ResponderOutput out = device.Send(BuildGetMode(PcMac));
    QCOMPARE(out.Sends.size(), std::size_t(1));
    // A get-mode reply is decoded with the get-config decoder and must carry exactly one value,
    // the device mode.
    const GetConfigReply reply = DecodeGetConfigReply(Read(out.Sends[0]).Payload());
    QCOMPARE(reply.Values.size(), std::size_t(1));
    QCOMPARE(reply.Values[0].Type, uint8_t(DEVICE_MODE));
    QCOMPARE(reply.Values[0].Number, uint32_t(DEVICE_WBRIDGE));
}

void tst_DevsimResponder::surveyCarriesEntriesOf49Bytes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("first");
    // The first default entry is HomeNet with signal 86 and WPS.
    QTest::newRow("defaults") << QStringList{} << 5 << "HomeNet 86% ch6 enc3 auth3 wps1";
    QTest::newRow("one of 32 characters")
        << QStringList{"--ap", QString(32, 'X') + ",02:00:00:00:00:09,100,13,4,7,0,1,1"} << 1
        << QString(32, 'X') + " 100% ch13 enc4 auth7 wps0";
    QTest::newRow("none") << QStringList{"--no-aps"} << 0 << "";
    // 1336 entries of 49 bytes each, 65464 bytes in one payload. The options tests refuse 1337.
    QTest::newRow("as many as one reply holds") << QStringList{"--aps", "1336"} << 1336
                                                << "AP-0001 0% ch1 enc0 auth0 wps1";
    // an SSID that is not UTF-8 and the signal text "abc"
    QTest::newRow("byte for byte, after the others")
        << QStringList{"--ap-raw", "014F6464FF0000000000000000000000000000000000000000000000000000000002300000000161626336000003060001", "--ap", "Foo,02:00:00:00:00:01,50,6,3,3,1"} << 2
        << "Foo 50% ch6 enc3 auth3 wps1";
    QTest::newRow("byte for byte") << QStringList{"--ap-raw", "014F6464FF0000000000000000000000000000000000000000000000000000000002300000000161626336000003060001"} << 1
                                   << QString::fromLatin1("Odd\xFF 0% ch6 enc3 auth6 wps1");
}

// The payload must be exactly 49 bytes per entry, with nothing before or after them.
void tst_DevsimResponder::surveyCarriesEntriesOf49Bytes()
{
    QFETCH(QStringList, args);
    QFETCH(int, entries);
    QFETCH(QString, first);
    LoggedIn device(args);
    const ResponderOutput out = device.Send(BuildSiteSurvey(PcMac));
    QCOMPARE(out.Sends.size(), std::size_t(1));
    const Reply reply = Read(out.Sends[0]);
    QCOMPARE(reply.Header.Operation, uint8_t(OP_SITE_SURVEY));
    QCOMPARE(reply.Payload().size(), std::size_t(49 * entries));
    const SurveyReply survey = DecodeSurveyReply(reply.Payload());
    QCOMPARE(int(survey.Entries.size()), entries);
    if (entries == 0)
        return;
    const SurveyEntry& e = survey.Entries[0];
    QCOMPARE(QStringLiteral("%1 %2% ch%3 enc%4 auth%5 wps%6")
                 .arg(QString::fromLatin1(e.Ssid))
                 .arg(e.Signal)
                 .arg(e.Channel)
                 .arg(e.Encryption)
                 .arg(e.Authentication)
                 .arg(int(e.WpsCapable)),
             first);
}

void tst_DevsimResponder::clientPinIsSentAsText()
{
    // The leading zero shows that the client PIN travels as text, not as a number.
    LoggedIn device({"--client-pin", "01234565"});
    const ResponderOutput out = device.Send(BuildStationGetConfig(PcMac));
    QCOMPARE(out.Sends.size(), std::size_t(1));
    const Reply reply = Read(out.Sends[0]);
    QCOMPARE(reply.Header.Operation, uint8_t(OP_STATION_GET_CONFIG));
    const StationGetConfigReply decoded = DecodeStationGetConfigReply(reply.Payload());
    QVERIFY(decoded.HasPin);
    QCOMPARE(QString::fromLatin1(decoded.ApClientPin), QStringLiteral("01234565"));
}

void tst_DevsimResponder::wpsSendsStatusEvents_data()
{
    QTest::addColumn<QStringList>("args");
    // "pbc", or "pin " followed by a number in AP mode or an SSID in bridge mode.
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("ssidAfter"); // the SSID get-config reads at the end

    QTest::newRow("configured") << QStringList{} << "pbc" << 1 << "3,4,6,11,24,25,34" << "KVA-410BRX";
    QTest::newRow("idle") << QStringList{"--wps-result", "idle"} << "pbc" << 1 << "3,4,6,11,24,25,1" << "KVA-410BRX";
    QTest::newRow("failure") << QStringList{"--wps-result", "fail", "--wps-progress", "9"} << "pbc" << 1 << "3,9,2"
                             << "KVA-410BRX";
    QTest::newRow("no final status") << QStringList{"--wps-result", "none"} << "pbc" << 1 << "3,4,6,11,24,25"
                                     << "KVA-410BRX";
    QTest::newRow("silent") << QStringList{"--wps-result", "silent"} << "pbc" << 1 << "" << "KVA-410BRX";
    // An empty progress list leaves only the start code 3 and the final code.
    QTest::newRow("access point PIN") << QStringList{"--wps-progress", ""} << "pin 1234565" << 1 << "3,34"
                                      << "KVA-410BRX";
    QTest::newRow("access point PIN refused") << QStringList{"--refuse", "wps-pin"} << "pin 1234565" << 0 << ""
                                              << "KVA-410BRX";
    QTest::newRow("client PIN joins the named network")
        << QStringList{"--mode", "bridge", "--wps-progress", ""} << "pin Office-5F" << 1 << "3,34" << "Office-5F";
    // HomeNet has the strongest default signal (86 against 64, 41, 22 and 9), so it is the network
    // a client push-button run joins.
    QTest::newRow("client push button joins the strongest")
        << QStringList{"--mode", "bridge", "--wps-progress", ""} << "pbc" << 1 << "3,34" << "HomeNet";
    // A failed client run still answers the request with result 1, but afterwards the device
    // reports an empty SSID.
    QTest::newRow("client run that fails joins nothing")
        << QStringList{"--mode", "bridge", "--wps-progress", "", "--wps-result", "fail"} << "pbc" << 1 << "3,2" << "";
}

void tst_DevsimResponder::wpsSendsStatusEvents()
{
    QFETCH(QStringList, args);
    QFETCH(QString, method);
    QFETCH(int, result);
    QFETCH(QString, codes);
    QFETCH(QString, ssidAfter);
    // A step of 100 ms puts the longest list, seven codes, at 700 ms at most, well inside the 2000
    // ms polled below.
    LoggedIn device(args + QStringList{"--wps-delay", "100"});
    const int32_t mode = device.Responder.Device(0).Settings().Mode;
    // Drops "pin " from the method. In AP mode the rest is sent as a number, in bridge mode as an
    // SSID.
    const QString pin = method.mid(4);
    const Datagram request = method == "pbc"        ? BuildWPSPBC(PcMac)
                             : mode == DEVICE_AP ? BuildWPSPIN(PcMac, pin.toUInt())
                                                  : BuildWPSPIN(PcMac, pin.toStdString());
    const ResponderOutput out = device.Send(request);
    QCOMPARE(out.Sends.size(), std::size_t(1));
    QCOMPARE(int(ResultOf(out.Sends[0])), result);

    QStringList got;
    // Polls every 50 ms up to 2000. Each due transmission must be a status event sent to the PC's
    // port and must not be the session time-out.
    for (int64_t now = 0; now <= 2000; now += 50) {
        for (const Transmission& send : device.Responder.TakeDue(now)) {
            const Reply event = Read(send);
            QCOMPARE(event.Header.Operation, uint8_t(OP_EVENT));
            QCOMPARE(send.DestPort, PcPort);
            const EventReply decoded = DecodeEventReply(event.Payload());
            QVERIFY(!decoded.ConnectTimeout);
            for (uint32_t code : decoded.WpsStatus)
                got << QString::number(code);
        }
    }
    QCOMPARE(got.join(','), codes);
    // Nothing may remain scheduled once the run is over.
    QVERIFY(!device.Responder.NextDueMs());
    // The SSID is checked at 2000 ms, after every event is out, so a client run's join is in
    // effect by then.
    QVERIFY2(device.Config(2000).contains(" ssid=" + ssidAfter + " "), qPrintable(device.Config(2000)));
}

void tst_DevsimResponder::wpsEventsStopWithTheSession()
{
    LoggedIn device({"--wps-delay", "100"});
    QCOMPARE(ResultOf(device.Send(BuildWPSPBC(PcMac)).Sends.at(0)), uint8_t(1));
    // At 100 ms exactly one event is due: the first of the run.
    QCOMPARE(device.Responder.TakeDue(100).size(), std::size_t(1)); // "Start WSC Process"
    QCOMPARE(ResultOf(device.Send(BuildLogout(PcMac), 150).Sends.at(0)), uint8_t(1));
    // Logging out at 150 ms drops the rest of the run, so nothing comes due even at 5000 ms.
    QVERIFY(device.Responder.TakeDue(5000).empty());
}

void tst_DevsimResponder::delayedReplyComesLater()
{
    // A request at 1000 with a 300 ms delay is due at 1300: nothing is sent at once, nothing by
    // 1299, and the reply comes at 1300.
    LoggedIn device({"--delay", "get-config=300"});
    QVERIFY(device.Send(BuildGetConfig(PcMac), 1000).Sends.empty());
    QCOMPARE(device.Responder.NextDueMs(), std::optional<int64_t>(1300));
    QVERIFY(device.Responder.TakeDue(1299).empty());
    const std::vector<Transmission> due = device.Responder.TakeDue(1300);
    QCOMPARE(due.size(), std::size_t(1));
    QCOMPARE(Read(due[0]).Header.Operation, uint8_t(OP_GET_CONFIG));
}

void tst_DevsimResponder::noReplyStillCarriesTheRequestOut()
{
    LoggedIn device({"--no-reply", "set-wl"});
    // The reply is held back, but the change itself is applied, as the get-config below shows.
    const ResponderOutput out = device.Send(BuildWlSetting(PcMac, Wireless("Quiet", 0)));
    QVERIFY(out.Sends.empty());
    QVERIFY2(Text(out.LogLine).contains("kind=set-wl") && Text(out.LogLine).contains("answer=none:option"),
             out.LogLine.c_str());
    QVERIFY(device.Config().contains(" ssid=Quiet "));
}

void tst_DevsimResponder::duplicateAndSecondDeviceReplies()
{
    LoggedIn device({"--duplicate", "get-config", "--second-device", "get-config"});
    const ResponderOutput out = device.Send(BuildGetConfig(PcMac));
    // The second device's copy first, then the reply twice.
    QCOMPARE(out.Sends.size(), std::size_t(3));
    // The second device uses the first device's MAC with its fourth byte changed from 0x41 to
    // 0xC1.
    const MacAddress second = {0x02, 0x4B, 0x56, 0xC1, 0x10, 0x01};
    QCOMPARE(Read(out.Sends[0]).Header.SourceMac, second);
    QCOMPARE(Read(out.Sends[1]).Header.SourceMac, DeviceMac);
    // The two copies from the real device are identical byte for byte, and all three report the
    // same configuration.
    QVERIFY(out.Sends[1].Bytes == out.Sends[2].Bytes);
    for (const Transmission& send : out.Sends)
        QCOMPARE(ConfigText(Read(send)), ConfigText(Read(out.Sends[1])));
}

void tst_DevsimResponder::malformedCopyGoesFirst_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("check");
    // The check column is the AcceptResult expected for the malformed copy; a cut item still
    // passes every header check.
    QTest::newRow("short") << "short" << int(AcceptResult::FailLength);
    QTest::newRow("magic") << "magic" << int(AcceptResult::FailMagic);
    QTest::newRow("version") << "version" << int(AcceptResult::FailVersion);
    QTest::newRow("total length") << "total-length" << int(AcceptResult::FailTotalLength);
    QTest::newRow("cut item") << "cut-tlv" << int(AcceptResult::Accepted);
}

void tst_DevsimResponder::malformedCopyGoesFirst()
{
    QFETCH(QString, mode);
    QFETCH(int, check);
    LoggedIn device({"--malformed", "get-config=" + mode});
    const ResponderOutput out = device.Send(BuildGetConfig(PcMac));
    // The malformed copy comes first, then the correct reply, and the correct one must pass the
    // same check cleanly.
    QCOMPARE(out.Sends.size(), std::size_t(2));
    const MacAddress pc[] = {PcMac};
    QCOMPARE(int(CheckDatagram(out.Sends[0].Bytes, pc, BroadcastMac)), check);
    if (mode == "cut-tlv") {
        const Reply cut = Read(out.Sends[0]);
        QVERIFY(WalkTlvs(cut.Payload()).NotEnoughBytes);
        // The cut copy is one byte shorter than the correct reply, and walking its items runs out
        // of bytes.
        QCOMPARE(cut.Plain.size(), out.Sends[1].Bytes.size() - 1);
    }
    QCOMPARE(CheckDatagram(out.Sends[1].Bytes, pc, BroadcastMac), AcceptResult::Accepted);
    QVERIFY(!WalkTlvs(Read(out.Sends[1]).Payload()).NotEnoughBytes);
}

void tst_DevsimResponder::unicastGoesToTheRequester()
{
    LoggedIn device({"--unicast"});
    const ResponderOutput out = device.Send(BuildGetConfig(PcMac));
    QCOMPARE(out.Sends.size(), std::size_t(1));
    // With "--unicast" the reply goes only to the requester's IP and port instead of being
    // broadcast.
    QVERIFY(!out.Sends[0].Broadcast);
    QCOMPARE(out.Sends[0].DestIp, PcIp);
    QCOMPARE(out.Sends[0].DestPort, PcPort);
}

void tst_DevsimResponder::loginPortServesTheSession()
{
    LoggedIn device({"--login-port", "6000"});
    // The responder listens on both ports once a login port is set.
    QCOMPARE(device.Responder.ListenPorts(), (std::vector<uint16_t>{5432, 6000}));
    // After the login, requests on the default port are ignored and logged as wrong-port. On port
    // 6000 they are answered, from 6000.
    ResponderOutput out = device.Send(BuildGetConfig(PcMac), 0, 5432);
    QVERIFY(out.Sends.empty());
    QVERIFY2(Text(out.LogLine).contains("answer=none:wrong-port"), out.LogLine.c_str());
    out = device.Send(BuildGetConfig(PcMac), 0, 6000);
    QCOMPARE(out.Sends.size(), std::size_t(1));
    QCOMPARE(out.Sends[0].SourcePort, uint16_t(6000));
}

void tst_DevsimResponder::idleSessionTimesOut()
{
    LoggedIn device({"--session-timeout", "1000"});
    // The login at time 0 plus a 1000 ms timeout puts the first deadline at 1000. A request at 500
    // moves it to 1500.
    QCOMPARE(device.Responder.NextDueMs(), std::optional<int64_t>(1000));
    // A request keeps the session alive.
    QVERIFY(device.Config(500) != "no reply");
    QCOMPARE(device.Responder.NextDueMs(), std::optional<int64_t>(1500));
    QVERIFY(device.Responder.TakeDue(1499).empty());
    // At the deadline the session ends with one time-out event, after which get-config goes
    // unanswered and nothing stays scheduled.
    const std::vector<Transmission> due = device.Responder.TakeDue(1500);
    QCOMPARE(due.size(), std::size_t(1));
    const Reply event = Read(due[0]);
    QCOMPARE(event.Header.Operation, uint8_t(OP_EVENT));
    QVERIFY(DecodeEventReply(event.Payload()).ConnectTimeout);
    QCOMPARE(device.Config(1600), QStringLiteral("no reply"));
    QVERIFY(!device.Responder.NextDueMs());
}

void tst_DevsimResponder::logLineShowsWhatWasSent_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("line");
    // The part shared by every answered line. Each row then adds the request's items as hex bytes,
    // if it has any.
    const QString head = "src=02:4B:56:00:01:01 from=169.254.1.1:5433 port=5432 dev=02:4B:56:41:10:01 answer=reply";
    QTest::newRow("automatic address") << "auto ip" << "op=4 SET_CONFIG kind=set-ip " + head + " 30:01:01";
    QTest::newRow("push button") << "pbc" << "op=4 SET_CONFIG kind=wps-pbc " + head + " 6B:00";
    QTest::newRow("get config") << "get config" << "op=3 GET_CONFIG kind=get-config " + head + " 93:01:00";
    QTest::newRow("survey") << "survey" << "op=7 SITE_SURVEY kind=survey " + head;
    // Bytes after the last whole item are logged after "cut=".
    QTest::newRow("cut item") << "cut" << "op=3 GET_CONFIG kind=get-config " + head + " 93:01:00 cut=5301";
    QTest::newRow("too short") << "short" << "rejected length from=169.254.1.1:5433 size=10";
    // A datagram carrying the device's own MAC is rejected before any session check.
    QTest::newRow("from the device itself") << "own" << "rejected own-mac from=169.254.1.1:5433 size=18";
}

void tst_DevsimResponder::logLineShowsWhatWasSent()
{
    QFETCH(QString, request);
    QFETCH(QString, line);
    LoggedIn device({});
    IpConfig automatic;
    automatic.IP_MODE = 1;
    Datagram plain;
    // Only the first five names build a request. For "short" and "own" the plain datagram stays
    // empty, and the bytes are replaced after enciphering.
    if (request == "auto ip") {
        plain = BuildIPSetting(PcMac, automatic);
    } else if (request == "pbc") {
        plain = BuildWPSPBC(PcMac);
    } else if (request == "get config") {
        plain = BuildGetConfig(PcMac);
    } else if (request == "survey") {
        plain = BuildSiteSurvey(PcMac);
    } else if (request == "cut") {
        PacketBuilder b(PcMac, OP_GET_CONFIG);
        b.AddByte(TLVTYPE_OTHER_GET_CONFIG, 0);
        b.AddRaw(std::vector<uint8_t>{0x53, 0x01});
        plain = b.Finish();
    }
    ReceivedDatagram in = Request(plain);
    // Truncating the enciphered bytes to 10 makes the datagram too short, which the log reports
    // with its size.
    if (request == "short")
        in.Bytes.resize(10);
    if (request == "own") {
        // Replaces the bytes with an unenciphered discover from the device's own MAC; the log
        // gives its size as 18.
        in.Bytes = BuildDiscover(DeviceMac);
    }
    const ResponderOutput out = device.Responder.Receive(in, 0);
    QCOMPARE(Text(out.LogLine), line);
}

// The faults that depend on what came before: each request of the row in
// turn, and what the log says of it. A session ended instead of a reply
// sends the time-out event alone.
void tst_DevsimResponder::onceAndAfterChangeFaults_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("requests"); // "get-config" or a SetRequest name
    QTest::addColumn<QStringList>("answers");
    // Each listed kind is held back the first time only: the first get-config and the first
    // bridge-mode set go unanswered, and later ones are answered.
    QTest::newRow("no reply once") << QStringList{"--no-reply-once", "set-mode,get-config"}
                                   << QStringList{"get-config", "bridge mode", "bridge mode", "get-config"}
                                   << QStringList{"none:once", "none:once", "reply", "reply"};
    // get-config is answered until a set succeeds, and every get-config after that goes
    // unanswered.
    QTest::newRow("no reply after a change")
        << QStringList{"--no-reply-after-change", "get-config"}
        << QStringList{"get-config", "wireless", "get-config", "get-config"}
        << QStringList{"reply", "reply", "none:after-change", "none:after-change"};
    QTest::newRow("a refused change is no change")
        << QStringList{"--no-reply-after-change", "get-config", "--refuse", "set-wl"}
        << QStringList{"wireless", "get-config"} << QStringList{"refused", "reply"};
    // The set is answered with the time-out event instead of its reply, and the session is gone
    // for the next request.
    QTest::newRow("session ends instead of the reply")
        << QStringList{"--end-session-on", "set-wl"} << QStringList{"wireless", "get-config"}
        << QStringList{"none:end-session", "none:no-session"};
}

void tst_DevsimResponder::onceAndAfterChangeFaults()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, answers);
    LoggedIn device(args);
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const ResponderOutput out =
            device.Send(requests[i] == "get-config" ? BuildGetConfig(PcMac) : SetRequest(requests[i]));
        const QString line = Text(out.LogLine);
        // The answer must be followed by a space or end the line, so that "reply" cannot match a
        // longer answer that merely begins with it.
        QVERIFY2(line.contains(" answer=" + answers[i] + ' ') || line.endsWith(" answer=" + answers[i]),
                 qPrintable(requests[i] + ": " + line));
        // Every "none:" answer sends nothing, except end-session, which sends the time-out event.
        const bool sends = !answers[i].startsWith("none:") || answers[i] == "none:end-session";
        QCOMPARE(out.Sends.size(), std::size_t(sends ? 1 : 0));
        if (answers[i] == "none:end-session") {
            const Reply event = Read(out.Sends[0]);
            QCOMPARE(event.Header.Operation, uint8_t(OP_EVENT));
            QVERIFY(DecodeEventReply(event.Payload()).ConnectTimeout);
        }
    }
    // the mode switch of the row went through even though its reply was held back
    if (requests.contains("bridge mode"))
        QVERIFY(device.Config().startsWith("mode=2 "));
}

QTEST_GUILESS_MAIN(tst_DevsimResponder)
#include "tst_DevsimResponder.moc"

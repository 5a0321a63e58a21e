// The engine's state machine fed with datagrams in-process: no socket is
// opened, replies are handed to the engine as if a socket had read them.
#include "CDebug.h"
#include "DeviceSide.h"
#include "Dialogs.h"
#include "ByteReader.h"
#include "EngineTestKit.h"
#include "WizardSession.h"
#include "Replies.h"
#include "Requests.h"
#include "Timeouts.h"
#include <QTimer>
#include <QtTest>
#include <functional>

// Lets Datagram be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Datagram)

namespace {
// PcMac belongs to the single fake adapter made in init; MacA and MacB belong to the two fake
// devices.
const MacAddress PcMac{0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
const MacAddress MacA{0x02, 0x4B, 0x56, 0x41, 0x00, 0x0A};
const MacAddress MacB{0x02, 0x4B, 0x56, 0x41, 0x00, 0x0B};
// Shared by both fake devices, and used by LastRequest to unwrap what the engine sent.
const QByteArray Password = "qemtu";
constexpr uint32_t Long = 60000; // never expires during a test

// Builds a datagram with any operation and raw payload bytes from the given MAC, with no check
// that the payload is well formed. The capacity of HeaderSize plus 0xFFFF lets any test payload
// fit.
Datagram WithPayload(const MacAddress& from, uint8_t op, const QByteArray& payload)
{
    PacketBuilder b(from, op, HeaderSize + 0xFFFF);
    b.AddRaw(std::span(reinterpret_cast<const uint8_t*>(payload.constData()), size_t(payload.size())));
    return b.Finish();
}

// A DeviceRecord with only the device MAC filled in; SendLogin needs no more to address a device.
DeviceRecord RecordOf(const MacAddress& mac)
{
    DeviceRecord device;
    std::copy(mac.begin(), mac.end(), device.DeviceMac);
    return device;
}
}

class TestEngineStates : public QObject {
    Q_OBJECT

    TFakeNetwork m_Net;
    // Recorder for the messages the engine posts. Tests drain it with Take() so that each
    // comparison sees only its own messages.
    std::unique_ptr<TMessageRecorder> m_Main;
    std::unique_ptr<TFormUDP> m_Engine;
    TWizardSession m_Session; // what a page makes of the replies
    // Device A sits on the adapter's link-local subnet and device B on another subnet; both use
    // the shared password.
    const TFakeDevice m_A{MacA, QStringLiteral("169.254.7.7"), Password};
    const TFakeDevice m_B{MacB, QStringLiteral("10.9.0.2"), Password};

    // The engine's first fake socket; init verifies it exists, so later tests can use it without a
    // null check.
    TFakeSocket* Socket() { return FakeSocket(*m_Engine, 0); }
    // Wraps a plain datagram the way the device would and hands it to the engine through the first
    // socket, as if read from the device's IP.
    void From(const TFakeDevice& device, const Datagram& plain)
    {
        Deliver(*m_Engine, Socket(), device.Wire(plain), device.Ip);
    }
    // Unwraps the last request sent on the first socket with the shared password. Tests that
    // change the password call PlainRequest themselves.
    Datagram LastRequest() { return PlainRequest(Socket()->Sent.last(), Password); }

    // Starts the request that waits in the given state.
    void StartWait(int32_t state, uint32_t timeout = Long)
    {
        // Built once and shared by all tests: one sender per wait state, each arming that state
        // with the given time-out. at() throws for a state missing from the map, and WAIT_NONE
        // sends nothing, so the engine stays idle.
        static const std::map<int32_t, std::function<void(TFormUDP&, uint32_t)>> send = {
            {WAIT_DISCOVER, [](TFormUDP& e, uint32_t t) { e.SendDiscover(t, false); }},
            {WAIT_LOGIN, [](TFormUDP& e, uint32_t t) { e.SendLogin(RecordOf(MacA), QString::fromLatin1(Password), t); }},
            {WAIT_LOGOUT, [](TFormUDP& e, uint32_t t) { e.SendLogout(t); }},
            {WAIT_IP_SETTING, [](TFormUDP& e, uint32_t t) { e.SendIPSetting(IpConfig(), t); }},
            {WAIT_WL_SETTING, [](TFormUDP& e, uint32_t t) { e.SendWlSetting(WlConfig(), t); }},
            {WAIT_GET_CONFIG, [](TFormUDP& e, uint32_t t) { e.SendGetConfig(t); }},
            {WAIT_WPS_PBC, [](TFormUDP& e, uint32_t t) { e.SendWPSPBC(t); }},
            {WAIT_WPS_PIN, [](TFormUDP& e, uint32_t t) { e.SendWPSPIN(1234u, t); }},
            {WAIT_SITE_SURVEY, [](TFormUDP& e, uint32_t t) { e.SendSiteSurvey(t); }},
            {WAIT_SET_MODE, [](TFormUDP& e, uint32_t t) { e.SendSetMode(DEVICE_WBRIDGE, t); }},
            {WAIT_WL_STATION_SETTING, [](TFormUDP& e, uint32_t t) { e.SendWlStationSetting(WlConfig(), t); }},
            {WAIT_STATION_GET_CONFIG, [](TFormUDP& e, uint32_t t) { e.SendStationGetConfig(t); }},
        };
        if (state != WAIT_NONE)
            send.at(state)(*m_Engine, timeout);
    }

    // Completes a login to the device, optionally with a session port in the reply. It then
    // empties the recorder, so the test starts with no messages.
    void LogIn(const TFakeDevice& device, std::optional<uint16_t> port = std::nullopt)
    {
        m_Engine->SendLogin(RecordOf(device.Mac), QString::fromLatin1(device.Password), Long);
        From(device, BuildLoginReply(device.Mac, 1, port));
        m_Main->Take();
    }

private slots:
    void initTestCase()
    {
        // Time-outs and grace periods run at 0.5% of their length, so QTRY waits for time-outs end
        // quickly.
        Timeouts::SetTestScale(0.005);
    }

    void init()
    {
        m_Net = TFakeNetwork();
        m_Net.Adapters = {MakeAdapter("veth0", PcMac, {{"169.254.1.1", "255.255.0.0"}})};
        m_Main = std::make_unique<TMessageRecorder>();
        m_Engine = std::make_unique<TFormUDP>(&m_Net);
        m_Session.Reset();
        // Opens the sockets; no wait, so the engine starts idle.
        QVERIFY(m_Engine->SendDiscover(0, true));
        QVERIFY(Socket());
        // Keys the session with the devices' password, awaiting nothing.
        m_Engine->SendLogin(RecordOf(MacA), QString::fromLatin1(Password), 0);
        // Sent then holds only the test's own requests. LogIn's login request is therefore index
        // 0, which loginPortHoldsUntilNextLoginOrDiscovery skips with mid(1).
        Socket()->Sent.clear();
        m_Main->Take();
    }

    void cleanup()
    {
        m_Engine.reset();
        m_Main.reset();
    }

    void replyInWrongStateIsIgnored_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<Datagram>("reply");
        // Each row pairs a pending state, or idle, with a reply of a kind that state does not
        // await.
        QTest::newRow("discovery reply while idle") << int(WAIT_NONE) << BuildDiscoverReply(MacA, "KVA");
        QTest::newRow("login reply while idle") << int(WAIT_NONE) << BuildLoginReply(MacA, 1);
        QTest::newRow("login reply awaiting get-config") << int(WAIT_GET_CONFIG) << BuildLoginReply(MacA, 1);
        QTest::newRow("logout reply awaiting login") << int(WAIT_LOGIN) << BuildResultReply(MacA, OP_LOGOUT, 1);
        QTest::newRow("get-config reply awaiting set-mode") << int(WAIT_SET_MODE) << BuildGetModeReply(MacA, 2);
        QTest::newRow("set reply awaiting get-config")
            << int(WAIT_GET_CONFIG) << BuildResultReply(MacA, OP_SET_CONFIG, 1);
        QTest::newRow("client set reply awaiting survey")
            << int(WAIT_SITE_SURVEY) << BuildResultReply(MacA, OP_STATION_SET_CONFIG, 1);
        QTest::newRow("survey reply awaiting client get-config")
            << int(WAIT_STATION_GET_CONFIG) << BuildSurveyReply(MacA, {});
        QTest::newRow("client get-config reply awaiting discovery")
            << int(WAIT_DISCOVER) << BuildStationGetConfigReply(MacA, "12345670");
    }
    void replyInWrongStateIsIgnored()
    {
        QFETCH(int, pending);
        QFETCH(Datagram, reply);
        StartWait(pending);
        TLogCapture log;
        From(m_A, reply);
        // Exactly one ignore line, no posted message, the wait unchanged, and no login, even for a
        // login reply that arrives while idle.
        QCOMPARE(log.Count("  ignore data"), 1);
        QCOMPARE(m_Main->Take(), QList<TRecordedMessage>());
        QCOMPARE(m_Engine->WaitState(), pending);
        QCOMPARE(m_Engine->IsWaiting(), pending != WAIT_NONE);
        QVERIFY(!m_Engine->IsLoggedIn());
    }

    void discoveryListsEachDeviceOnceUntilTimeOut()
    {
        // Uses the scaled discovery time-out, so the QTRY below sees the time-out arrive.
        QVERIFY(m_Engine->SendDiscover(Timeouts::WaitMs(Timeouts::Discover), false));
        TLogCapture log;
        From(m_A, BuildDiscoverReply(MacA, "KVA-410BRX"));
        // A repeat from the same MAC is logged as already existing and is not listed a second
        // time.
        From(m_A, BuildDiscoverReply(MacA, "KVA-410BRX"));
        From(m_B, BuildDiscoverReply(MacB, "Second"));
        // A datagram from a third MAC with operation 0 and no payload adds no device, so the list
        // still has two entries.
        From(TFakeDevice{{2, 0, 0, 0, 0, 0xC}, "169.254.7.9", Password}, WithPayload({2, 0, 0, 0, 0, 0xC}, 0, {}));
        QCOMPARE(log.Count("  already exist"), 1);
        QVERIFY(log.Contains("  DevName=KVA-410BRX"));
        QCOMPARE(m_Main->Take(), QList<TRecordedMessage>()); // replies do not end the wait

        // Devices are listed in the order of their first reply. Each record also carries the
        // adapter's IP and mask that the reply came in on.
        std::vector<DeviceRecord> devices = m_Engine->Devices();
        QCOMPARE(devices.size(), std::size_t(2));
        QCOMPARE(devices[0].LocalIp, 0xA9FE0101u);
        QCOMPARE(devices[0].LocalMask, 0xFFFF0000u);
        QCOMPARE(devices[0].DeviceIp, 0xA9FE0707u);
        QCOMPARE(MacFrom(devices[0].DeviceMac), MacA);
        QCOMPARE(QByteArray(devices[0].DevName), QByteArray("KVA-410BRX"));
        QCOMPARE(devices[1].DeviceIp, 0x0A090002u);
        QCOMPARE(QByteArray(devices[1].DevName), QByteArray("Second"));

        // The time-out message carries the awaited state as its parameter and ends the wait.
        QTRY_COMPARE(m_Main->Messages, (QList<TRecordedMessage>{{UM_UDP_TIMEOUT, WAIT_DISCOVER, 0}}));
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
        TLogCapture late;
        // A reply after the time-out is ignored even from a new device, so the list still has two
        // entries.
        From(TFakeDevice{{2, 0, 0, 0, 0, 0xD}, "169.254.7.10", Password}, BuildDiscoverReply({2, 0, 0, 0, 0, 0xD}, "Late"));
        QVERIFY(late.Contains("  ignore data"));
        devices = m_Engine->Devices();
        QCOMPARE(devices.size(), std::size_t(2));
    }

    void loginPortHoldsUntilNextLoginOrDiscovery_data()
    {
        QTest::addColumn<QString>("reset");
        QTest::newRow("next login") << "login";
        QTest::newRow("discovery") << "discover";
        QTest::newRow("fresh discovery") << "fresh";
    }
    void loginPortHoldsUntilNextLoginOrDiscovery()
    {
        QFETCH(QString, reset);
        // Port 6000 from the login reply becomes the destination of each later request. mid(1)
        // skips the login request, which went out before the reply arrived.
        LogIn(m_A, 6000);
        QCOMPARE(m_Engine->DevicePort(), uint16_t(6000));
        m_Engine->SendGetConfig(Long);
        m_Engine->SendIPSetting(IpConfig(), Long);
        for (const TSentDatagram& s : Socket()->Sent.mid(1))
            QCOMPARE(s.Port, uint16_t(6000));
        // Each reset (a new login, a discovery, or a fresh discovery) sends to DefaultDevicePort,
        // and so does the next get-config. That get-config is broadcast to 255.255.255.255.
        if (reset == "login")
            m_Engine->SendLogin(RecordOf(MacA), QString::fromLatin1(Password), Long);
        else
            m_Engine->SendDiscover(Long, reset == "fresh");
        QCOMPARE(Socket()->Sent.last().Port, DefaultDevicePort);
        m_Engine->SendGetConfig(Long);
        QCOMPARE(Socket()->Sent.last().Port, DefaultDevicePort);
        QCOMPARE(Socket()->Sent.last().Address, QStringLiteral("255.255.255.255"));
    }

    void loginReply_data()
    {
        QTest::addColumn<int>("result");
        // port -1 leaves the port item out of the reply. Any non-zero result counts as accepted,
        // and a port of 0 leaves the default port in place.
        QTest::addColumn<int>("port"); // -1: none
        QTest::addColumn<int>("expectedPort");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("accepted with port 6000") << 1 << 6000 << 6000 << true;
        QTest::newRow("accepted without port") << 1 << -1 << 5432 << true;
        QTest::newRow("any non-zero result") << 7 << -1 << 5432 << true;
        QTest::newRow("refused") << 0 << -1 << 5432 << false;
        QTest::newRow("port 0 cannot be used") << 1 << 0 << 5432 << true;
    }
    void loginReply()
    {
        QFETCH(int, result);
        QFETCH(int, port);
        QFETCH(int, expectedPort);
        QFETCH(bool, loggedIn);
        m_Engine->SendLogin(RecordOf(MacA), QString::fromLatin1(Password), Long);
        const Datagram request = LastRequest();
        QCOMPARE(request[OperationOffset], uint8_t(OP_LOGIN));
        // The login payload must start with these eight fixed bytes.
        QCOMPARE(Bytes(PayloadOf(request)).left(8), QByteArray::fromHex("0206024B5641000A"));
        TLogCapture log;
        From(m_A, BuildLoginReply(MacA, uint8_t(result), port < 0 ? std::nullopt : std::optional<uint16_t>(port)));
        const QStringList lines = log.Lines();
        // Takes the log from RecvLogin onward. It must hold only the result line, plus a port line
        // whenever the reply had a port item, so port 0 is still logged.
        QStringList handler = lines.mid(lines.indexOf("TFormUDP::RecvLogin()"));
        QStringList expectedLines{"TFormUDP::RecvLogin()", QString::asprintf("  Result=%d", result)};
        if (port >= 0)
            expectedLines << QString::asprintf("  Port=%d", port);
        QCOMPARE(handler, expectedLines);
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_LOGIN, result}}));
        QCOMPARE(m_Engine->IsLoggedIn(), loggedIn);
        QCOMPARE(int(m_Engine->DevicePort()), expectedPort);
        // The engine filters on the peer MAC only after an accepted login; a refusal leaves the
        // broadcast MAC. Either way the login wait ends.
        QCOMPARE(m_Engine->PeerMac(), loggedIn ? MacA : BroadcastMac);
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
        QVERIFY(!m_Engine->IsWaiting());
    }

    void wrongPasswordGivesNoResult()
    {
        m_Engine->SendLogin(RecordOf(MacA), QString::fromLatin1(Password), Long);
        const TFakeDevice other{MacA, m_A.Ip, "another"};
        TLogCapture log;
        // A reply keyed with another password does not read as a well-formed login reply, so it is
        // ignored rather than taken as a refusal.
        From(other, BuildLoginReply(MacA, 1, 6000));
        QVERIFY(log.Contains("  ignore data (not a well-formed login reply)"));
        // a refusal once the grace has passed with no well-formed answer
        QTRY_COMPARE(OnlyMessages(m_Main->Messages, UM_UDP_REPLY),
                     (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_LOGIN, 0}}));
        QVERIFY(!m_Engine->IsLoggedIn());
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
    }

    // The engine keeps the key made from the password; a password typed
    // again between requests must key the next request and reply.
    void changedPasswordKeysTheNextExchange_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("retyped") << QByteArray("qemtu") << QByteArray("retyped");
        QTest::newRow("emptied: the fixed key") << QByteArray("qemtu") << QByteArray();
        QTest::newRow("from empty") << QByteArray() << QByteArray("qemtu");
    }
    void changedPasswordKeysTheNextExchange()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        int32_t mode = DEVICE_WBRIDGE;
        for (const QByteArray& password : {first, second}) {
            // A login without a wait re-keys the engine with this round's password. The get-config
            // payload, unwrapped with that password, must then be the same three fixed bytes.
            m_Engine->SendLogin(RecordOf(MacA), QString::fromLatin1(password), 0);
            m_Engine->SendGetConfig(Long);
            QCOMPARE(Bytes(PayloadOf(PlainRequest(Socket()->Sent.last(), password))), QByteArray::fromHex("930100"));
            // The reply is keyed with the same password. The mode differs between rounds, so the
            // session's DeviceMode proves that the second round's reply was read.
            From(TFakeDevice{MacA, m_A.Ip, password}, BuildGetModeReply(MacA, mode));
            QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}}));
            m_Session.TakeDeviceConfig(m_Engine->Config());
            QCOMPARE(m_Session.DeviceMode, mode);
            mode = DEVICE_AP;
        }
    }

    // What the receive-path benchmark relies on: a wait as a Send arms it,
    // nothing sent.
    void awaitReplyArmsTheWaitWithoutSending_data()
    {
        QTest::addColumn<uint32_t>("timeout");
        QTest::addColumn<int>("state");
        QTest::newRow("with a time-out") << Long << int(WAIT_GET_CONFIG);
        QTest::newRow("time-out 0: idle at once") << uint32_t(0) << int(WAIT_NONE);
    }
    void awaitReplyArmsTheWaitWithoutSending()
    {
        QFETCH(uint32_t, timeout);
        QFETCH(int, state);
        // Arms the state exactly as a send would, without sending. With time-out 0 the engine
        // stays idle, the reply is dropped and nothing is posted. In both rows the wait ends at
        // WAIT_NONE.
        m_Engine->AwaitReply(WAIT_GET_CONFIG, timeout);
        QVERIFY(Socket()->Sent.isEmpty());
        QCOMPARE(m_Engine->WaitState(), state);
        QCOMPARE(m_Engine->IsWaiting(), state != WAIT_NONE);
        From(m_A, BuildGetModeReply(MacA, DEVICE_AP));
        const QList<TRecordedMessage> expected = {{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}};
        QCOMPARE(m_Main->Take(), state == WAIT_NONE ? QList<TRecordedMessage>() : expected);
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
    }

    // Every device hears the broadcast login; one that cannot read it may
    // refuse at once. Only the addressed device's answer decides the login.
    void loginAnsweredOnlyByTheAddressedDevice()
    {
        m_Engine->SendLogin(RecordOf(MacA), QString::fromLatin1(Password), Long);
        TLogCapture log;
        // The refusal from B is logged as ignored and posts no reply. The login wait for A goes
        // on, and A's acceptance then decides the login.
        From(m_B, BuildLoginReply(MacB, 0));
        QVERIFY(log.Lines().contains("  ignore data"));
        QVERIFY(OnlyMessages(m_Main->Take(), UM_UDP_REPLY).isEmpty());
        QCOMPARE(m_Engine->WaitState(), int(WAIT_LOGIN));
        From(m_A, BuildLoginReply(MacA, 1));
        QCOMPARE(OnlyMessages(m_Main->Take(), UM_UDP_REPLY), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_LOGIN, 1}}));
        QVERIFY(m_Engine->IsLoggedIn());
        QCOMPARE(m_Engine->PeerMac(), MacA);
    }

    void peerMacFiltersUntilDiscovery_data()
    {
        QTest::addColumn<bool>("fresh");
        QTest::newRow("discovery") << false;
        QTest::newRow("fresh discovery") << true;
    }
    void peerMacFiltersUntilDiscovery()
    {
        QFETCH(bool, fresh);
        LogIn(m_A);
        m_Engine->SendGetConfig(Long);
        TLogCapture log;
        // Once logged in to A, replies from B fail the destination check and post nothing, while
        // A's reply is still taken.
        From(m_B, BuildGetModeReply(MacB, 2));
        QVERIFY(log.Contains("TFormUDP::ProcRecvData() FAIL destination address doesn't match"));
        QCOMPARE(m_Main->Take(), QList<TRecordedMessage>());
        From(m_A, BuildGetModeReply(MacA, 2));
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}}));

        // Both kinds of discovery reset the peer MAC to broadcast, so B is accepted again and,
        // having answered first, is listed first.
        QVERIFY(m_Engine->SendDiscover(Long, fresh));
        QCOMPARE(m_Engine->PeerMac(), BroadcastMac);
        From(m_B, BuildDiscoverReply(MacB, "Second"));
        From(m_A, BuildDiscoverReply(MacA, "First"));
        std::vector<DeviceRecord> devices = m_Engine->Devices();
        QCOMPARE(devices.size(), std::size_t(2));
        QCOMPARE(MacFrom(devices[0].DeviceMac), MacB);
    }

    void logoutWithoutWaitEndsSessionAtOnce()
    {
        LogIn(m_A);
        m_Engine->SendGetConfig(Long); // pending; the logout replaces it
        // A logout without a wait replaces the pending get-config and ends the session at once.
        m_Engine->SendLogout(0);
        QCOMPARE(LastRequest()[OperationOffset], uint8_t(OP_LOGOUT));
        QVERIFY(!m_Engine->IsLoggedIn());
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
        QVERIFY(!m_Engine->IsWaiting());
        TLogCapture log;
        // The late logout reply is ignored, and the peer MAC stays A after the logout.
        From(m_A, BuildResultReply(MacA, OP_LOGOUT, 1));
        QVERIFY(log.Contains("  ignore data"));
        QCOMPARE(m_Main->Take(), QList<TRecordedMessage>());
        QCOMPARE(m_Engine->PeerMac(), MacA);
    }

    void logoutReply_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("after");
        QTest::newRow("accepted") << true << 1 << false;
        QTest::newRow("refused keeps the session") << true << 0 << true;
        QTest::newRow("refused never starts one") << false << 0 << false;
    }
    void logoutReply()
    {
        QFETCH(bool, before);
        QFETCH(int, result);
        QFETCH(bool, after);
        // The before column decides whether a session exists when the logout is sent.
        if (before)
            LogIn(m_A);
        m_Engine->SendLogout(Long);
        QCOMPARE(m_Engine->IsLoggedIn(), before); // only a reply or no wait ends it
        TLogCapture log;
        // Result 1 ends the session and result 0 keeps it. The reply is reported even when no
        // session had begun.
        From(m_A, BuildResultReply(MacA, OP_LOGOUT, uint8_t(result)));
        QVERIFY(log.Contains(QString::asprintf("  Result=%d", result)));
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_LOGOUT, result}}));
        QCOMPARE(m_Engine->IsLoggedIn(), after);
    }

    void loginReplyAfterGetConfigIsIgnored()
    {
        m_Engine->SendLogin(RecordOf(MacA), QString::fromLatin1(Password), Long);
        // The get-config wait replaces the login wait, so the login reply that follows is ignored:
        // no login, and the port stays at its default.
        m_Engine->SendGetConfig(Long);
        TLogCapture log;
        From(m_A, BuildLoginReply(MacA, 1, 6000));
        QVERIFY(log.Contains("  ignore data"));
        QVERIFY(!m_Engine->IsLoggedIn());
        QCOMPARE(m_Engine->DevicePort(), DefaultDevicePort);
        QCOMPARE(m_Main->Take(), QList<TRecordedMessage>());
        // The same device's get-config reply is still accepted under the new wait.
        From(m_A, BuildGetModeReply(MacA, 1));
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}}));
    }

    void getConfigWithOnlyDeviceModeChangesOnlyIt()
    {
        IpConfig ip;
        ip.IP_MODE = 0;
        ip.LAN_IP = 0xC0A80002;
        WlConfig wl;
        CopyText(wl.WL_SSID, "kept");
        wl.WL_SECURITY_MODE = 2;
        // The session is preset with IP and wireless settings so that a mode-only reply can be
        // shown to leave them alone.
        m_Session.CurIp = ip;
        m_Session.CurWl = wl;
        m_Session.DeviceMode = DEVICE_AP;
        m_Engine->SendGetMode(Long);
        QCOMPARE(Bytes(PayloadOf(LastRequest())), QByteArray::fromHex("000100"));
        TLogCapture log;
        From(m_A, BuildGetModeReply(MacA, DEVICE_WBRIDGE));
        // The log holds exactly the receive dump and the one mode line, so a mode-only reply
        // reports nothing else.
        QCOMPARE(log.Lines(), QStringList({"Local IP:169.254.1.1", "[Rx] 169.254.7.7:5432 size=21",
                                           "53 57 50 31 32 33 34 35 02 02 4B 56 41 00 0A 03 ", "00 03 00 01 02 ",
                                           "TFormUDP::RecvGetConfig()", "  DEVICE_MODE=0x02"}));
        m_Session.TakeDeviceConfig(m_Engine->Config());
        QCOMPARE(m_Session.DeviceMode, int32_t(DEVICE_WBRIDGE));
        // Compared byte for byte: TakeDeviceConfig changes only DeviceMode when the reply carried
        // nothing else.
        QCOMPARE(std::memcmp(&m_Session.CurIp, &ip, sizeof ip), 0);
        QCOMPARE(std::memcmp(&m_Session.CurWl, &wl, sizeof wl), 0);
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}}));
    }

    void getConfigFillsState()
    {
        IpConfig ip;
        ip.IP_MODE = 0;
        ip.LAN_IP = 0xC0A80164;
        ip.LAN_NETMASK = 0xFFFFFF00;
        ip.LAN_GATEWAY = 0xC0A80101;
        WlConfig wl;
        CopyText(wl.WL_SSID, "HomeNet");
        wl.WL_STD_CH = 6;
        wl.WL_EXT_CH = 2;
        wl.WL_CH_LIST[0] = 1;
        wl.WL_CH_LIST[1] = 6;
        wl.WL_CH_LIST[2] = 11;
        wl.WL_SECURITY_MODE = 1;
        wl.WL_AUTH_MODE = 1;
        wl.WL_WEPKEY_LEN = 1;
        wl.WL_WPA_MODE = 1;
        wl.WL_WPA_CIPHER = 1;
        wl.WL_WPS_PIN = 12345670;
        m_Engine->SendGetConfig(Long);
        // The get-config request is 21 bytes in total.
        QCOMPARE(Bytes(LastRequest()).size(), 21);
        From(m_A, BuildGetConfigReply(MacA, DEVICE_WBRIDGE, ip, wl));
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}}));
        m_Session.TakeDeviceConfig(m_Engine->Config());
        QCOMPARE(m_Session.DeviceMode, int32_t(DEVICE_WBRIDGE));
        QCOMPARE(m_Session.CurIp.IP_MODE, 0);
        QCOMPARE(m_Session.CurIp.LAN_IP, ip.LAN_IP);
        QCOMPARE(m_Session.CurIp.LAN_NETMASK, ip.LAN_NETMASK);
        QCOMPARE(m_Session.CurIp.LAN_GATEWAY, ip.LAN_GATEWAY);
        QCOMPARE(QByteArray(m_Session.CurWl.WL_SSID), QByteArray("HomeNet"));
        // Read as a C string, so the channel list compares up to its first zero byte.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_Session.CurWl.WL_CH_LIST)), QByteArray("\x01\x06\x0B"));
        QCOMPARE(int(m_Session.CurWl.WL_STD_CH), 6);
        QCOMPARE(int(m_Session.CurWl.WL_EXT_CH), 2);
        QCOMPARE(m_Session.CurWl.WL_SECURITY_MODE, 1);
        QCOMPARE(m_Session.CurWl.WL_AUTH_MODE, 1);
        QCOMPARE(m_Session.CurWl.WL_WEPKEY_LEN, 1);
        QCOMPARE(m_Session.CurWl.WL_WPA_MODE, 1);
        QCOMPARE(m_Session.CurWl.WL_WPA_CIPHER, 1);
        QCOMPARE(m_Session.CurWl.WL_WPS_PIN, 12345670u);
    }

    void eventChangesSessionAndPostsStatus_data()
    {
        QTest::addColumn<bool>("connectTimeout");
        QTest::addColumn<int>("status"); // -1: none
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("time-out and WPS status") << true << 34 << false;
        QTest::newRow("WPS status only") << false << 3 << true;
        QTest::newRow("time-out only") << true << -1 << false;
    }
    // Each event arrives during a WPS push-button wait. A connect-timeout item ends the session,
    // and a WPS status item posts an event message whose parameter is the status.
    void eventChangesSessionAndPostsStatus()
    {
        QFETCH(bool, connectTimeout);
        QFETCH(int, status);
        QFETCH(bool, loggedIn);
        LogIn(m_A);
        m_Engine->SendWPSPBC(Long);
        TLogCapture log;
        From(m_A, BuildEvent(MacA, connectTimeout,
                             status < 0 ? std::nullopt : std::optional<uint32_t>(uint32_t(status))));
        QCOMPARE(m_Engine->IsLoggedIn(), loggedIn);
        QCOMPARE(log.Contains("  TLVTYPE_OTHER_CONNECTTIMEOUT"), connectTimeout);
        QList<TRecordedMessage> expected;
        if (status >= 0) {
            expected << TRecordedMessage{UM_UDP_EVENT, 150, status};
            QVERIFY(log.Contains(QString::asprintf("  TLVTYPE_OTHER_WPS_STATUS %d", status)));
        }
        QCOMPARE(m_Main->Take(), expected);
        // Events leave the awaited reply alone.
        QCOMPARE(m_Engine->WaitState(), int(WAIT_WPS_PBC));
        QVERIFY(m_Engine->IsWaiting());
    }

    void eventOutsideSessionIsDropped_data()
    {
        QTest::addColumn<QString>("sessionEnd"); // how the session ended, if one began
        QTest::newRow("never logged in") << "";
        QTest::newRow("logged out") << "logout";
        QTest::newRow("session timed out") << "time-out";
    }
    void eventOutsideSessionIsDropped()
    {
        QFETCH(QString, sessionEnd);
        // Ends a session either with a logout without wait or with a connect-timeout event, then
        // checks the session is gone before the next event.
        if (!sessionEnd.isEmpty()) {
            LogIn(m_A);
            if (sessionEnd == "logout")
                m_Engine->SendLogout(0);
            else
                From(m_A, BuildEvent(MacA, true, std::nullopt));
            QVERIFY(!m_Engine->IsLoggedIn());
        }
        m_Engine->SendWPSPBC(Long);
        TLogCapture log;
        // Without a session, the status event is ignored once and never logged or posted, and the
        // WPS wait stays armed.
        From(m_A, BuildEvent(MacA, false, 34));
        QCOMPARE(log.Count("  ignore data"), 1);
        QVERIFY(!log.Contains("  TLVTYPE_OTHER_WPS_STATUS 34"));
        QCOMPARE(m_Main->Take(), QList<TRecordedMessage>());
        QCOMPARE(m_Engine->WaitState(), int(WAIT_WPS_PBC));
    }

    // Builds one six-byte item per status: the type, a length of 4, and the status in four
    // big-endian bytes. For example, {3, 9} gives 12 bytes, which become one event's payload.
    static QByteArray StatusItems(const QList<uint>& statuses)
    {
        QByteArray items;
        for (uint status : statuses) {
            uint8_t item[6] = {TLVTYPE_OTHER_WPS_STATUS, 4};
            WriteBigEndian(item + 2, status, 4);
            items += QByteArray(reinterpret_cast<const char*>(item), sizeof item);
        }
        return items;
    }
    // The messages expected for the given statuses, one event message per status in the same
    // order.
    static QList<TRecordedMessage> Statuses(const QList<uint>& statuses)
    {
        QList<TRecordedMessage> messages;
        for (uint status : statuses)
            messages.append({UM_UDP_EVENT, UDP_EVENT_WPS_STATUS, LPARAM(status)});
        return messages;
    }

    // A run's start and end may come in one datagram or in one burst: each
    // status reaches the page, in the order the device sent them.
    void everyStatusArrivesInOrder_data()
    {
        QTest::addColumn<QList<QList<uint>>>("events"); // the WPS statuses of each event
        QTest::addColumn<QList<uint>>("delivered");
        QTest::newRow("one event, a whole run") << QList<QList<uint>>{{3, 4, 6, 1}} << QList<uint>{3, 4, 6, 1};
        QTest::newRow("a burst of events") << QList<QList<uint>>{{3}, {4}, {6}, {1}} << QList<uint>{3, 4, 6, 1};
        QTest::newRow("events of several statuses")
            << QList<QList<uint>>{{3, 9}, {4, 2}, {34}} << QList<uint>{3, 9, 4, 2, 34};
    }
    void everyStatusArrivesInOrder()
    {
        QFETCH(QList<QList<uint>>, events);
        QFETCH(QList<uint>, delivered);
        LogIn(m_A);
        for (const QList<uint>& statuses : events)
            From(m_A, WithPayload(MacA, OP_EVENT, StatusItems(statuses)));
        QCOMPARE(m_Main->Take(), Statuses(delivered));
    }

    // A flood of statuses cannot grow the queue without end: the oldest
    // progress statuses go first, the start and the end stay.
    void statusFloodIsBoundedAndKeepsStartAndEnd()
    {
        LogIn(m_A);
        TLogCapture log;
        // Status 3 starts the run and status 1 ends it. In between, three times Capacity progress
        // statuses cycle through 10 to 29.
        From(m_A, BuildEvent(MacA, false, 3));
        for (int i = 0; i < int(CEngineOutbox::Capacity) * 3; ++i)
            From(m_A, BuildEvent(MacA, false, 10 + uint(i % 20)));
        From(m_A, BuildEvent(MacA, false, 1));
        QCOMPARE(m_Engine->PendingMessages(), CEngineOutbox::Capacity);
        // The drop is logged once, however many statuses are dropped.
        QCOMPARE(log.Count("  too many WPS statuses waiting: the oldest progress statuses are dropped"), 1);
        const QList<TRecordedMessage> messages = m_Main->Take();
        QCOMPARE(messages.size(), qsizetype(CEngineOutbox::Capacity));
        QCOMPARE(messages.first(), (TRecordedMessage{UM_UDP_EVENT, UDP_EVENT_WPS_STATUS, 3}));
        QCOMPARE(messages.last(), (TRecordedMessage{UM_UDP_EVENT, UDP_EVENT_WPS_STATUS, 1}));
        // the newest progress statuses are the ones kept
        QCOMPARE(messages[messages.size() - 2].LParam, LPARAM(10 + (int(CEngineOutbox::Capacity) * 3 - 1) % 20));
    }

    // A page may wait inside its handler (a message box): a status arriving
    // meanwhile must not be lost in the message already being handled.
    void statusDuringHandlingIsQueuedAgain()
    {
        LogIn(m_A);
        struct TWaitingPage : TMessageWindow<QObject> {
            std::function<void()> WhileHandling;
            QList<LPARAM> Statuses;
            // Records each status. On the first call only, std::exchange clears WhileHandling
            // before running it, so the status it delivers is handled without nesting again.
            bool WndProc(TMessageEvent& msg) override
            {
                Statuses.append(msg.LParam);
                if (auto handle = std::exchange(WhileHandling, nullptr))
                    handle(); // the nested event loop, as it were
                return true;
            }
        } page;
        // The page receives the engine's posts for this test; the recorder is put back afterwards
        // so the fixture's later use of m_Main holds.
        SetApplicationMainWindow(&page);
        page.WhileHandling = [&] { From(m_A, BuildEvent(MacA, false, 2)); };
        From(m_A, BuildEvent(MacA, false, 1));
        // Two passes, so the status queued during the first handling is delivered as well.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        SetApplicationMainWindow(m_Main.get());
        QCOMPARE(page.Statuses, (QList<LPARAM>{1, 2}));
    }

    // A reply cut short still reports where it carries what its kind must
    // (a set reply's result, a client PIN read); a configuration read or a
    // login cut short is not the device's answer: the wait goes on, and a
    // login with nothing but garbage is refused once the grace has passed.
    void truncatedReply_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("op");
        QTest::addColumn<QByteArray>("payload");
        // Empty means nothing is reported and the wait goes on. The login refusal is reported only
        // after the grace period, hence the QTRY below.
        QTest::addColumn<QList<int>>("results"); // reported, in order; none = the wait goes on
        QTest::newRow("get-config: ignored") << int(WAIT_GET_CONFIG) << int(OP_GET_CONFIG)
                                             << QByteArray::fromHex("000102 5005 4142") << QList<int>{};
        QTest::newRow("set, result before the cut")
            << int(WAIT_IP_SETTING) << int(OP_SET_CONFIG) << QByteArray::fromHex("910101 9105 01") << QList<int>{1};
        QTest::newRow("login: refused after the grace")
            << int(WAIT_LOGIN) << int(OP_LOGIN) << QByteArray::fromHex("92021770 9105 01") << QList<int>{0};
        QTest::newRow("client get-config") << int(WAIT_STATION_GET_CONFIG) << int(OP_STATION_GET_CONFIG)
                                           << QByteArray::fromHex("6C08 3132") << QList<int>{1};
    }
    void truncatedReply()
    {
        QFETCH(int, pending);
        QFETCH(int, op);
        QFETCH(QByteArray, payload);
        QFETCH(QList<int>, results);
        StartWait(pending);
        TLogCapture log;
        From(m_A, WithPayload(MacA, uint8_t(op), payload));
        QVERIFY(log.Contains("  not enough bytes in buffer"));
        QList<TRecordedMessage> expected;
        for (int result : results)
            expected.append({UM_UDP_REPLY, WPARAM(pending), result});
        QTRY_COMPARE(m_Main->Messages, expected);
        QCOMPARE(m_Engine->WaitState(), int(results.isEmpty() ? pending : WAIT_NONE));
        // No row changes the device port, not even the cut login.
        QCOMPARE(m_Engine->DevicePort(), DefaultDevicePort); // a cut login names no port
    }

    // Garbage under the device's MAC is not its answer: the real answer that
    // follows is taken.
    void garbageBeforeTheRealAnswerIsIgnored_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<Datagram>("garbage");
        QTest::addColumn<Datagram>("real");
        QTest::addColumn<int>("result");
        const QByteArray noise = QByteArray::fromHex("7F3A0955AA01FE");
        QTest::newRow("configuration read")
            << int(WAIT_GET_CONFIG) << WithPayload(MacA, OP_GET_CONFIG, noise)
            << BuildGetConfigReply(MacA, DEVICE_AP, IpConfig(), WlConfig()) << 1;
        QTest::newRow("mode read without the mode")
            << int(WAIT_GET_CONFIG) << WithPayload(MacA, OP_GET_CONFIG, QByteArray::fromHex("3004C0A80101"))
            << BuildGetModeReply(MacA, DEVICE_WBRIDGE) << 1;
        QTest::newRow("login accepted after garbage")
            << int(WAIT_LOGIN) << WithPayload(MacA, OP_LOGIN, noise) << BuildLoginReply(MacA, 1) << 1;
    }
    void garbageBeforeTheRealAnswerIsIgnored()
    {
        QFETCH(int, pending);
        QFETCH(Datagram, garbage);
        QFETCH(Datagram, real);
        QFETCH(int, result);
        // The mode row must arm the get-config wait through SendGetMode rather than StartWait;
        // both rows then await WAIT_GET_CONFIG.
        if (QByteArray(QTest::currentDataTag()).startsWith("mode"))
            m_Engine->SendGetMode(Long);
        else
            StartWait(pending);
        TLogCapture log;
        From(m_A, garbage);
        // Exactly one ignore line that gives a reason, and no message; the garbage neither answers
        // nor cancels the wait.
        QVERIFY(log.Lines().filter(QStringLiteral("  ignore data (")).size() == 1);
        QCOMPARE(m_Main->Take(), QList<TRecordedMessage>());
        QCOMPARE(m_Engine->WaitState(), pending);
        From(m_A, real);
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WPARAM(pending), result}}));
        if (pending == WAIT_LOGIN)
            QVERIFY(m_Engine->IsLoggedIn());
    }

    // A set reply cut before its result is a spoiled copy: dropped, and the
    // wait goes on for the real answer.
    void setReplyCutBeforeItsResultIsDropped_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("result item cut") << int(WAIT_SET_MODE) << QByteArray::fromHex("9102 01");
        QTest::newRow("cut before the result")
            << int(WAIT_WL_STATION_SETTING) << QByteArray::fromHex("5004 4142");
    }
    void setReplyCutBeforeItsResultIsDropped()
    {
        QFETCH(int, pending);
        QFETCH(QByteArray, payload);
        StartWait(pending);
        // A client wireless wait gets a station set reply, and the set-mode wait gets a plain set
        // reply.
        const uint8_t op = pending == WAIT_WL_STATION_SETTING ? OP_STATION_SET_CONFIG : OP_SET_CONFIG;
        TLogCapture log;
        From(m_A, WithPayload(MacA, op, payload));
        QVERIFY(log.Contains("  not enough bytes in buffer"));
        QVERIFY(log.Contains("  ignore data"));
        QVERIFY(m_Main->Take().isEmpty());
        QCOMPARE(m_Engine->WaitState(), pending);
        From(m_A, BuildResultReply(MacA, op, 1));
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WPARAM(pending), 1}}));
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
    }

    void setReplyReportsItsWaitState_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("payload"); // sent
        QTest::newRow("IP setting") << int(WAIT_IP_SETTING) << int(OP_SET_CONFIG) << 1 << QByteArray::fromHex("300101");
        QTest::newRow("WPS push button") << int(WAIT_WPS_PBC) << int(OP_SET_CONFIG) << 1 << QByteArray::fromHex("6B00");
        QTest::newRow("set mode, refused") << int(WAIT_SET_MODE) << int(OP_SET_CONFIG) << 0 << QByteArray::fromHex("000102");
        // A wireless setting wait accepts a reply with the station set operation.
        QTest::newRow("wireless, client code reply")
            << int(WAIT_WL_SETTING) << int(OP_STATION_SET_CONFIG) << 1 << QByteArray();
        QTest::newRow("client wireless") << int(WAIT_WL_STATION_SETTING) << int(OP_STATION_SET_CONFIG) << 1
                                         << QByteArray();
        QTest::newRow("WPS PIN") << int(WAIT_WPS_PIN) << int(OP_SET_CONFIG) << 1
                                 << QByteArray::fromHex("6C08") + "00001234";
    }
    void setReplyReportsItsWaitState()
    {
        QFETCH(int, pending);
        QFETCH(int, op);
        QFETCH(int, result);
        QFETCH(QByteArray, payload);
        StartWait(pending);
        // The payload column is the expected request payload; empty means the request is not
        // checked.
        if (!payload.isEmpty())
            QCOMPARE(Bytes(PayloadOf(LastRequest())), payload);
        From(m_A, BuildResultReply(MacA, uint8_t(op), uint8_t(result)));
        // The result is reported with the wait state that was pending, whichever operation the
        // reply carried.
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WPARAM(pending), result}}));
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
        QVERIFY(!m_Engine->IsWaiting());
    }

    void acceptanceFailureDropsDatagram_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("line");
        // Each row spoils one part of a valid discovery reply. Byte 3 falls in the magic word and
        // byte 8 is the version. The source MAC becomes the PC's own. One extra byte is appended,
        // or byte 17 is raised so the length field claims one byte more than was sent.
        const QByteArray good = Bytes(BuildDiscoverReply(MacA, "KVA"));
        QByteArray magic = good, version = good, own = good, longer = good, shorter = good;
        magic[3] = 'X';
        version[8] = 3;
        std::copy(PcMac.begin(), PcMac.end(), own.begin() + SourceMacOffset);
        longer += '\0';
        shorter[17] = char(shorter[17] + 1);
        // 17 bytes fall short of the header, so the length check fails first.
        QTest::newRow("below the header size") << good.left(17) << "TFormUDP::ProcRecvData() FAIL length";
        QTest::newRow("magic word") << magic << "TFormUDP::ProcRecvData() FAIL magic word";
        QTest::newRow("version") << version << "TFormUDP::ProcRecvData() FAIL version";
        QTest::newRow("our own request") << own << "TFormUDP::ProcRecvData() FAIL received a request";
        QTest::newRow("one byte more") << longer << "TFormUDP::ProcRecvData() FAIL total length";
        QTest::newRow("length says more") << shorter << "TFormUDP::ProcRecvData() FAIL total length";
    }
    void acceptanceFailureDropsDatagram()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, line);
        m_Engine->SendDiscover(Long, false);
        TLogCapture log;
        // The raw bytes bypass the device wrapping. The log must hold only the receive line and
        // the one failure, and no device may be listed.
        Deliver(*m_Engine, Socket(), datagram, m_A.Ip);
        QCOMPARE(log.Lines(), QStringList({"Local IP:169.254.1.1", line}));
        QVERIFY(m_Engine->Devices().empty());
    }

    void requestGoesOutOnEverySocketWithItsMac_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("password") << QByteArray("qemtu");
        QTest::newRow("empty password, fixed key") << QByteArray();
    }
    void requestGoesOutOnEverySocketWithItsMac()
    {
        QFETCH(QByteArray, password);
        const MacAddress second{0x02, 0, 0, 0, 0, 0x02};
        m_Net.Adapters << MakeAdapter("veth1", second, {{"10.1.0.1", "255.255.255.0"}});
        // Rediscovery opens one socket per adapter, now two.
        QVERIFY(m_Engine->SendDiscover(0, true));
        QCOMPARE(m_Engine->Sockets().size(), size_t(2));
        m_Engine->SendLogin(RecordOf(MacA), QString::fromLatin1(password), 0);
        for (int i = 0; i < 2; ++i)
            FakeSocket(*m_Engine, i)->Sent.removeLast();
        TLogCapture log;
        m_Engine->SendGetConfig(Long);
        // The request is logged and dumped once, even though it goes out on two sockets.
        QCOMPARE(log.Lines(), QStringList({"TFormUDP::SendGetConfig()", "[Tx] size=21",
                                           "53 57 50 31 32 33 34 35 02 02 00 00 00 00 01 03 ", "00 03 93 01 00 "}));
        for (int i = 0; i < 2; ++i) {
            const TFakeSocket* s = FakeSocket(*m_Engine, i);
            QCOMPARE(s->Sent.size(), 2); // the discovery, then this
            const Datagram plain = PlainRequest(s->Sent.last(), password);
            // Each socket's copy carries its own adapter's MAC as the source.
            QCOMPARE(MacFrom(*reinterpret_cast<const uint8_t(*)[6]>(plain.data() + SourceMacOffset)),
                     i == 0 ? PcMac : second);
            QCOMPARE(Bytes(PayloadOf(plain)), QByteArray::fromHex("930100"));
            // The bytes on the wire from offset 18 differ from the plain payload, so even the
            // empty-password row is enciphered.
            QCOMPARE(s->Sent.last().Bytes.mid(18) == QByteArray::fromHex("930100"), false); // enciphered
            QCOMPARE(s->Sent.last().Address, QStringLiteral("255.255.255.255"));
            QCOMPARE(s->Sent.last().Port, DefaultDevicePort);
        }
    }

    void zeroTimeOutLeavesEngineIdle()
    {
        m_Engine->SendGetConfig(Long);
        QVERIFY(m_Engine->IsWaiting());
        // A request with time-out 0 replaces the pending get-config wait and leaves the engine
        // idle. It must not run on under the earlier request's timer.
        m_Engine->SendGetMode(0);
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
        // The earlier request's time-out must not report the one sent without wait.
        QVERIFY(!m_Engine->IsWaiting());
        TLogCapture log;
        From(m_A, BuildGetModeReply(MacA, 2));
        QVERIFY(log.Contains("  ignore data"));
        QCOMPARE(m_Main->Take(), QList<TRecordedMessage>());
    }

    void timeOutReportsTheAwaitedReply()
    {
        m_Engine->SendGetConfig(Long);
        TLogCapture log;
        // The survey replaces the get-config wait with its own scaled time-out, so only the
        // survey's time-out is reported.
        m_Engine->SendSiteSurvey(Timeouts::WaitMs(Timeouts::SiteSurvey)); // replaces the wait and re-arms
        QTRY_COMPARE(m_Main->Messages, (QList<TRecordedMessage>{{UM_UDP_TIMEOUT, WAIT_SITE_SURVEY, 0}}));
        QVERIFY(log.Contains("TFormUDP::TimerWaitTimer() 9"));
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
        QVERIFY(!m_Engine->IsWaiting());
    }

    void surveyReplyReplacesList()
    {
        SurveyEntry a, b, c;
        CopyText(a.Ssid, "Cafe");
        a.Highlight = true;
        a.Signal = 80;
        a.Channel = 11;
        CopyText(b.Ssid, "WithWps");
        b.WpsCapable = true;
        CopyText(c.Ssid, "NextTime");
        const SurveyEntry first[] = {a, b};
        m_Engine->SendSiteSurvey(Long);
        Datagram reply = BuildSurveyReply(MacA, first);
        // Two entries take 98 payload bytes. Two more bytes are appended, and the low length byte
        // is set to 100 (98 + 2) so the header covers the short tail.
        QCOMPARE(reply.size(), HeaderSize + 98);
        reply.insert(reply.end(), {0x41, 0x42}); // a short tail is no entry
        reply[LengthOffset + 1] = 100;
        From(m_A, reply);
        // The survey reply is reported with result 0.
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_SITE_SURVEY, 0}}));
        // Entry c is put in front, so a list size of 3 shows that Survey() holds exactly the two
        // entries sent.
        QList<SurveyEntry> list{c};
        list.append(QList<SurveyEntry>(m_Engine->Survey().begin(), m_Engine->Survey().end()));
        QCOMPARE(list.size(), 3);
        QCOMPARE(QByteArray(list[1].Ssid), QByteArray("Cafe"));
        QVERIFY(list[1].Highlight);
        QCOMPARE(list[1].Signal, 80);
        QCOMPARE(list[1].Channel, 11);
        // Only the entry marked as WPS-capable appears in WpsSurvey().
        const std::vector<SurveyEntry> wps = m_Engine->WpsSurvey();
        QCOMPARE(wps.size(), std::size_t(1));
        QCOMPARE(QByteArray(wps[0].Ssid), QByteArray("WithWps"));

        const SurveyEntry second[] = {c};
        // A new survey replaces the list rather than adding to it.
        m_Engine->SendSiteSurvey(Long);
        From(m_A, BuildSurveyReply(MacA, second));
        QCOMPARE(m_Engine->Survey().size(), std::size_t(1));
        QCOMPARE(QByteArray(m_Engine->Survey()[0].Ssid), QByteArray("NextTime"));
    }

    void clientPinIsStored_data()
    {
        QTest::addColumn<QByteArray>("pin");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("eight digits") << QByteArray("12345670") << QByteArray("12345670");
        // A 15-character PIN is stored and logged cut to its first 11 characters.
        QTest::newRow("longer than the field") << QByteArray("123456789012345") << QByteArray("12345678901");
    }
    void clientPinIsStored()
    {
        QFETCH(QByteArray, pin);
        QFETCH(QByteArray, stored);
        m_Engine->SendStationGetConfig(Long);
        TLogCapture log;
        From(m_A, BuildStationGetConfigReply(MacA, pin.toStdString()));
        QCOMPARE(QByteArray(m_Engine->ClientPin().data(), qsizetype(m_Engine->ClientPin().size())), stored);
        QVERIFY(log.Contains("  AP Client PIN Code = " + QString::fromLatin1(stored)));
        QCOMPARE(m_Main->Take(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_STATION_GET_CONFIG, 1}}));
    }

    void closeSocketsLogsOutLoggedInDevice_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged in") << true;
        QTest::newRow("not logged in") << false;
    }
    void closeSocketsLogsOutLoggedInDevice()
    {
        QFETCH(bool, loggedIn);
        if (loggedIn)
            LogIn(m_A, 6000);
        m_Engine->SendGetConfig(Long);
        // Cleared so that only the traffic caused by CloseSockets is counted.
        m_Net.Wire.clear();
        TLogCapture log;
        m_Engine->CloseSockets();
        QVERIFY(m_Engine->Sockets().empty());
        // With a session, closing first sends one logout, keyed with the password, to the
        // session's port, and the wait ends. Without a session nothing is sent and the get-config
        // wait stays.
        QCOMPARE(log.Count("TFormUDP::SendLogout()"), loggedIn ? 1 : 0);
        QCOMPARE(m_Net.Wire.size(), loggedIn ? 1 : 0);
        if (loggedIn) {
            const Datagram logout = PlainRequest(m_Net.Wire[0], Password);
            QCOMPARE(logout[OperationOffset], uint8_t(OP_LOGOUT));
            QCOMPARE(m_Net.Wire[0].Port, uint16_t(6000)); // still the session's port
        }
        QVERIFY(!m_Engine->IsLoggedIn());
        QCOMPARE(m_Engine->WaitState(), loggedIn ? int(WAIT_NONE) : int(WAIT_GET_CONFIG));
    }

    void noAdapterReportsInterfaceMessage_data()
    {
        QTest::addColumn<bool>("anyAdapter");
        QTest::newRow("no adapter") << false;
        QTest::newRow("no socket opens") << true;
    }
    void noAdapterReportsInterfaceMessage()
    {
        QFETCH(bool, anyAdapter);
        // Either no adapter exists, or the only adapter's address fails to open a socket.
        if (!anyAdapter)
            m_Net.Adapters.clear();
        else
            m_Net.FailingAddresses << "169.254.1.1";
        TDialogRecorder dialogs;
        TLogCapture log;
        // Discovery fails and logs it, shows no dialog and arms no wait. It also leaves no socket,
        // not even the one init opened.
        QVERIFY(!m_Engine->SendDiscover(Long, true));
        QVERIFY(log.Contains("TFormUDP::SendDiscover() FAIL init interface"));
        QVERIFY(dialogs.Records.isEmpty()); // the page tells the user, not the engine
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
        QVERIFY(m_Engine->Sockets().empty());
    }

    void readFailureIsLogged_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("error") << -1;
        QTest::newRow("nothing read") << 0;
    }
    void readFailureIsLogged()
    {
        QFETCH(int, failure);
        // The fake read returns this value, so the read fails (-1) or returns nothing (0).
        Socket()->RecvFailure = failure;
        TLogCapture log;
        // The notification carries the socket pointer as its parameter and makes the engine read
        // from that socket. The only log line is the read's result.
        SendMessage(m_Engine.get(), UM_SOCKET_NOTIFY, 1, reinterpret_cast<LPARAM>(Socket()));
        QCOMPARE(log.Lines(), QStringList({QString::asprintf("TFormUDP::UDPSocketRead() %d", failure)}));
    }

    void notificationFromUnknownSocketIsNotRead()
    {
        const uint8_t mac[6] = {2, 0, 0, 0, 0, 9};
        // A socket the engine did not open, holding one datagram ready to read.
        TFakeSocket stranger(mac, "10.0.0.1", "255.0.0.0", 5433);
        stranger.Incoming.append({Bytes(BuildDiscoverReply(MacA, "KVA")), 5432, "10.0.0.2"});
        TLogCapture log;
        SendMessage(m_Engine.get(), UM_SOCKET_NOTIFY, 1, reinterpret_cast<LPARAM>(&stranger));
        // The notification is for a socket the engine does not know, so nothing is read and
        // nothing is logged.
        QCOMPARE(stranger.Incoming.size(), 1);
        QVERIFY(log.Lines().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEngineStates)
#include "tst_EngineStates.moc"

// The engine end to end against kva-devsim, inside the private test network
// only. Each test starts its own simulated device with the behaviour it
// needs; CTest runs the program once per network layout, and each run
// runs the tests written for its layout.
#include "CDebug.h"
#include "EngineTestKit.h"
#include "WizardSession.h"
#include "Replies.h"
#include "PrivateNetwork.h"
#include "TextUtil.h"
#include "Timeouts.h"
#include <QtTest>

namespace {
// The MAC of the simulator's first device; discoversDevice compares the discovered MAC with it.
const MacAddress DeviceMac{0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
const QString DevicePassword = QStringLiteral("qemtu");
// Long enough for any reply here; waits on silence use the scaled time-outs.
constexpr int AnswerWaitMs = 20000;

// Its order must match the tests array in main, which is indexed by this value.
enum class Layout { SameSubnet, OtherSubnet, TwoAdapters };

Layout NetworkLayout()
{
    if (PcAddresses().size() > 1)
        return Layout::TwoAdapters;
    const QString pcNet = PcAddresses().value(0).section(u'.', 0, 2) + u'.';
    return DeviceAddresses().value(0).startsWith(pcNet) ? Layout::SameSubnet : Layout::OtherSubnet;
}

// kva-devsim's request lines after a mark, without their time stamp.
class TDevsimLog {
public:
    // m_Start is how many lines the simulator had logged when the mark was made; Requests reads
    // only later lines.
    explicit TDevsimLog(const CDevsimProcess& devsim) : m_Devsim(devsim), m_Start(devsim.LogLines().size()) {}
    // The request lines of one operation, e.g. "op=4 SET_CONFIG".
    QStringList Requests(const QString& op) const
    {
        QStringList found;
        for (const QString& line : m_Devsim.LogLines().mid(m_Start)) {
            // Drops the first space-separated field, the time stamp.
            const QString text = line.section(u' ', 1);
            // The trailing space keeps "op=1" from matching a line that starts with "op=10".
            if (text.startsWith(op + u' '))
                found << text;
        }
        return found;
    }

private:
    const CDevsimProcess& m_Devsim;
    qsizetype m_Start;
};
}

// The engine, a message recorder as the main window and one kva-devsim per test.
class TEngineE2EFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<CDevsimProcess> m_Devsim;
    std::unique_ptr<TMessageRecorder> m_Main;
    std::unique_ptr<TFormUDP> m_Engine;

    // A new simulator replaces any earlier one. The error goes to qWarning so that a failed
    // QVERIFY(StartDevice(...)) shows why.
    bool StartDevice(const QStringList& args = {})
    {
        m_Devsim = std::make_unique<CDevsimProcess>();
        QString error;
        const bool started = m_Devsim->Start(args, &error);
        if (!started)
            qWarning("%s", qPrintable(error));
        return started;
    }

    // The engine's answer to the request in flight: a reply or a time-out.
    TRecordedMessage Answer()
    {
        // Only looks at Messages and removes nothing; qWaitFor keeps the event loop running
        // between checks, which lets posted messages arrive.
        auto answered = [this] {
            for (const auto& m : m_Main->Messages)
                if (m.Msg == UM_UDP_REPLY || m.Msg == UM_UDP_TIMEOUT)
                    return true;
            return false;
        };
        // On time-out the default message, with Msg 0, is returned, and it equals no expected
        // answer, so the caller's comparison fails.
        if (!QTest::qWaitFor(answered, AnswerWaitMs))
            return {};
        // Returns the first reply or time-out among what Take hands over; the other messages in
        // that batch are not returned.
        for (const auto& m : m_Main->Take())
            if (m.Msg == UM_UDP_REPLY || m.Msg == UM_UDP_TIMEOUT)
                return m;
        return {};
    }

    QList<DeviceRecord> Discover()
    {
        // A discovery ends only by its time-out with WAIT_DISCOVER; the devices are read only
        // then, and any other ending gives an empty list.
        m_Engine->SendDiscover(Timeouts::WaitMs(Timeouts::Discover), true);
        const TRecordedMessage end = Answer();
        QList<DeviceRecord> devices;
        if (end == TRecordedMessage{UM_UDP_TIMEOUT, WAIT_DISCOVER, 0})
            devices = QList<DeviceRecord>(m_Engine->Devices().begin(), m_Engine->Devices().end());
        return devices;
    }

    // A login to the device found first; later calls only reopen the
    // sockets rather than wait for a whole discovery again.
    bool Connect(const QString& password = DevicePassword)
    {
        // m_Device keeps the first device found and is not cleared in init. Once set,
        // SendDiscover(0, true) only reopens the sockets and flushes, with no wait.
        if (!m_Device) {
            const QList<DeviceRecord> devices = Discover();
            if (devices.isEmpty())
                return false;
            m_Device = devices[0];
        } else {
            m_Engine->SendDiscover(0, true);
        }
        // Kept so a later login in the same test can reuse it, as loginMovesSessionToNamedPort
        // does.
        m_Password = password;
        m_Engine->SendLogin(*m_Device, password, Timeouts::WaitMs(Timeouts::Login));
        // A login succeeds only on a reply with LParam 1; a refused password gives LParam 0 and a
        // silent device a time-out.
        return Answer() == TRecordedMessage{UM_UDP_REPLY, WAIT_LOGIN, 1};
    }

    bool SetMode(int32_t mode)
    {
        m_Engine->SendSetMode(mode, Timeouts::WaitMs(Timeouts::SetMode));
        return Answer() == TRecordedMessage{UM_UDP_REPLY, WAIT_SET_MODE, 1};
    }

    std::optional<DeviceRecord> m_Device;
    QString m_Password;

private slots:
    void initTestCase()
    {
        QString why;
        if (!InsidePrivateNetwork(&why))
            QSKIP(qPrintable("refusing to open sockets: " + why));
        Timeouts::SetTestScale(0.1); // replies must fit even on a busy machine
    }

    void init()
    {
        // Each test gets a new recorder and engine, so no message, socket or login carries over
        // from the test before.
        m_Main = std::make_unique<TMessageRecorder>();
        m_Engine = std::make_unique<TFormUDP>();
    }

    void cleanup()
    {
        m_Engine.reset(); // logs a logged-in device out
        // Reset after the engine, so the recorder is still there as the main window while the
        // engine logs out.
        m_Main.reset();
        // The simulator stops last, so the logout request can still reach it.
        m_Devsim.reset();
    }
};

// The device beside the PC, on its subnet.
class TestSameSubnet : public TEngineE2EFixture {
    Q_OBJECT
private slots:
    // Same subnet, replies by unicast to the adapter's address.
    void discoversDevice()
    {
        QVERIFY(StartDevice({"--unicast"}));
        const QList<DeviceRecord> devices = Discover();
        QCOMPARE(devices.size(), 1);
        QCOMPARE(QByteArray(devices[0].DevName), QByteArray("KVA-410BRX"));
        QCOMPARE(MacFrom(devices[0].DeviceMac), DeviceMac);
        // The simulator's address and the PC adapter's address on the shared subnet.
        QCOMPARE(IpToText(devices[0].DeviceIp), QStringLiteral("169.254.1.2"));
        QCOMPARE(IpToText(devices[0].LocalIp), QStringLiteral("169.254.1.1"));
        QCOMPARE(IpToText(devices[0].LocalMask), QStringLiteral("255.255.255.0"));
    }

    void login_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        QTest::newRow("right password") << DevicePassword << 1;
        QTest::newRow("wrong password") << QStringLiteral("qemtv") << 0;
    }
    void login()
    {
        QFETCH(QString, password);
        QFETCH(int, result);
        QVERIFY(StartDevice());
        QCOMPARE(Connect(password), result == 1);
        QCOMPARE(m_Engine->IsLoggedIn(), result == 1);
        // After a login the peer is the device; after a refused login it stays the broadcast MAC.
        QCOMPARE(m_Engine->PeerMac(), result == 1 ? DeviceMac : BroadcastMac);
        if (result == 0) {
            // Discovery has set m_Device even though Connect failed. A second wrong login must
            // give a reply with LParam 0, which tells a refusal apart from a time-out.
            m_Engine->SendLogin(*m_Device, password, Timeouts::WaitMs(Timeouts::Login));
            QCOMPARE(Answer(), (TRecordedMessage{UM_UDP_REPLY, WAIT_LOGIN, 0}));
        }
    }

    void getConfigFillsState()
    {
        QVERIFY(StartDevice({"--unicast"}));
        QVERIFY(Connect());
        m_Engine->SendGetConfig(Timeouts::WaitMs(Timeouts::GetConfig));
        QCOMPARE(Answer(), (TRecordedMessage{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}));
        TWizardSession state;
        // Turns the engine's raw Config into the wizard session's fields, which the checks below
        // read.
        state.TakeDeviceConfig(m_Engine->Config());
        QCOMPARE(state.DeviceMode, int32_t(DEVICE_AP));
        QCOMPARE(state.CurIp.IP_MODE, 1);
        QCOMPARE(IpToText(state.CurIp.LAN_IP), QStringLiteral("192.168.1.254"));
        QCOMPARE(IpToText(state.CurIp.LAN_NETMASK), QStringLiteral("255.255.255.0"));
        QCOMPARE(IpToText(state.CurIp.LAN_GATEWAY), QStringLiteral("192.168.1.1"));
        QCOMPARE(QByteArray(state.CurWl.WL_SSID), QByteArray("KVA-410BRX"));
        // Compared as a C string, so only the bytes before the first zero count.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(state.CurWl.WL_CH_LIST)),
                 QByteArray::fromHex("0102030405060708090A0B"));
        QCOMPARE(state.CurWl.WL_WPS_PIN, 12345670u);
        QCOMPARE(IpToText(m_Device->LocalIp), QStringLiteral("169.254.1.1")); // the adapter it answered on
    }

    void setCommandSentByteForByte_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("deviceMode"); // what the WPS page goes by
        QTest::addColumn<int>("waitState");
        QTest::addColumn<QString>("request"); // the device's log: operation ... TLVs
        // The leading TLV shared by the three wireless rows and the station row.
        const QString home = "50:04:486F6D65 ";
        QTest::newRow("static IP") << "ip-static" << 1 << int(WAIT_IP_SETTING)
                                   << "op=4 SET_CONFIG|30:01:00 31:04:C0A80164 32:04:FFFFFF00 33:04:C0A80101";
        QTest::newRow("automatic IP") << "ip-auto" << 1 << int(WAIT_IP_SETTING) << "op=4 SET_CONFIG|30:01:01";
        QTest::newRow("open wireless") << "wl-open" << 1 << int(WAIT_WL_SETTING)
                                       << "op=4 SET_CONFIG|" + home + "53:01:00 54:01:00 60:01:00";
        // WL_WEPKEY_INDEX is set to 3 below, yet the request must carry 0 at this position.
        QTest::newRow("WEP, key index always 0")
            << "wl-wep" << 1 << int(WAIT_WL_SETTING)
            << "op=4 SET_CONFIG|" + home + "53:01:00 54:01:02 60:01:01 61:01:01 63:05:3132333435 67:01:00";
        QTest::newRow("WPA on channel 6")
            << "wl-wpa" << 1 << int(WAIT_WL_SETTING)
            << "op=4 SET_CONFIG|" + home + "53:01:06 52:01:02 54:01:09 60:01:02 68:01:01 69:01:01 6A:0A:73656372657470617373";
        QTest::newRow("client side WPA")
            << "station-wpa" << 1 << int(WAIT_WL_STATION_SETTING)
            << "op=9 STATION_SET_CONFIG|" + home + "59:01:01 54:01:09 60:01:02 68:01:01 69:01:01 6A:0A:73656372657470617373";
        QTest::newRow("WPS push button") << "wps-pbc" << 1 << int(WAIT_WPS_PBC) << "op=4 SET_CONFIG|6B:00";
        QTest::newRow("WPS PIN, access point")
            << "wps-pin" << 1 << int(WAIT_WPS_PIN) << "op=4 SET_CONFIG|6C:08:3030303031323334";
        // In bridge mode the engine sends the SSID text (FieldText(wl.WL_SSID)) instead of the
        // client PIN, so the value equals the one in home.
        QTest::newRow("WPS PIN, bridge") << "wps-pin" << 2 << int(WAIT_WPS_PIN) << "op=4 SET_CONFIG|6C:04:486F6D65";
        QTest::newRow("set mode") << "mode-bridge" << 1 << int(WAIT_SET_MODE) << "op=4 SET_CONFIG|00:01:02";
        QTest::newRow("set mode back") << "mode-ap" << 2 << int(WAIT_SET_MODE) << "op=4 SET_CONFIG|00:01:01";
    }
    void setCommandSentByteForByte()
    {
        QFETCH(QString, command);
        QFETCH(int, deviceMode);
        QFETCH(int, waitState);
        QFETCH(QString, request);
        QVERIFY(StartDevice({"--wps-result", "silent"}));
        QVERIFY(Connect());
        IpConfig ip;
        WlConfig wl;
        // Only "ip-auto" sets mode 1; the static addresses are filled in anyway, and the automatic
        // row expects none of them sent.
        ip.IP_MODE = command == "ip-auto" ? 1 : 0;
        ip.LAN_IP = 0xC0A80164;
        ip.LAN_NETMASK = 0xFFFFFF00;
        ip.LAN_GATEWAY = 0xC0A80101;
        ip.LAN_DNS1 = 0x08080808; // never sent
        CopyText(wl.WL_SSID, "Home");
        // Neither this index nor the client PIN is used by the WPA, IP or mode rows; they are only
        // sent where a row expects them.
        wl.WL_WEPKEY_INDEX = 3;
        wl.WL_WPS_CLIENT_PIN = 1234;
        if (command == "wl-wep") {
            wl.WL_MODE = 2;
            wl.WL_SECURITY_MODE = 1;
            wl.WL_AUTH_MODE = 1;
            CopyText(wl.WL_WEPKEY, "12345");
        } else if (command == "wl-wpa" || command == "station-wpa") {
            wl.WL_STD_CH = 6;
            wl.WL_EXT_CH = 2;
            wl.WL_MODE = 9;
            wl.WL_SECURITY_MODE = 2;
            wl.WL_WPA_MODE = 1;
            wl.WL_WPA_CIPHER = 1;
            CopyText(wl.WL_WPA_PSK, "secretpass");
        }
        // For the bridge PIN row the device is switched to bridge mode first and back to access
        // point after the checks, so later tests start from the default mode.
        if (deviceMode == DEVICE_WBRIDGE && command == "wps-pin")
            QVERIFY(SetMode(DEVICE_WBRIDGE)); // the device checks the text by its mode

        // The mark comes after login and any mode switch, so only the command under test is
        // counted.
        const TDevsimLog devsim(*m_Devsim);
        const uint32_t timeout = Timeouts::WaitMs(Timeouts::GetConfig);
        if (command.startsWith("ip-"))
            m_Engine->SendIPSetting(ip, timeout);
        else if (command.startsWith("wl-"))
            m_Engine->SendWlSetting(wl, timeout);
        else if (command == "station-wpa")
            m_Engine->SendWlStationSetting(wl, timeout);
        else if (command == "wps-pbc")
            m_Engine->SendWPSPBC(timeout);
        else if (command == "wps-pin" && deviceMode == DEVICE_AP)
            m_Engine->SendWPSPIN(wl.WL_WPS_CLIENT_PIN, timeout);
        else if (command == "wps-pin")
            m_Engine->SendWPSPIN(FieldText(wl.WL_SSID), timeout);
        else
            m_Engine->SendSetMode(command == "mode-bridge" ? DEVICE_WBRIDGE : DEVICE_AP, timeout);
        // Each command is answered by a reply whose WParam is the wait state it started, with
        // LParam 1.
        QCOMPARE(Answer(), (TRecordedMessage{UM_UDP_REPLY, WPARAM(waitState), 1}));

        const QString op = request.section('|', 0, 0);
        const QString tlvs = request.section('|', 1);
        const QStringList lines = devsim.Requests(op);
        // Exactly one request of that operation: the engine did not resend it.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(" answer=reply " + tlvs), qPrintable(lines[0]));
        QVERIFY2(lines[0].contains(" src=02:4B:56:00:01:01 "), qPrintable(lines[0]));

        if (deviceMode == DEVICE_WBRIDGE && command == "wps-pin")
            QVERIFY(SetMode(DEVICE_AP));
        // The device keeps what it was sent.
        if (command == "ip-static") {
            m_Engine->SendGetConfig(timeout);
            QCOMPARE(Answer(), (TRecordedMessage{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}));
            TWizardSession state;
            state.TakeDeviceConfig(m_Engine->Config());
            QCOMPARE(state.CurIp.IP_MODE, 0);
            QCOMPARE(IpToText(state.CurIp.LAN_IP), QStringLiteral("192.168.1.100"));
        }
    }

    void surveyAndWpsSurveyList()
    {
        QVERIFY(StartDevice({"--unicast", "--ap", "Cafe,00:11:22:33:44:01,80,6,3,4,1", "--ap", "Library,00:11:22:33:44:02,45,11,0,0,0,1",
                               "--ap", "Office,00:11:22:33:44:03,60,1,4,7,1,0,1"}));
        QVERIFY(Connect());
        m_Engine->SendSiteSurvey(Timeouts::WaitMs(Timeouts::SiteSurvey));
        // Unlike the other commands, the survey reply carries LParam 0.
        QCOMPARE(Answer(), (TRecordedMessage{UM_UDP_REPLY, WAIT_SITE_SURVEY, 0}));
        const std::vector<SurveyEntry> all = m_Engine->Survey(), wps = m_Engine->WpsSurvey();
        QStringList names, wpsNames;
        for (const SurveyEntry& e : all)
            names << QString::fromLatin1(e.Ssid);
        for (const SurveyEntry& e : wps)
            wpsNames << QString::fromLatin1(e.Ssid);
        QCOMPARE(names, QStringList({"Cafe", "Library", "Office"}));
        QCOMPARE(wpsNames, QStringList({"Cafe", "Office"}));
        // The first access point's fourth to seventh fields in its --ap argument (80, 6, 3, 4)
        // come back as Signal, Channel, Encryption and Authentication.
        QCOMPARE(all[0].Signal, 80);
        QCOMPARE(all[0].Channel, 6);
        QCOMPARE(int(all[0].Encryption), 3);
        QCOMPARE(int(all[0].Authentication), 4);
        QCOMPARE(MacFrom(all[0].Bssid), (MacAddress{0x00, 0x11, 0x22, 0x33, 0x44, 0x01}));
        QVERIFY(all[1].Highlight);
        QCOMPARE(int(all[2].StationIcon), 1);
    }

    void clientPinRead()
    {
        QVERIFY(StartDevice());
        QVERIFY(Connect());
        m_Engine->SendStationGetConfig(Timeouts::WaitMs(Timeouts::StationGetConfig));
        QCOMPARE(Answer(), (TRecordedMessage{UM_UDP_REPLY, WAIT_STATION_GET_CONFIG, 1}));
        QCOMPARE(m_Engine->ClientPin(), std::string_view("24681353"));
    }

    // The device names port 6000 at login and serves the session only there.
    void loginMovesSessionToNamedPort()
    {
        // The device names port 6000 in its login reply, and the engine then sends the rest of the
        // session there.
        QVERIFY(StartDevice({"--login-port", "6000"}));
        QVERIFY(Connect());
        QCOMPARE(m_Engine->DevicePort(), uint16_t(6000));
        const TDevsimLog devsim(*m_Devsim);
        m_Engine->SendGetConfig(Timeouts::WaitMs(Timeouts::GetConfig));
        QCOMPARE(Answer(), (TRecordedMessage{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}));
        const QStringList lines = devsim.Requests("op=3 GET_CONFIG");
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(" port=6000 "), qPrintable(lines[0]));
        // The next login starts again on the device's own port.
        m_Engine->SendLogin(*m_Device, m_Password, Timeouts::WaitMs(Timeouts::Login));
        QCOMPARE(Answer(), (TRecordedMessage{UM_UDP_REPLY, WAIT_LOGIN, 1}));
        QVERIFY(devsim.Requests("op=1 LOGIN").value(0).contains(" port=5432 "));
    }

    // One device per WPS outcome; the data tag names it.
    void wpsEventSequence_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QList<int>>("statuses");
        // The spacing between the simulator's WPS events, passed to --wps-delay; the burst row
        // uses 0 instead.
        const QStringList paced{"--wps-delay", "20"};
        QTest::newRow("configured") << paced + QStringList{"--wps-result", "configured"} << QList<int>{3, 4, 6, 11, 24, 25, 34};
        QTest::newRow("idle") << paced + QStringList{"--wps-result", "idle"} << QList<int>{3, 4, 6, 11, 24, 25, 1};
        QTest::newRow("fail") << paced + QStringList{"--wps-result", "fail"} << QList<int>{3, 4, 6, 11, 24, 25, 2};
        QTest::newRow("none") << paced + QStringList{"--wps-result", "none"} << QList<int>{3, 4, 6, 11, 24, 25};
        // the whole run at once: every status still arrives, in order
        QTest::newRow("burst") << QStringList{"--wps-delay", "0", "--wps-progress", "4,6", "--wps-result", "idle"}
                               << QList<int>{3, 4, 6, 1};
    }
    void wpsEventSequence()
    {
        QFETCH(QStringList, args);
        QFETCH(QList<int>, statuses);
        QVERIFY(StartDevice(args));
        QVERIFY(Connect());
        m_Engine->SendWPSPBC(Timeouts::WaitMs(Timeouts::WpsStart));
        auto events = [this] { return OnlyMessages(m_Main->Messages, UM_UDP_EVENT); };
        // Waits until the count matches; the exact statuses and their order are compared after.
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), statuses.size(), AnswerWaitMs);
        QList<int> got;
        for (const auto& m : events())
            got << int(m.LParam);
        QCOMPARE(got, statuses);
        // Among all recorded messages there is exactly one reply, the start of PBC, and the
        // statuses arrive only as events.
        QCOMPARE(OnlyMessages(m_Main->Messages, UM_UDP_REPLY), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_WPS_PBC, 1}}));
        for (const auto& m : events())
            QCOMPARE(m.WParam, UDP_EVENT_WPS_STATUS);
    }

    void sessionTimeOutEndsLogin()
    {
        // The simulator ends the session by itself after the --session-timeout value.
        QVERIFY(StartDevice({"--session-timeout", "300"}));
        QVERIFY(Connect());
        TLogCapture log;
        // The engine learns of the end from the device's time-out TLV and logs it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_Engine->IsLoggedIn(), AnswerWaitMs);
        QVERIFY(log.Contains("  TLVTYPE_OTHER_CONNECTTIMEOUT"));
        // The end of the session posts nothing to the main window.
        QCOMPARE(m_Main->Take(), QList<TRecordedMessage>());
    }

    void silentDeviceTimesOut()
    {
        // The simulator answers everything but get-config.
        QVERIFY(StartDevice({"--no-reply", "get-config"}));
        QVERIFY(Connect());
        m_Engine->SendGetConfig(Timeouts::WaitMs(Timeouts::GetConfig));
        QCOMPARE(Answer(), (TRecordedMessage{UM_UDP_TIMEOUT, WAIT_GET_CONFIG, 0}));
        // After the time-out the engine is no longer waiting, so a new request can start.
        QCOMPARE(m_Engine->WaitState(), int(WAIT_NONE));
    }
};

class TestOtherSubnet : public TEngineE2EFixture {
    Q_OBJECT
private slots:
    // Another subnet: the devices can only answer by broadcast.
    void discoversTwoDevicesOnOtherSubnet()
    {
        QVERIFY(StartDevice({"--devices", "2"}));
        const QList<DeviceRecord> devices = Discover();
        QCOMPARE(devices.size(), 2);
        QCOMPARE(QByteArray(devices[0].DevName) + "," + QByteArray(devices[1].DevName),
                 QByteArray("KVA-410BRX-1,KVA-410BRX-2"));
        for (const DeviceRecord& d : devices) {
            QCOMPARE(IpToText(d.DeviceIp), QStringLiteral("169.254.9.2"));
            QCOMPARE(IpToText(d.LocalIp), QStringLiteral("169.254.1.1"));
        }
        // Logs into the first device found, which only broadcast replies can reach.
        QVERIFY(Connect());
        m_Engine->SendGetConfig(Timeouts::WaitMs(Timeouts::GetConfig));
        QCOMPARE(Answer(), (TRecordedMessage{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}));
    }
};

class TestTwoAdapters : public TEngineE2EFixture {
    Q_OBJECT
private slots:
    // Two adapters: the request leaves on each with that adapter's MAC.
    void eachAdapterSendsWithItsOwnMac()
    {
        QVERIFY(StartDevice());
        const TDevsimLog devsim(*m_Devsim);
        const QList<DeviceRecord> devices = Discover();
        QCOMPARE(devices.size(), 1);
        // One discovery request per adapter, yet the single device is listed only once.
        const QStringList requests = devsim.Requests("op=0 DISCOVER");
        QCOMPARE(requests.size(), 2);
        QStringList sources;
        for (const QString& r : requests)
            sources << r.section(" src=", 1).section(' ', 0, 0) + " " + r.section(" from=", 1).section(':', 0, 0);
        // Sorted, since the two requests may arrive in either order.
        sources.sort();
        QCOMPARE(sources, QStringList({"02:4B:56:00:01:01 169.254.1.1", "02:4B:56:00:02:01 169.254.2.1"}));
    }
};

// The tests of the layout the private network was built with.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestSameSubnet sameSubnet;
    TestOtherSubnet otherSubnet;
    TestTwoAdapters twoAdapters;
    QObject* tests[] = {&sameSubnet, &otherSubnet, &twoAdapters};
    // Runs only the test class of the layout the network was built with; the array's order must
    // follow the Layout enum.
    return QTest::qExec(tests[int(NetworkLayout())], argc, argv);
}
#include "tst_EngineE2E.moc"

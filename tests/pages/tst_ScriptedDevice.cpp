// The scripted device the page tests talk to: it must answer every request
// the engine sends as the real device would, as told per kind of request,
// and keep what set requests change, or page tests prove nothing.
#include "DevicePageKit.h"
#include "TextUtil.h"

#include <QTest>

namespace {
// MAC of the one scripted device. init copies it into g_Var.Device, so each login goes to this
// device.
const MacAddress DevMac{0x02, 0x4B, 0x56, 0x0A, 0x00, 0x01};
constexpr uint32_t Long = 600000; // never reached: the tests end waits themselves

// One operation the tests can drive. Kind must match what the device records, Wait is the WPARAM
// its reply message must carry, and Send issues it through the engine with the long wait.
struct TOperation {
    RequestKind Kind;
    WPARAM Wait;
    bool HasResult; // the reply carries a result a device can refuse with
    std::function<void(TFormUDP&)> Send;
};

// Built once on first call and keyed by the name that prefixes each data row.
// answersEveryOperation looks rows up with at(), so a row name missing from the table throws. "get
// mode" is expected to answer under WAIT_GET_CONFIG, the same as "get config".
const std::map<QString, TOperation>& Operations()
{
    static const std::map<QString, TOperation> table = {
        {"logout", {RequestKind::Logout, WAIT_LOGOUT, true, [](TFormUDP& e) { e.SendLogout(Long); }}},
        {"get config", {RequestKind::GetConfig, WAIT_GET_CONFIG, false, [](TFormUDP& e) { e.SendGetConfig(Long); }}},
        {"get mode", {RequestKind::GetMode, WAIT_GET_CONFIG, false, [](TFormUDP& e) { e.SendGetMode(Long); }}},
        {"set mode", {RequestKind::SetMode, WAIT_SET_MODE, true,
                      [](TFormUDP& e) { e.SendSetMode(DEVICE_WBRIDGE, Long); }}},
        {"IP setting", {RequestKind::SetIp, WAIT_IP_SETTING, true, [](TFormUDP& e) { e.SendIPSetting(g_Var.NewIp, Long); }}},
        {"wireless setting", {RequestKind::SetWl, WAIT_WL_SETTING, true, [](TFormUDP& e) { e.SendWlSetting(g_Var.NewWl, Long); }}},
        {"client wireless setting", {RequestKind::StationSet, WAIT_WL_STATION_SETTING, true,
                                     [](TFormUDP& e) { e.SendWlStationSetting(g_Var.NewWl, Long); }}},
        {"WPS push button", {RequestKind::WpsPbc, WAIT_WPS_PBC, true, [](TFormUDP& e) { e.SendWPSPBC(Long); }}},
        {"WPS PIN", {RequestKind::WpsPin, WAIT_WPS_PIN, true, [](TFormUDP& e) { e.SendWPSPIN(g_Var.NewWl.WL_WPS_CLIENT_PIN, Long); }}},
        {"site survey", {RequestKind::Survey, WAIT_SITE_SURVEY, false, [](TFormUDP& e) { e.SendSiteSurvey(Long); }}},
        {"client get config", {RequestKind::StationGetConfig, WAIT_STATION_GET_CONFIG, false,
                               [](TFormUDP& e) { e.SendStationGetConfig(Long); }}},
    };
    return table;
}
}

class TestScriptedDevice : public QObject {
    Q_OBJECT
    std::unique_ptr<TDevicePageFixture> F;
    std::unique_ptr<TMessageRecorder> Main;
    TScriptedDevice* Dev = nullptr;

    // Settle lets the fixture deliver pending traffic. Take then drains the recorder, so each call
    // returns only the UDP replies since the previous call, with other message kinds filtered out.
    QList<TRecordedMessage> Replies()
    {
        F->Settle();
        return OnlyMessages(Main->Take(), UM_UDP_REPLY);
    }
    // Session requests need this first. It expects exactly one login reply with result 1 and the
    // device marked in session.
    void LogIn()
    {
        F->Engine->SendLogin(g_Var.Device, g_Var.Password, Long);
        QCOMPARE(Replies(), (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_LOGIN, 1}}));
        QVERIFY(Dev->InSession);
    }

private slots:
    // init runs before every test function and every data row. It builds a new fixture with one
    // device, then resets the g_Var globals, which all tests share. The discovery only opens the
    // sockets. Requests is cleared afterwards, so each test counts only its own requests.
    void init()
    {
        F = std::make_unique<TDevicePageFixture>();
        Main = std::make_unique<TMessageRecorder>();
        Dev = &F->AddDevice(DevMac, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
        Dev->WpsEvents.clear();
        std::copy(DevMac.begin(), DevMac.end(), g_Var.Device.DeviceMac);
        g_Var.DeviceMode = DEVICE_AP;
        g_Var.ResetIpConfig(g_Var.NewIp);
        g_Var.ResetWlConfig(g_Var.NewWl);
        QVERIFY(F->Engine->SendDiscover(0, true)); // sockets open
        F->Settle();
        Dev->Requests.clear();
    }
    // Dev points into a device owned by F, so it is nulled before F is destroyed.
    void cleanup()
    {
        Dev = nullptr;
        F.reset();
        Main.reset();
    }

    // Three rows per table entry, named like "logout, refused", so every operation is tried
    // answered, refused and silent.
    void answersEveryOperation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<TAnswer>("answer");
        for (const auto& [name, op] : Operations()) {
            QTest::newRow(qPrintable(name + ", answered")) << name << TAnswer::Reply;
            QTest::newRow(qPrintable(name + ", refused")) << name << TAnswer::Refuse;
            QTest::newRow(qPrintable(name + ", silent")) << name << TAnswer::Silent;
        }
    }
    void answersEveryOperation()
    {
        QFETCH(QString, operation);
        QFETCH(TAnswer, answer);
        const TOperation& op = Operations().at(operation);
        LogIn();
        Dev->Requests.clear();
        Dev->SetAnswer(op.Kind, answer);
        op.Send(*F->Engine);
        const QList<TRecordedMessage> replies = Replies();
        QCOMPARE(Dev->Requests.size(), 1);
        QCOMPARE(int(Dev->Requests[0].Kind), int(op.Kind));
        // A refusal is only visible for operations whose reply carries a result. For example, "get
        // config, refused" has HasResult false, so no reply comes and the engine keeps waiting,
        // the same as "silent".
        const bool replied = answer == TAnswer::Reply || (answer == TAnswer::Refuse && op.HasResult);
        QCOMPARE(replies.size(), replied ? 1 : 0);
        // Without a reply the wait stays open, because Long is never reached within the test.
        QCOMPARE(F->Engine->IsWaiting(), !replied);
        if (replied) {
            // A refusal gives 0. A site survey reply also gives 0 even when answered, and every
            // other answered operation gives 1.
            const LPARAM result = answer == TAnswer::Refuse ? 0 : op.Kind == RequestKind::Survey ? 0 : 1;
            QCOMPARE(replies[0], (TRecordedMessage{UM_UDP_REPLY, op.Wait, result}));
        }
    }

    // Login: the right password to this device, the wrong one, or refused.
    void login_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<TAnswer>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("right password") << "qemtu" << TAnswer::Reply << 1;
        QTest::newRow("wrong password") << "qemtx" << TAnswer::Reply << 0;
        QTest::newRow("refused") << "qemtu" << TAnswer::Refuse << 0;
    }
    void login()
    {
        QFETCH(QString, password);
        QFETCH(TAnswer, answer);
        QFETCH(int, result);
        g_Var.Password = password;
        Dev->SetAnswer(RequestKind::Login, answer);
        F->Engine->SendLogin(g_Var.Device, g_Var.Password, Long);
        // a wrong password deciphers the answer to garbage: refused once the
        // engine's grace for a well-formed answer has passed
        QList<TRecordedMessage> replies;
        // QTRY_VERIFY polls until a reply arrives. Each Replies() call drains the recorder, so
        // results are appended with += rather than replaced. This lets the wrong-password row wait
        // out the engine's grace period.
        QTRY_VERIFY(!(replies += Replies()).isEmpty());
        QCOMPARE(replies, (QList<TRecordedMessage>{{UM_UDP_REPLY, WAIT_LOGIN, result}}));
        QCOMPARE(Dev->InSession, result == 1);
        QCOMPARE(F->Engine->IsLoggedIn(), result == 1);
        // The device records exactly one login attempt. AuthMatches tells whether it saw the right
        // password, which is independent of the answer it was told to give.
        QCOMPARE(Dev->Logins().size(), 1);
        QCOMPARE(Dev->Logins()[0].AuthMatches, password == QLatin1String("qemtu"));
    }

    // Before a login, after a logout and after the session's time-out the
    // device cannot read the session's requests.
    void sessionRequestsOnlyInSession()
    {
        // Before any login the device answers nothing to a session request.
        F->Engine->SendGetConfig(Long);
        QVERIFY(Replies().isEmpty());
        LogIn();
        // An event from the device, with no payload and the flag set, ends the session on the
        // engine side, as the next check shows.
        Dev->SendEvent(std::nullopt, true);
        F->Settle();
        QVERIFY(!F->Engine->IsLoggedIn());
        // ExpireWait closes the engine's pending wait so the next request can be sent.
        F->Engine->ExpireWait();
        F->Engine->SendGetConfig(Long);
        QVERIFY(Replies().isEmpty());
        // Only the login was read as an operation. The get-config requests sent outside a session
        // do not count.
        QCOMPARE(Dev->Operations(), (QList<uint8_t>{OP_LOGIN}));
    }

    void silentForTheNextRequestsOnly()
    {
        LogIn();
        // The count 2 makes the device silent for the next two get-config requests only; it
        // answers again after that. In the loop, i=0 and i=1 get no reply and i=2 gets one.
        Dev->SetAnswer(RequestKind::GetConfig, TAnswer::Silent, 2);
        for (int i = 0; i < 3; ++i) {
            F->Engine->SendGetConfig(Long);
            QCOMPARE(Replies().size(), i < 2 ? 0 : 1);
            // Ends the silent request's wait so the next send goes out.
            F->Engine->ExpireWait();
        }
        // Requests was not cleared after LogIn, so the count is one login plus three get-config
        // requests, which is 4.
        QCOMPARE(Dev->Requests.size(), 4);
    }

    // Set requests change what the next read returns.
    void setRequestsChangeTheConfiguration()
    {
        LogIn();
        g_Var.NewIp.IP_MODE = 0;
        g_Var.NewIp.LAN_IP = 0xC0A80A02;
        g_Var.NewIp.LAN_NETMASK = 0xFFFFFF00;
        CopyText(g_Var.NewWl.WL_SSID, "Attic");
        F->Engine->SendIPSetting(g_Var.NewIp, Long);
        F->Engine->SendWlSetting(g_Var.NewWl, Long);
        F->Engine->SendSetMode(DEVICE_WBRIDGE, Long);
        F->Settle();
        F->Engine->SendWlStationSetting(g_Var.NewWl, Long); // the client side joins "Attic" too
        // Drains the replies to the four set requests; their results are not checked.
        Replies();
        QCOMPARE(Dev->Mode, int32_t(DEVICE_WBRIDGE));
        QCOMPARE(Dev->Ip.LAN_IP, 0xC0A80A02u);
        QCOMPARE(FieldQText(Dev->Wl.WL_SSID), QStringLiteral("Attic"));
        // The client-side SSID is changed on the device directly. The following read can then tell
        // the client side's SSID from the access-point side's "Attic".
        CopyText(Dev->StationWl.WL_SSID, "Cellar");
        F->Engine->SendGetConfig(Long);
        QCOMPARE(Replies().size(), 1);
        // Copies the engine's last read configuration into the g_Var current values.
        g_Var.TakeDeviceConfig(F->Engine->Config());
        QCOMPARE(g_Var.DeviceMode, int32_t(DEVICE_WBRIDGE));
        QCOMPARE(g_Var.CurIp.LAN_IP, 0xC0A80A02u);
        QCOMPARE(FieldQText(g_Var.CurWl.WL_SSID), QStringLiteral("Cellar")); // the client side, in client mode
    }

    void wpsEventsFollowAnAcceptedStart_data()
    {
        QTest::addColumn<TAnswer>("answer");
        QTest::newRow("accepted") << TAnswer::Reply;
        QTest::newRow("refused") << TAnswer::Refuse;
    }
    void wpsEventsFollowAnAcceptedStart()
    {
        QFETCH(TAnswer, answer);
        LogIn();
        // Queued WPS status events. They follow the reply in this order, but only if the start is
        // accepted.
        Dev->WpsEvents = {3, 11, 34};
        Dev->SetAnswer(RequestKind::WpsPbc, answer);
        F->Engine->SendWPSPBC(Long);
        F->Settle();
        const bool accepted = answer == TAnswer::Reply;
        // A refused start yields only its reply with result 0, and the queued events are never
        // sent.
        QList<TRecordedMessage> expected{{UM_UDP_REPLY, WAIT_WPS_PBC, accepted ? 1 : 0}};
        if (accepted)
            for (LPARAM status : {3, 11, 34})
                expected << TRecordedMessage{UM_UDP_EVENT, UDP_EVENT_WPS_STATUS, status};
        QCOMPARE(Main->Take(), expected);
    }

    void surveyAndClientPin()
    {
        LogIn();
        // Two access points. The second, "Garden", is checked below to confirm the whole list
        // arrived in order.
        Dev->Survey = {MakeAccessPoint("Upstairs", {2, 0, 0, 0, 0, 1}, 70, 6, 3, 3, true),
                       MakeAccessPoint("Garden", {2, 0, 0, 0, 0, 2}, 30, 11, 0, 0, false)};
        Dev->ClientPin = "13572468";
        F->Engine->SendSiteSurvey(Long);
        F->Settle();
        // The client PIN comes back through the client get-config read, not through the survey.
        F->Engine->SendStationGetConfig(Long);
        QCOMPARE(Replies().size(), 2);
        const std::vector<SurveyEntry>& survey = F->Engine->Survey();
        QCOMPARE(survey.size(), std::size_t(2));
        QCOMPARE(FieldQText(survey[1].Ssid), QStringLiteral("Garden"));
        QCOMPARE(F->Engine->ClientPin(), std::string_view("13572468"));
    }
};

QTEST_MAIN(TestScriptedDevice)
#include "tst_ScriptedDevice.moc"

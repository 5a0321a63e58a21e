// Configure / Connect on the confirmation sub-page against the scripted
// device: the settings request for the device's mode under the progress
// dialog, one login again where needed, the read-back, and each way it ends.
#include "Dialogs.h"
#include "TextUtil.h"
#include "WlProfileKit.h"

#include <QTest>

namespace {
// Copied into g_Var.Device in OnConfirm, so the wizard's requests go to this scripted device.
const MacAddress DevMac{0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
// The single message shown on each failing ending.
const QString ConnectError = QStringLiteral("Unable to connect to the device.");

// One override of the scripted device's answers: the kind of request, how the device answers, and
// the count given to SetAnswer (1 or 2 in the rows).
struct Rule {
    RequestKind Kind;
    TAnswer Answer;
    int Count;
};
}
// Lets QFETCH carry a list of rules.
Q_DECLARE_METATYPE(QList<Rule>)

class TestFrameWlProfSend : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void send_data();
    void send();
    void sentSettings();
    void lateMessageOfEarlierRequest_data();
    void lateMessageOfEarlierRequest();

private:
    std::unique_ptr<TWlProfileFixture> F;
    // Points into the fixture; cleared in cleanup before the fixture goes.
    TScriptedDevice* Dev = nullptr;
    // On the confirmation with a WPA-PSK network, the device in session or not.
    void OnConfirm(int deviceMode, bool loggedIn);
};

void TestFrameWlProfSend::init() { F = std::make_unique<TWlProfileFixture>(); }

void TestFrameWlProfSend::cleanup()
{
    Dev = nullptr;
    F.reset();
}

void TestFrameWlProfSend::OnConfirm(int deviceMode, bool loggedIn)
{
    F->CreateWlWizard();
    Dev = &F->AddDevice(DevMac, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
    Dev->Mode = deviceMode;
    std::copy(DevMac.begin(), DevMac.end(), g_Var.Device.DeviceMac);
    // A discovery first opens the sockets, as a search would.
    F->Engine->SendDiscover(0, true); // sockets open, as after a search
    F->Settle();
    if (loggedIn) {
        F->Engine->SendLogin(g_Var.Device, g_Var.Password, Timeouts::WaitMs(Timeouts::Login));
        F->Settle();
        QVERIFY(F->Engine->IsLoggedIn());
    }
    // Cleared so Operations() shows only the requests of the sending.
    Dev->Requests.clear();
    g_Var.DeviceMode = deviceMode;
    // Encryption 3 with authentication 3 selects a WPA-PSK network.
    g_Var.SelectedAp.Encryption = 3;
    g_Var.SelectedAp.Authentication = 3;
    F->EnterProfile();
    F->ToConfirm(QStringLiteral("Home & Co"), 9, 2, QStringLiteral("correct horse battery"));
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfConfirm1"));
}

void TestFrameWlProfSend::send_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QList<Rule>>("rules");
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<QList<uint8_t>>("operations");
    QTest::addColumn<bool>("done"); // else the connect message
    QTest::addColumn<bool>("forward");
    const QList<uint8_t> apDone{OP_SET_CONFIG, OP_GET_CONFIG};
    // A silent settings request leads to a logout, a fresh login and the settings request again.
    const QList<uint8_t> relogin{OP_SET_CONFIG, OP_LOGOUT, OP_LOGIN, OP_SET_CONFIG};
    const QList<Rule> none;
    const Rule silentSetOnce{RequestKind::SetWl, TAnswer::Silent, 1};
    // An access point sends OP_SET_CONFIG, a client OP_STATION_SET_CONFIG; both read back with
    // OP_GET_CONFIG before the Success page.
    QTest::newRow("access point") << int(DEVICE_AP) << true << none << false << apDone << true << true;
    QTest::newRow("client") << int(DEVICE_WBRIDGE) << true << none << false
                            << QList<uint8_t>{OP_STATION_SET_CONFIG, OP_GET_CONFIG} << true << true;
    QTest::newRow("logged out: logs in first") << int(DEVICE_AP) << false << none << false
                                               << QList<uint8_t>{OP_LOGIN, OP_SET_CONFIG, OP_GET_CONFIG} << true
                                               << true;
    QTest::newRow("silent once: logs in again") << int(DEVICE_AP) << true << QList<Rule>{silentSetOnce} << false
                                                << relogin + QList<uint8_t>{OP_GET_CONFIG} << true << true;
    // A second silence ends the sending after the repeated request: no read-back, the connect
    // message, and back to the profile page.
    QTest::newRow("silent twice: gives up") << int(DEVICE_AP) << true
                                            << QList<Rule>{{RequestKind::SetWl, TAnswer::Silent, 2}} << false
                                            << relogin << false << false;
    // A refusal ends it at once, with no login again.
    QTest::newRow("refused") << int(DEVICE_AP) << true << QList<Rule>{{RequestKind::SetWl, TAnswer::Refuse, 1}}
                             << false << QList<uint8_t>{OP_SET_CONFIG} << false << false;
    QTest::newRow("no read-back") << int(DEVICE_AP) << true
                                  << QList<Rule>{{RequestKind::GetConfig, TAnswer::Silent, 1}} << false << apDone
                                  << false << false;
    QTest::newRow("login refused") << int(DEVICE_AP) << false << QList<Rule>{{RequestKind::Login, TAnswer::Refuse, 1}}
                                   << false << QList<uint8_t>{OP_LOGIN} << false << false;
    // In test mode the refusal still shows the message, yet the wizard moves on to Success.
    QTest::newRow("test mode: message, then on") << int(DEVICE_AP) << true
                                                 << QList<Rule>{{RequestKind::SetWl, TAnswer::Refuse, 1}} << true
                                                 << QList<uint8_t>{OP_SET_CONFIG} << false << true;
}

void TestFrameWlProfSend::send()
{
    QFETCH(int, deviceMode);
    QFETCH(bool, loggedIn);
    QFETCH(QList<Rule>, rules);
    QFETCH(bool, testMode);
    QFETCH(bool, done);
    QFETCH(bool, forward);
    OnConfirm(deviceMode, loggedIn);
    for (const Rule& rule : rules)
        Dev->SetAnswer(rule.Kind, rule.Answer, rule.Count);
    // Set only around Next and cleared before the checks, so it cannot reach later rows.
    g_Var.NonWorking = testMode;
    TDialogRecorder dialogs;
    F->Next(); // returns when the progress dialog has closed
    g_Var.NonWorking = false;
    QTEST(Dev->Operations(), "operations");
    QCOMPARE(dialogs.Records.size(), done ? 0 : 1);
    if (!done) {
        QCOMPARE(dialogs.Records[0].Text, ConnectError);
        QCOMPARE(dialogs.Records[0].Icon, MsgIcon::Information);
    }
    QCOMPARE(F->Form->CurrentPageId(), forward ? PageId::Success : PageId::WlProfile);
}

void TestFrameWlProfSend::sentSettings()
{
    OnConfirm(DEVICE_AP, true);
    F->Next();
    QCOMPARE(Dev->Operations(), (QList<uint8_t>{OP_SET_CONFIG, OP_GET_CONFIG}));
    // The device now holds what was typed, byte for byte.
    QCOMPARE(FieldQText(Dev->Wl.WL_SSID), QStringLiteral("Home & Co"));
    QCOMPARE(Dev->Wl.WL_MODE, 9);
    QCOMPARE(Dev->Wl.WL_SECURITY_MODE, 2);
    QCOMPARE(Dev->Wl.WL_WPA_MODE, 2);
    QCOMPARE(Dev->Wl.WL_WPA_CIPHER, 2);
    QCOMPARE(FieldQText(Dev->Wl.WL_WPA_PSK), QStringLiteral("correct horse battery"));
}

void TestFrameWlProfSend::lateMessageOfEarlierRequest_data()
{
    QTest::addColumn<unsigned>("msg");
    QTest::addColumn<bool>("refuse"); // the device refuses the settings
    QTest::addColumn<QList<uint8_t>>("operations");
    QTest::addColumn<bool>("done");
    // An earlier page's read answered or timed out just before Connect.
    QTest::newRow("read answer, then the refusal") << unsigned(UM_UDP_REPLY) << true
                                                   << QList<uint8_t>{OP_STATION_SET_CONFIG} << false;
    QTest::newRow("read time-out, then the acceptance") << unsigned(UM_UDP_TIMEOUT) << false
                                                        << QList<uint8_t>{OP_STATION_SET_CONFIG, OP_GET_CONFIG}
                                                        << true;
}

// Only the answers to the sending's own requests decide how it ends.
void TestFrameWlProfSend::lateMessageOfEarlierRequest()
{
    QFETCH(unsigned, msg);
    QFETCH(bool, refuse);
    QFETCH(bool, done);
    OnConfirm(DEVICE_WBRIDGE, true);
    if (refuse)
        Dev->SetAnswer(RequestKind::StationSet, TAnswer::Refuse, 1);
    TDialogRecorder dialogs;
    // Posted before Next as if an earlier WAIT_GET_CONFIG read had answered (1) or timed out (0).
    // It is delivered while the progress dialog is open.
    PostMessage(ApplicationMainWindow(), msg, WAIT_GET_CONFIG, msg == UM_UDP_REPLY ? 1 : 0);
    F->Next(); // the late message arrives once the progress dialog is open
    QTEST(Dev->Operations(), "operations");
    QCOMPARE(dialogs.Records.size(), done ? 0 : 1);
    QCOMPARE(F->Form->CurrentPageId(), done ? PageId::Success : PageId::WlProfile);
}

QTEST_MAIN(TestFrameWlProfSend)
#include "tst_FrameWlProfSend.moc"

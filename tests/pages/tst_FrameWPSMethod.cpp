// The WPS page in the wizard window: texts and layout per device mode, the
// PIN rules, the status names, and the WPS run against a scripted device on
// an in-process network.
#include "DevicePageKit.h"
#include "Dialogs.h"
#include "TFormWPSSurvey.h"
#include "TFrameWPSMethod.h"
#include "WpsStatus.h"
#include "TFrameWPSSiteSurvey.h"
#include "TPaintPanel.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// Each test gets a fresh fixture from init, and cleanup resets the globals the page writes, so no
// test depends on the order the tests run in.
class TestFrameWPSMethod : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entryPerMode_data();
    void entryPerMode();
    void textsFromSettings();
    void connectRules_data();
    void connectRules();
    void emptyPinMessage();
    void statusNames_data();
    void statusNames();
    void run_data();
    void run();
    void eventsBeforeAcceptanceDropped();
    void earlierPagesAnswersIgnored_data();
    void earlierPagesAnswersIgnored();
    void pinWithLeadingZerosSentAsEightDigits();
    void clientPinRunCarriesSsid();
    void clientSsidBytes_data();
    void clientSsidBytes();
    void surveyDialog_data();
    void surveyDialog();
    void surveyDialogScanWaitsSevenSeconds();

private:
    // Holds the wizard, the in-process network and the engine; init replaces it before each test
    // and cleanup destroys it after.
    std::unique_ptr<TDevicePageFixture> F;
    // Looks the page up through the fixture by its id, so it works only after CreateWizard has
    // registered the WPS page.
    TFrameWPSMethod* P() const { return F->Page<TFrameWPSMethod>(PageId::WPSMethod); }
    void CreateWizard();
    // Forces a forward entry with the given mode, even when the wizard is already showing this
    // page.
    void Enter(int mode);
    // The page entered going forward, the device in session (or not).
    TScriptedDevice& OnPage(int mode, bool loggedIn = true);
};

namespace {
// Used both for the scripted device and, copied into g_Var.Device, as the address the engine sends
// to.
const MacAddress DevMac{0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
// The text of the single dialog that every failing run must show.
const QString ConnectError = QStringLiteral("Unable to connect to the device.");
// An answerCount of Never means SetAnswer is not called, so the device answers the WPS start
// normally.
constexpr int Never = 0;
// Time between "Start WSC Process" and "Idle", against the 100 s window.
enum class Gap { Short, Window, PastWindow };

// Sends the event the moment the engine puts a WPS start on the wire, so
// that it arrives before the device's acceptance.
class TEventOnWpsStart : public TWireListener {
public:
    // Registers itself on the network's listener list; the destructor removes it, so the object
    // stops firing once it leaves scope.
    TEventOnWpsStart(TFakeNetwork& network, TScriptedDevice& device, uint32_t status)
        : m_Network(network), m_Device(device), m_Status(status)
    {
        m_Network.Listeners << this;
    }
    ~TEventOnWpsStart() override { m_Network.Listeners.removeAll(this); }
    // Called for every datagram put on the wire; only a set-config operation triggers the event,
    // so logins and logouts do not. Each set-config send fires the event again.
    void Sent(const TSentDatagram& sent) override
    {
        if (uint8_t(sent.Bytes[OperationOffset]) == OP_SET_CONFIG)
            m_Device.SendEvent(m_Status);
    }

private:
    TFakeNetwork& m_Network;
    TScriptedDevice& m_Device;
    uint32_t m_Status;
};
}

void TestFrameWPSMethod::init()
{
    F = std::make_unique<TDevicePageFixture>();
}

// The fixture goes first, then the globals the page wrote are reset. TickCount goes back to the
// wall clock because run installs a lambda that captures locals by reference, which would dangle
// after that test.
void TestFrameWPSMethod::cleanup()
{
    F.reset();
    g_Var.NonWorking = false;
    g_Var.SelectedAp = SurveyEntry();
    // Zeroes the client PIN buffer so a PIN read in one test cannot enable Connect in the next.
    std::fill(std::begin(g_Var.ApClientPin), std::end(g_Var.ApClientPin), 0);
    TFrameWPSMethod::TickCount = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

// The stub pages and the real WPS page are registered before the main form is constructed, so the
// form is built with this page in place. Settle then drains the events that creating the form
// queued.
void TestFrameWPSMethod::CreateWizard()
{
    RegisterStubPages();
    F->Use<TFrameWPSMethod>(PageId::WPSMethod);
    F->Form = std::make_unique<TFormMain>();
    SetApplicationMainWindow(F->Form.get());
    F->Settle();
}

void TestFrameWPSMethod::Enter(int mode)
{
    // Set before Go, because the page reads the mode while it is being entered.
    g_Var.DeviceMode = mode;
    // A detour through Success makes the following Go a new forward entry rather than staying on
    // the current page.
    if (F->Form->CurrentPageId() == PageId::WPSMethod)
        F->Go(PageId::Success);
    F->Go(PageId::WPSMethod);
}

// The tops are written as 95, the PIN radio button's y, plus an offset. In access-point mode the
// PIN label sits at 118 and the info label at 141; in client mode both sit one row lower, at 141
// and 164.
void TestFrameWPSMethod::entryPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("ssidLabel");
    QTest::addColumn<QString>("pinLabel");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<int>("pinTop");
    QTest::addColumn<int>("infoTop");
    QTest::newRow("access point") << int(DEVICE_AP) << "Wireless Device SSID:" << "Wireless Device PIN:" << ""
                                  << 95 + 23 << 95 + 46;
    // The client row expects the SSID of the selected access point, which the test copies into
    // g_Var before entry; the access-point row leaves the edit empty.
    QTest::newRow("client") << int(DEVICE_WBRIDGE) << "AP SSID:" << "Device PIN:" << "HomeNet" << 95 + 46 << 95 + 69;
}

// Forward entry: push button checked, texts and rows for the mode, the SSID
// row hidden; the typed PIN stays.
void TestFrameWPSMethod::entryPerMode()
{
    QFETCH(int, mode);
    QFETCH(QString, ssidLabel);
    QFETCH(QString, pinLabel);
    QFETCH(QString, ssid);
    QFETCH(int, pinTop);
    QFETCH(int, infoTop);
    // The engine is destroyed before the wizard is built, and these cases check only widget state.
    F->Engine.reset();
    CreateWizard();
    CopyText(g_Var.SelectedAp.Ssid, "HomeNet");
    TFrameWPSMethod* p = P();
    // The PIN method and a PIN are set before entry, so the checks show that entry resets the
    // method to push button but keeps the typed text.
    p->RBtnPIN->setChecked(true);
    p->EdtPIN->setText(QStringLiteral("1234"));
    Enter(mode);
    QVERIFY(p->RBtnPBC->isChecked());
    QVERIFY(!p->EdtPIN->isEnabled());
    QVERIFY(p->BtnNext->isEnabled());
    QCOMPARE(p->EdtPIN->text(), QStringLiteral("1234"));
    QCOMPARE(p->LbSSID->text(), ssidLabel);
    QCOMPARE(p->LbDevPIN->text(), pinLabel);
    QCOMPARE(p->EdtSSID->text(), ssid);
    // The SSID row is hidden in both modes, even though its text is filled in client mode.
    QVERIFY(p->LbSSID->isHidden() && p->EdtSSID->isHidden() && p->BtnSelect->isHidden());
    QCOMPARE(p->RBtnPIN->y(), 95);
    QCOMPARE(p->LbDevPIN->y(), pinTop);
    QCOMPARE(p->LbPINInfo->y(), infoTop);
    QCOMPARE(p->BtnSelect->y(), 95 + 41);
    const bool client = mode == DEVICE_WBRIDGE;
    // In client mode the PIN edit is hidden and the device PIN label takes its exact place, so the
    // PIN is shown rather than typed.
    QCOMPARE(p->EdtPIN->isHidden(), client);
    QCOMPARE(p->LbDevPINCode->isHidden(), !client);
    if (client)
        QCOMPARE(p->LbDevPINCode->pos(), p->EdtPIN->pos());
    // nothing in the shipped defaults for the three message labels
    QCOMPARE(p->LbPBCInfo->text(), QString());
    QCOMPARE(p->LbWPSMethodMsg->text(), QString());
}

// Only the bridge-mode PIN label key is written, so the access-point PIN label keeps its default
// while the client label changes.
void TestFrameWPSMethod::textsFromSettings()
{
    F->WriteSettings("[String]\nWPSMethod_AP_MODE_PBC_MSG=Press the button.\n"
                     "WPSMethod_BRIDGE_MODE_PBC_MSG=Press the router's button.\n"
                     "WPSMethod_BRIDGE_MODE_DevPIN=Our PIN:\n");
    F->Engine.reset();
    CreateWizard();
    Enter(DEVICE_AP);
    QCOMPARE(P()->LbPBCInfo->text(), QStringLiteral("Press the button."));
    QCOMPARE(P()->LbDevPIN->text(), QStringLiteral("Wireless Device PIN:"));
    Enter(DEVICE_WBRIDGE);
    QCOMPARE(P()->LbPBCInfo->text(), QStringLiteral("Press the router's button."));
    QCOMPARE(P()->LbDevPIN->text(), QStringLiteral("Our PIN:"));
}

// The PIN cases follow the WPS checksum: digits one to seven are weighted 3,1,3,1,… and the eighth
// digit brings the total to a multiple of 10. Any length other than 8 leaves Connect disabled.
void TestFrameWPSMethod::connectRules_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("pinMethod");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("push button") << int(DEVICE_AP) << false << "" << true;
    // 1·3+2+3·3+4+5·3+6+7·3 = 60, so the check digit is 0, and 12345670 passes.
    QTest::newRow("AP: valid checksum") << int(DEVICE_AP) << true << "12345670" << true;
    QTest::newRow("AP: last digit changed") << int(DEVICE_AP) << true << "12345671" << false;
    // All zeros give a weighted sum of 0 and a check digit of 0, so the PIN is valid.
    QTest::newRow("AP: leading zeros, valid") << int(DEVICE_AP) << true << "00000000" << true;
    QTest::newRow("AP: valid 4 digits") << int(DEVICE_AP) << true << "1235" << false;
    // A valid PIN by the shared check, but Connect takes 8 digits only.
    QTest::newRow("AP: valid 4-digit PIN") << int(DEVICE_AP) << true << "1236" << false;
    QTest::newRow("AP: 7 digits") << int(DEVICE_AP) << true << "1234567" << false;
    QTest::newRow("AP: empty") << int(DEVICE_AP) << true << "" << false;
    // In client mode the edit text does not decide the state; an empty text and a nonzero-checksum
    // text are both set only to show that.
    QTest::newRow("client: no PIN yet") << int(DEVICE_WBRIDGE) << true << "" << false;
    QTest::newRow("client: 8 characters, any checksum") << int(DEVICE_WBRIDGE) << true << "12345671" << true;
    QTest::newRow("client: push button without PIN") << int(DEVICE_WBRIDGE) << false << "" << true;
}

void TestFrameWPSMethod::connectRules()
{
    QFETCH(int, mode);
    QFETCH(bool, pinMethod);
    QFETCH(QString, pin);
    QFETCH(bool, enabled);
    F->Engine.reset();
    CreateWizard();
    // The edit is cleared before entry because entry keeps whatever PIN was typed earlier.
    P()->EdtPIN->clear();
    Enter(mode);
    // click, not setChecked, so the page's toggle handling runs and enables the PIN and SSID
    // controls.
    if (pinMethod)
        P()->RBtnPIN->click();
    QCOMPARE(P()->EdtPIN->isEnabled(), pinMethod);
    QCOMPARE(P()->EdtSSID->isEnabled(), pinMethod);
    QCOMPARE(P()->BtnSelect->isEnabled(), pinMethod);
    // The text is set after the method is chosen, so the Next state reflects the edit change under
    // that method.
    P()->EdtPIN->setText(pin);
    QCOMPARE(P()->BtnNext->isEnabled(), enabled);
}

void TestFrameWPSMethod::emptyPinMessage()
{
    CreateWizard();
    Enter(DEVICE_AP);
    P()->RBtnPIN->click();
    P()->EdtPIN->clear();
    TDialogRecorder dialogs;
    // The wire length is taken before the click, so the equal length afterwards proves the click
    // sent no datagram.
    const qsizetype sent = F->Network.Wire.size();
    P()->BtnNextClick();
    F->Settle();
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Text, QStringLiteral("Invaild PIN Code"));
    QCOMPARE(dialogs.Records[0].Icon, MsgIcon::Information);
    QCOMPARE(F->Network.Wire.size(), sent);
    QCOMPARE(F->Form->CurrentPageId(), PageId::WPSMethod);
}

// Codes on either side of known names (39, 256, 265), −1 and the largest int all fall through to
// Unknown; the qlonglong column holds both extremes.
void TestFrameWPSMethod::statusNames_data()
{
    QTest::addColumn<qlonglong>("code");
    QTest::addColumn<QString>("name");
    const QList<std::pair<qlonglong, const char*>> table = {
        {0, "Not used"}, {1, "Idle"}, {2, "WSC Fail(Ignore this if Intel/Marvell registrar used)"},
        {3, "Start WSC Process"}, {14, "Received M2D"}, {26, "Received M8"}, {33, "WSC_ERROR_DEV_PWD_AUTH_FAIL"},
        {34, "Configured"}, {38, "WAIT PINCODE"}, {39, "Unknown"}, {256, "Unknown"}, {257, "PBC:TOO MANY AP"},
        {264, "EAP_REQ_WRONG_VENDOR_TYPE"}, {265, "Unknown"}, {-1, "Unknown"}, {0x7FFFFFFF, "Unknown"}};
    // Each row is named by its code, so a failing row shows which status broke.
    for (const auto& [code, name] : table)
        QTest::addRow("%lld", code) << code << QString::fromLatin1(name);
}

void TestFrameWPSMethod::statusNames()
{
    QFETCH(qlonglong, code);
    QFETCH(QString, name);
    QCOMPARE(QString::fromLatin1(WpsStatusText(code)), name);
}

// The device is added, its address is copied into g_Var, and a discover opens the sockets; a login
// follows only when asked. After entering the page and settling, Requests is cleared so the caller
// sees only what its own click sends. The returned reference stays owned by the fixture.
TScriptedDevice& TestFrameWPSMethod::OnPage(int mode, bool loggedIn)
{
    CreateWizard();
    TScriptedDevice& dev = F->AddDevice(DevMac, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
    dev.Mode = mode;
    std::copy(DevMac.begin(), DevMac.end(), g_Var.Device.DeviceMac);
    F->Engine->SendDiscover(0, true); // sockets open, as after a search
    if (loggedIn)
        F->Engine->SendLogin(g_Var.Device, g_Var.Password, Timeouts::WaitMs(Timeouts::Login));
    F->Settle();
    CopyText(g_Var.SelectedAp.Ssid, "HomeNet");
    Enter(mode);
    F->Settle();
    dev.Requests.clear();
    return dev;
}

// operations lists what the device receives. An access-point success adds a config read after the
// start; a client success does not. A Silent answer makes the engine log out, log in again and
// resend the start once. With Always, that second start also fails and the run ends. In test mode
// a failure still reaches Success, after the dialog.
void TestFrameWPSMethod::run_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<int>("answerCount");
    QTest::addColumn<QList<uint32_t>>("events");
    QTest::addColumn<Gap>("gap");
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QList<uint8_t>>("operations");
    const int ap = DEVICE_AP;
    const int client = DEVICE_WBRIDGE;
    const auto reply = TAnswer::Reply;
    const QList<uint8_t> start{OP_SET_CONFIG};
    const QList<uint8_t> readBack{OP_SET_CONFIG, OP_GET_CONFIG};
    QTest::newRow("AP, Configured: read back, then on") << ap << true << reply << Never
        << QList<uint32_t>{3, 10, 11, 34} << Gap::Short << false << true << readBack;
    QTest::newRow("client, Configured: on at once") << client << true << reply << Never << QList<uint32_t>{3, 34}
        << Gap::Short << false << true << start;
    QTest::newRow("Idle within 100 s of the start") << ap << true << reply << Never << QList<uint32_t>{3, 1} << Gap::Window
        << false << true << readBack;
    QTest::newRow("Idle later than 100 s") << ap << true << reply << Never << QList<uint32_t>{3, 1} << Gap::PastWindow
        << false << false << start;
    QTest::newRow("Idle without a start") << ap << true << reply << Never << QList<uint32_t>{1} << Gap::Short << false
        << false << start;
    QTest::newRow("WSC Fail") << ap << true << reply << Never << QList<uint32_t>{3, 2} << Gap::Short << false << false
        << start;
    QTest::newRow("no final status: time-out") << ap << true << reply << Never << QList<uint32_t>{3, 10, 38}
        << Gap::Short << false << false << start;
    QTest::newRow("unknown codes change nothing") << ap << true << reply << Never
        << QList<uint32_t>{3, 300, 0xFFFFFFFF, 0, 35, 34} << Gap::Short << false << true << readBack;
    QTest::newRow("refused") << ap << true << TAnswer::Refuse << TScriptedDevice::Always << QList<uint32_t>{3, 34}
        << Gap::Short << false << false << start;
    QTest::newRow("no answer, then one fresh login") << ap << true << TAnswer::Silent << 1 << QList<uint32_t>{3, 34}
        << Gap::Short << false << true
        << QList<uint8_t>{OP_SET_CONFIG, OP_LOGOUT, OP_LOGIN, OP_SET_CONFIG, OP_GET_CONFIG};
    QTest::newRow("no answer twice") << ap << true << TAnswer::Silent << TScriptedDevice::Always
        << QList<uint32_t>{3, 34} << Gap::Short << false << false
        << QList<uint8_t>{OP_SET_CONFIG, OP_LOGOUT, OP_LOGIN, OP_SET_CONFIG};
    QTest::newRow("logged out: login first") << client << false << reply << Never << QList<uint32_t>{3, 34}
        << Gap::Short << false << true << QList<uint8_t>{OP_LOGIN, OP_SET_CONFIG};
    QTest::newRow("test mode: message, then on") << ap << true << reply << Never << QList<uint32_t>{3, 2} << Gap::Short
        << true << false << start;
    QList<uint32_t> flood{3};
    // i % 30 cycles the codes 4 to 33, so only the final 34 ends the run even after 3000 progress
    // events.
    for (int i = 0; i < 3000; ++i)
        flood << uint32_t(4 + i % 30);
    flood << 34;
    QTest::newRow("a flood of progress events") << client << true << reply << Never << flood << Gap::Short << false
        << true << start;
}

void TestFrameWPSMethod::run()
{
    QFETCH(int, mode);
    QFETCH(bool, loggedIn);
    QFETCH(TAnswer, answer);
    QFETCH(int, answerCount);
    QFETCH(QList<uint32_t>, events);
    QFETCH(Gap, gap);
    QFETCH(bool, testMode);
    QFETCH(bool, succeeds);
    QFETCH(QList<uint8_t>, operations);
    TScriptedDevice& dev = OnPage(mode, loggedIn);
    g_Var.NonWorking = testMode;
    if (answerCount != Never)
        dev.SetAnswer(RequestKind::WpsPbc, answer, answerCount);
    dev.WpsEvents = events;
    // each reading of the clock (at "Start WSC Process", at "Idle") advances it
    const qint64 window = Timeouts::WaitMs(Timeouts::WpsIdleAfterStart);
    // With the window at 100 s, the start reading returns 1,100,000 and Idle returns 1,200,000: a
    // gap of exactly 100,000 ms, which counts as within. PastWindow makes the gap 100,001, and the
    // run fails.
    const qint64 step = gap == Gap::Short ? 1 : gap == Gap::Window ? window : window + 1;
    qint64 tick = 1000000;
    // The lambda captures tick and step by reference, which is why cleanup must restore TickCount
    // before these locals are gone.
    TFrameWPSMethod::TickCount = [&] { return tick += step; };
    TLogCapture log;
    TDialogRecorder dialogs;
    P()->BtnNext->click();
    QVERIFY(!P()->Progress);
    F->Settle();
    // The method is push button in every row because a forward entry resets it.
    QCOMPARE(g_Var.WpsMethod, TWpsMethod::PushButton);
    QCOMPARE(dev.Operations(), operations);
    // Test mode reaches Success even when succeeds is false, yet it still expects the single error
    // dialog below.
    QCOMPARE(F->Form->CurrentPageId(), succeeds || testMode ? PageId::Success : PageId::WPSMethod);
    QCOMPARE(dialogs.Records.size(), succeeds ? 0 : 1);
    if (!succeeds) {
        QCOMPARE(dialogs.Records[0].Text, ConnectError);
        QCOMPARE(dialogs.Records[0].Icon, MsgIcon::Information);
    }
    // The timer is stopped and the running flag is cleared on every outcome, so a later run starts
    // from a clean state.
    QVERIFY(!P()->TimerTimerout->isActive());
    QVERIFY(!P()->WpsRunning);
    // every status that arrived while WPS ran was named in the log
    if (events.contains(300))
        QVERIFY(log.Contains(QStringLiteral("TFrameWPSMethod::RecvWPSStatus 300=Unknown")));
    if (succeeds)
        QVERIFY(log.Contains(QStringLiteral("TFrameWPSMethod::RecvWPSStatus 3=Start WSC Process")));
}

// "Configured" arriving before the device accepted the start is dropped:
// the run then ends with the device's failure.
void TestFrameWPSMethod::eventsBeforeAcceptanceDropped()
{
    TScriptedDevice& dev = OnPage(DEVICE_WBRIDGE);
    dev.WpsEvents = {3, 2};
    // The listener makes the device send Configured as soon as the start is on the wire, ahead of
    // the acceptance. The scripted 3, 2 that follow then end the run in failure.
    TEventOnWpsStart early(F->Network, dev, 34);
    TLogCapture log;
    TDialogRecorder dialogs;
    P()->BtnNext->click();
    F->Settle();
    QVERIFY(log.Contains(QStringLiteral("TFrameWPSMethod::WndProc ignore UM_UDP_EVENT 150, 34")));
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(F->Form->CurrentPageId(), PageId::WPSMethod);
}

void TestFrameWPSMethod::earlierPagesAnswersIgnored_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("the mode page's read answered during the run") << true;
    QTest::newRow("the mode page's read timed out just before") << false;
}

// The mode page's read of the mode is still out when Connect is clicked:
// its answer or its time-out arrives under the run's dialog and is not the
// run's. The run still starts WPS and ends on the device's events.
void TestFrameWPSMethod::earlierPagesAnswersIgnored()
{
    QFETCH(bool, answered);
    TScriptedDevice& dev = OnPage(DEVICE_AP);
    // A Silent answer for one request makes the mode read go unanswered; ExpireWait below then
    // ends that wait at once with a time-out.
    if (!answered)
        dev.SetAnswer(RequestKind::GetMode, TAnswer::Silent, 1);
    F->Engine->SendGetMode(Timeouts::WaitMs(Timeouts::GetMode));
    if (!answered)
        F->Engine->ExpireWait();
    TDialogRecorder dialogs;
    P()->BtnNext->click(); // the answer or time-out comes under the dialog
    F->Settle();
    QList<RequestKind> kinds;
    for (const TScriptedRequest& r : dev.Requests)
        kinds << r.Kind;
    // The stale mode read stays the only extra request, and the run follows the normal
    // access-point success path: start, then read back.
    QCOMPARE(kinds, (QList<RequestKind>{RequestKind::GetMode, RequestKind::WpsPbc, RequestKind::GetConfig}));
    QCOMPARE(dialogs.Records.size(), 0);
    QCOMPARE(F->Form->CurrentPageId(), PageId::Success);
}

void TestFrameWPSMethod::pinWithLeadingZerosSentAsEightDigits()
{
    TScriptedDevice& dev = OnPage(DEVICE_AP);
    P()->RBtnPIN->click();
    // keyClicks types each character, so the edit's change handling runs as it does for a user.
    QTest::keyClicks(P()->EdtPIN, QStringLiteral("01234565"));
    QVERIFY(P()->BtnNext->isEnabled());
    P()->BtnNext->click();
    F->Settle();
    QCOMPARE(g_Var.WpsMethod, TWpsMethod::Pin);
    // The stored number loses the leading zero, while the request below keeps all eight digits as
    // text. Checksum: 0·3+1+2·3+3+4·3+5+6·3 = 45, so the check digit 5 is valid.
    QCOMPARE(g_Var.NewWl.WL_WPS_CLIENT_PIN, 1234565u);
    QCOMPARE(dev.Requests.first().Kind, RequestKind::WpsPin);
    QCOMPARE(dev.Requests.first().Request.WpsPinText.value_or(""), std::string("01234565"));
    QCOMPARE(F->Form->CurrentPageId(), PageId::Success);
}

// Client mode: Connect waits for the device's own PIN; the run names the
// access point to join.
void TestFrameWPSMethod::clientPinRunCarriesSsid()
{
    // Built like OnPage, but with the PIN edit cleared and the page shown directly, so Connect
    // must wait until the device's own PIN has been read.
    CreateWizard();
    TScriptedDevice& dev = F->AddDevice(DevMac, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
    dev.Mode = DEVICE_WBRIDGE;
    dev.ClientPin = "87654325";
    std::copy(DevMac.begin(), DevMac.end(), g_Var.Device.DeviceMac);
    F->Engine->SendDiscover(0, true);
    F->Engine->SendLogin(g_Var.Device, g_Var.Password, Timeouts::WaitMs(Timeouts::Login));
    F->Settle();
    CopyText(g_Var.SelectedAp.Ssid, "Office-5F");
    P()->EdtPIN->clear();
    g_Var.DeviceMode = DEVICE_WBRIDGE;
    F->Form->ShowPage(P(), PAGE_FORWARD, 0); // the device's PIN not yet read
    P()->RBtnPIN->click();
    // Connect stays off until Settle delivers the device's PIN.
    QVERIFY(!P()->BtnNext->isEnabled());
    F->Settle();
    QCOMPARE(P()->LbDevPINCode->text(), QStringLiteral("87654325"));
    QVERIFY(P()->BtnNext->isEnabled());
    dev.Requests.clear();
    P()->BtnNext->click();
    F->Settle();
    QCOMPARE(dev.Requests.first().Kind, RequestKind::WpsPin);
    // In this run the request's text field carries the access point's SSID, not the PIN.
    QCOMPARE(dev.Requests.first().Request.WpsPinText.value_or(""), std::string("Office-5F"));
    QCOMPARE(FieldQText(g_Var.NewWl.WL_SSID), QStringLiteral("Office-5F"));
    QCOMPARE(F->Form->CurrentPageId(), PageId::Success);
}

void TestFrameWPSMethod::clientSsidBytes_data()
{
    QTest::addColumn<QString>("added"); // typed at the end; empty: kept as shown
    QTest::addColumn<QByteArray>("stored");
    // Kept: the raw Latin-1 byte E9 is stored as it came. Edited: the text is re-encoded, so é
    // becomes the UTF-8 bytes C3 A9, followed by the 2.
    QTest::newRow("kept") << "" << QByteArray("Caf\xE9-Net");
    QTest::newRow("edited") << "2" << QByteArray("Caf\xC3\xA9-Net2");
}

// The survey's SSID that is not UTF-8 shows by its Latin-1 reading and is
// stored for the run byte for byte unless edited.
void TestFrameWPSMethod::clientSsidBytes()
{
    QFETCH(QString, added);
    QFETCH(QByteArray, stored);
    F->Engine.reset();
    CreateWizard();
    CopyText(g_Var.SelectedAp.Ssid, "Caf\xE9-Net");
    Enter(DEVICE_WBRIDGE);
    QCOMPARE(P()->EdtSSID->text(), QString::fromUtf8("Caf\u00e9-Net"));
    // Moves the cursor to the end without selecting text, so insert appends instead of replacing.
    P()->EdtSSID->end(false);
    P()->EdtSSID->insert(added);
    // Called directly, so the stored bytes are checked without running WPS.
    P()->StoreSsid();
    QCOMPARE(FieldBytes(g_Var.NewWl.WL_SSID), stored);
}

void TestFrameWPSMethod::surveyDialog_data()
{
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("pickRow");
    QTest::addColumn<QString>("ssid");
    QTest::newRow("Select with a row") << true << true << "HomeNet";
    // Select with no row chosen empties the SSID edit; Cancel keeps the earlier text.
    QTest::newRow("Select without a row") << true << false << "";
    QTest::newRow("Cancel") << false << true << "Before";
}

// The dialog lists only the WPS access points, fed by the messages the page
// hands on; its answer lands in the SSID edit.
void TestFrameWPSMethod::surveyDialog()
{
    QFETCH(bool, select);
    QFETCH(bool, pickRow);
    QFETCH(QString, ssid);
    TScriptedDevice& dev = OnPage(DEVICE_WBRIDGE);
    // A non-WPS entry with the highest signal must not be listed. The Authentication 6 entry must
    // be listed with an empty authentication cell.
    SurveyEntry strongest = dev.Survey.front();
    CopyText(strongest.Ssid, "Strongest");
    strongest.Signal = 99;
    strongest.WpsCapable = false;
    SurveyEntry wpa2 = dev.Survey.front();
    CopyText(wpa2.Ssid, "Auth6");
    wpa2.Signal = 50;
    wpa2.Authentication = 6;
    dev.Survey.push_back(strongest);
    dev.Survey.push_back(wpa2);
    P()->EdtSSID->setText(QStringLiteral("Before"));

    QStringList rows;
    QString auth6Text = QStringLiteral("unset");
    int polls = 0;
    // BtnSelectClick returns only after the dialog closes, so this timer drives the dialog from
    // inside its own event loop.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        TFormWPSSurvey* dialog = P()->SurveyDialog;
        if (!dialog)
            return;
        // 1000 polls at 5 ms cap the wait at about 5 s.
        if (++polls > 1000) { // never filled: give up rather than hang
            dialog->reject();
            return;
        }
        TSurveyListView* list = dialog->FrameWPSSiteSurvey1->SurveyList;
        // Waits until the search panel is hidden and the list has rows.
        if (!dialog->FrameWPSSiteSurvey1->PlSearch->isHidden() || list->topLevelItemCount() == 0)
            return;
        poll.stop();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            rows << list->topLevelItem(i)->text(TSurveyListView::ColSsid);
            if (rows.last() == QStringLiteral("Auth6"))
                auth6Text = list->topLevelItem(i)->text(TSurveyListView::ColAuthentication);
        }
        if (pickRow)
            list->topLevelItem(0)->setSelected(true);
        (select ? dialog->BtnSelect : dialog->BtnCancel)->click();
    });
    poll.start(5);
    P()->BtnSelectClick();
    QVERIFY(!P()->SurveyDialog);
    QCOMPARE(rows, (QStringList{"HomeNet", "Office-5F", "Auth6", "Neighbour"}));
    QCOMPARE(auth6Text, QString());
    QCOMPARE(P()->EdtSSID->text(), ssid);
}

void TestFrameWPSMethod::surveyDialogScanWaitsSevenSeconds()
{
    TScriptedDevice& dev = OnPage(DEVICE_WBRIDGE);
    // The survey request is never answered, so the engine stays in the site-survey wait while the
    // timer inspects it.
    dev.SetAnswer(RequestKind::Survey, TAnswer::Silent);
    int scanWait = 0;
    bool searching = false;
    int polls = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        // 5000 polls at 1 ms cap the wait at about 5 s.
        if (P()->SurveyDialog && ++polls > 5000)
            P()->SurveyDialog->reject(); // the scan never started: give up rather than hang
        if (!P()->SurveyDialog || F->Engine->WaitState() != WAIT_SITE_SURVEY)
            return;
        scanWait = F->Engine->WaitTimeoutMs();
        searching = !P()->SurveyDialog->FrameWPSSiteSurvey1->PlSearch->isHidden();
        P()->SurveyDialog->reject();
    });
    poll.start(1);
    P()->BtnSelectClick();
    QCOMPARE(scanWait, int(Timeouts::WaitMs(Timeouts::WpsSiteSurvey)));
    QVERIFY(searching);
}

QTEST_MAIN(TestFrameWPSMethod)
#include "tst_FrameWPSMethod.moc"

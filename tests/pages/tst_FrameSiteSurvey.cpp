// The site survey page in the wizard window: its controls, the three ways
// on with and without a chosen access point and in test mode, what entering
// resets, and the scan against a scripted device on an in-process network.
#include "DevicePageKit.h"
#include "TFrameSiteSurvey.h"
#include "TFrameWPSMethod.h"
#include "TPaintPanel.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTest>

namespace {
// The last BSSID byte is the signal, so entries with different signals get different BSSIDs;
// channel, encryption and WPS are the same for all.
SurveyEntry Ap(const char* ssid, int signal, int authentication = 3)
{
    SurveyEntry e;
    CopyText(e.Ssid, ssid);
    e.Bssid[5] = uint8_t(signal);
    e.Signal = signal;
    e.Channel = 6;
    e.Encryption = 3;
    e.Authentication = uint8_t(authentication);
    e.WpsCapable = true;
    return e;
}

enum class Way { Connect, Wps, Manual };
}

class TestFrameSiteSurvey : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void waysOn_data();
    void waysOn();
    void testEntry();
    void selectionEnablesConnect();
    void enteringEmptiesChoice_data();
    void enteringEmptiesChoice();
    void scan_data();
    void scan();
    void scanWaitsTenSeconds();
    void refreshRescans();
    void thousandEntries();
    void loginTimeoutShowsEachRowOnce();

private:
    // Recreated by init for every test function; tests that need no device reset its engine before
    // building the wizard.
    std::unique_ptr<TDevicePageFixture> F;
    // The page belongs to the wizard built by CreateWizard and is only usable after it.
    TFrameSiteSurvey* P() const { return F->Page<TFrameSiteSurvey>(PageId::SiteSurvey); }
    void CreateWizard();
    // The page entered against a device that is (or is not yet) in session.
    TScriptedDevice& OnPage(bool loggedIn);
};

namespace {
const MacAddress DevMac{0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};

// Collects the SSID column of the top-level rows in the order the list shows them.
QStringList Rows(const QTreeWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        rows << list.topLevelItem(i)->text(TSurveyListView::ColSsid);
    return rows;
}

// How the scripted device answers the login and the survey.
enum class Scripted { Answers, LoginRefused, LoginSilent, SurveySilent };
}

void TestFrameSiteSurvey::init()
{
    F = std::make_unique<TDevicePageFixture>();
    // The mode is set for every test before any wizard is built.
    g_Var.DeviceMode = DEVICE_WBRIDGE;
}

void TestFrameSiteSurvey::cleanup()
{
    F.reset();
    // Both are globals that several tests change; they are reset so the next test starts without
    // test mode or a chosen access point.
    g_Var.NonWorking = false;
    g_Var.SelectedAp = SurveyEntry();
}

void TestFrameSiteSurvey::CreateWizard()
{
    // The other pages are stubs; only the site survey page is real.
    RegisterStubPages();
    F->Use<TFrameSiteSurvey>(PageId::SiteSurvey);
    F->Form = std::make_unique<TFormMain>();
    // The main window is set before Settle, so the form's events are processed with it in place.
    SetApplicationMainWindow(F->Form.get());
    F->Settle();
}

void TestFrameSiteSurvey::layout()
{
    F->Engine.reset(); // no device: entering scans nothing
    CreateWizard();
    TFrameSiteSurvey* p = P();
    QCOMPARE(p->GroupBox1->geometry(), QRect(24, 16, 553, 257));
    QCOMPARE(p->GroupBox1->title().trimmed(), QStringLiteral("Site Survey"));
    QCOMPARE(p->SurveyList->geometry(), QRect(16, 24, 521, 199));
    QCOMPARE(p->PlSearch->geometry(), QRect(210, 100, 185, 22));
    QCOMPARE(p->PlSearch->Caption(), QStringLiteral("Searching..."));
    const QList<std::pair<TTrifaceBtn*, QPoint>> buttons = {
        {p->BtnRefresh, {476, 245}}, {p->BtnExit, {24, 288}}, {p->BtnBack, {219, 288}},
        {p->BtnManual, {310, 288}},  {p->BtnWPS, {401, 288}}, {p->BtnNext, {492, 288}}};
    for (const auto& [button, at] : buttons)
        QCOMPARE(button->pos(), at);
    QCOMPARE(p->BtnNext->text(), QStringLiteral("Connect"));
    const QStringList captions{"", "SSID", "Channel", "Signal", "Encryption", "Authentication", "BSSID"};
    const QList<int> widths{30, 115, 50, 60, 70, 80, 110};
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(p->SurveyList->headerItem()->text(i), captions[i]);
        QCOMPARE(p->SurveyList->header()->sectionSize(i), widths[i]);
    }
}

void TestFrameSiteSurvey::waysOn_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<int>("method");
    QTest::addColumn<PageId>("next");
    QTest::addColumn<QString>("chosen");
    // Each row gives the button clicked, whether a row is selected and whether test mode is on. It
    // also gives the setup method expected, the page reached and the SSID chosen. WPS goes on with
    // or without a row, and Connect needs a row unless test mode supplies its test entry.
    QTest::newRow("Connect with a row") << Way::Connect << true << false << 1 << PageId::WlProfile << "HomeNet";
    QTest::newRow("Connect without a row") << Way::Connect << false << false << 1 << PageId::SiteSurvey << "";
    QTest::newRow("Connect in test mode") << Way::Connect << false << true << 1 << PageId::WlProfile
                                          << "NonWorkingTestMode";
    QTest::newRow("WPS with a row") << Way::Wps << true << false << 0 << PageId::WPSMethod << "HomeNet";
    QTest::newRow("WPS without a row") << Way::Wps << false << false << 0 << PageId::WPSMethod << "";
    QTest::newRow("WPS in test mode") << Way::Wps << true << true << 0 << PageId::WPSMethod << "NonWorkingTestMode";
    QTest::newRow("Manual with a row") << Way::Manual << true << false << 2 << PageId::SetupMethod << "";
}

void TestFrameSiteSurvey::waysOn()
{
    QFETCH(Way, way);
    QFETCH(bool, selected);
    QFETCH(bool, testMode);
    QFETCH(int, method);
    QFETCH(PageId, next);
    QFETCH(QString, chosen);
    F->Engine.reset();
    CreateWizard();
    g_Var.NonWorking = testMode;
    // An out-of-range method, so every row proves that the button sets it.
    g_Var.SetupMethod = TSetupMethod(-1);
    F->Go(PageId::SiteSurvey);
    // Filled weakest first, but row 0 ends up as HomeNet, so the list orders by signal: 86, then
    // 50, then 10.
    P()->SurveyList->Fill({Ap("Weak", 10), Ap("HomeNet", 86), Ap("Other", 50)});
    if (selected)
        P()->SurveyList->topLevelItem(0)->setSelected(true);
    TTrifaceBtn* button = way == Way::Connect ? P()->BtnNext : way == Way::Wps ? P()->BtnWPS : P()->BtnManual;
    // Enabled by hand, because Connect stays disabled without a selection, and the click must
    // still reach the page.
    button->setEnabled(true);
    button->click();
    F->Settle();
    QCOMPARE(int(g_Var.SetupMethod), method);
    QCOMPARE(F->Form->CurrentPageId(), next);
    QCOMPARE(FieldQText(g_Var.SelectedAp.Ssid), chosen);
    // A signal of 86 shows that the selected row was copied, not the test entry, whose signal is
    // 80.
    if (!chosen.isEmpty() && !testMode)
        QCOMPARE(g_Var.SelectedAp.Signal, 86);
}

void TestFrameSiteSurvey::testEntry()
{
    const SurveyEntry e = TFrameSiteSurvey::TestEntry();
    QCOMPARE(FieldQText(e.Ssid), QStringLiteral("NonWorkingTestMode"));
    QCOMPARE(MacToText(e.Bssid), QStringLiteral("31:32:33:34:35:36"));
    QCOMPARE(e.Signal, 80);
    QCOMPARE(e.Channel, 1);
    QCOMPARE(int(e.Encryption), 0);
    QCOMPARE(int(e.Authentication), 0);
    QCOMPARE(int(e.StationIcon), 1);
    QVERIFY(e.WpsCapable);
    QVERIFY(!e.Highlight);
}

void TestFrameSiteSurvey::selectionEnablesConnect()
{
    F->Engine.reset();
    CreateWizard();
    F->Go(PageId::SiteSurvey);
    QVERIFY(!P()->BtnNext->isEnabled());
    P()->SurveyList->Fill({Ap("A", 10), Ap("B", 20)});
    // Selecting row 1 is enough to enable Connect; Refresh then clears the selection and disables
    // both Connect and WPS.
    P()->SurveyList->topLevelItem(1)->setSelected(true);
    QVERIFY(P()->BtnNext->isEnabled());
    P()->BtnRefreshClick();
    QVERIFY(!P()->BtnNext->isEnabled());
    QVERIFY(!P()->BtnWPS->isEnabled());
    QVERIFY(!P()->SurveyList->SelectedEntry());
}

// Either way in, the earlier choice and list are gone.
void TestFrameSiteSurvey::enteringEmptiesChoice_data()
{
    QTest::addColumn<int>("direction");
    QTest::newRow("forward") << int(PAGE_FORWARD);
    QTest::newRow("back") << int(PAGE_BACK);
}

void TestFrameSiteSurvey::enteringEmptiesChoice()
{
    QFETCH(int, direction);
    F->Engine.reset();
    CreateWizard();
    F->Go(PageId::SiteSurvey);
    P()->SurveyList->Fill({Ap("A", 10)});
    g_Var.SelectedAp = Ap("Chosen", 50);
    F->Go(PageId::WlProfile);
    // Entering from either direction must empty both the list and g_Var.SelectedAp.
    F->Go(PageId::SiteSurvey, direction);
    QCOMPARE(P()->SurveyList->topLevelItemCount(), 0);
    QCOMPARE(FieldQText(g_Var.SelectedAp.Ssid), QString());
    QCOMPARE(g_Var.SelectedAp.Signal, 0);
    QVERIFY(!P()->BtnNext->isEnabled());
}

TScriptedDevice& TestFrameSiteSurvey::OnPage(bool loggedIn)
{
    CreateWizard();
    TScriptedDevice& dev = F->AddDevice(DevMac, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
    // The scripted device reports the same mode set in init.
    dev.Mode = DEVICE_WBRIDGE;
    std::copy(DevMac.begin(), DevMac.end(), g_Var.Device.DeviceMac);
    // Opens the sockets, as a search would.
    F->Engine->SendDiscover(0, true); // sockets open, as after a search
    if (loggedIn)
        F->Engine->SendLogin(g_Var.Device, g_Var.Password, Timeouts::WaitMs(Timeouts::Login));
    F->Settle();
    // Drops the setup traffic, so Operations lists only what the page asks for.
    dev.Requests.clear();
    return dev;
}

void TestFrameSiteSurvey::scan_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<Scripted>("device");
    QTest::addColumn<QList<uint8_t>>("operations");
    QTest::addColumn<QStringList>("rows");
    // The five SSIDs in the order the list must show them, strongest first.
    const QStringList all{"HomeNet", "Office-5F", "CoffeeShop", "Lab WEP", "Neighbour"};
    QTest::newRow("in session: survey, strongest first") << true << Scripted::Answers
                                                         << QList<uint8_t>{OP_SITE_SURVEY} << all;
    QTest::newRow("logged out: login, then survey") << false << Scripted::Answers
                                                    << QList<uint8_t>{OP_LOGIN, OP_SITE_SURVEY} << all;
    // A refused login stops there: no survey, an empty list and WPS left disabled.
    QTest::newRow("login refused: nothing more") << false << Scripted::LoginRefused << QList<uint8_t>{OP_LOGIN}
                                                 << QStringList();
    // A login with no answer ends like a finished scan: the list stays empty, but WPS becomes
    // usable.
    QTest::newRow("login silent: ends as a scan") << false << Scripted::LoginSilent << QList<uint8_t>{OP_LOGIN}
                                                  << QStringList();
    QTest::newRow("survey silent: what the engine holds") << true << Scripted::SurveySilent
                                                          << QList<uint8_t>{OP_SITE_SURVEY} << QStringList();
}

void TestFrameSiteSurvey::scan()
{
    QFETCH(bool, loggedIn);
    QFETCH(Scripted, device);
    QFETCH(QList<uint8_t>, operations);
    QFETCH(QStringList, rows);
    TScriptedDevice& dev = OnPage(loggedIn);
    if (device == Scripted::LoginRefused)
        dev.SetAnswer(RequestKind::Login, TAnswer::Refuse);
    if (device == Scripted::LoginSilent)
        dev.SetAnswer(RequestKind::Login, TAnswer::Silent);
    if (device == Scripted::SurveySilent)
        dev.SetAnswer(RequestKind::Survey, TAnswer::Silent);
    F->Go(PageId::SiteSurvey);
    // The scan runs asynchronously over the network, so this polls until the engine stops waiting.
    QTRY_VERIFY(!F->Engine->IsWaiting());
    F->Settle();
    QCOMPARE(dev.Operations(), operations);
    QCOMPARE(Rows(*P()->SurveyList), rows);
    QVERIFY(P()->PlSearch->isHidden());
    QVERIFY(P()->BtnRefresh->isEnabled());
    QVERIFY(!P()->BtnNext->isEnabled());
    // a refused login is no finished scan
    QCOMPARE(P()->BtnWPS->isEnabled(), device != Scripted::LoginRefused);
}

// While the survey runs: "Searching...", Refresh off, the engine's wait of
// 10 s (scaled).
void TestFrameSiteSurvey::scanWaitsTenSeconds()
{
    TScriptedDevice& dev = OnPage(true);
    dev.SetAnswer(RequestKind::Survey, TAnswer::Silent);
    // ShowPage without Settle, so the state can be checked while the survey request is still
    // outstanding.
    F->Form->ShowPage(P(), PAGE_FORWARD, 0);
    QCOMPARE(F->Engine->WaitState(), int32_t(WAIT_SITE_SURVEY));
    QCOMPARE(F->Engine->WaitTimeoutMs(), int(Timeouts::WaitMs(Timeouts::SiteSurvey)));
    QVERIFY(!P()->PlSearch->isHidden());
    QVERIFY(!P()->BtnRefresh->isEnabled());
    QVERIFY(!P()->BtnWPS->isEnabled());
}

void TestFrameSiteSurvey::refreshRescans()
{
    TScriptedDevice& dev = OnPage(true);
    F->Go(PageId::SiteSurvey);
    QTRY_VERIFY(!F->Engine->IsWaiting());
    // The device's list changes after the first scan, and a row is selected; Refresh must replace
    // the rows and drop the selection.
    dev.Survey = {Ap("Only", 40)};
    P()->SurveyList->topLevelItem(0)->setSelected(true);
    P()->BtnRefresh->click();
    QTRY_VERIFY(!F->Engine->IsWaiting());
    F->Settle();
    QCOMPARE(Rows(*P()->SurveyList), QStringList{"Only"});
    QVERIFY(!P()->BtnNext->isEnabled());
    QCOMPARE(dev.Operations(), (QList<uint8_t>{OP_SITE_SURVEY, OP_SITE_SURVEY}));
}

// As many entries as one reply holds, with SSIDs that are not UTF-8.
void TestFrameSiteSurvey::thousandEntries()
{
    TScriptedDevice& dev = OnPage(true);
    dev.Survey.clear();
    for (int i = 0; i < 1000; ++i) {
        // i % 101 gives signals 0 to 100, so 100 (i = 100) sorts to the top and 0 (i = 0) to the
        // bottom.
        SurveyEntry e = Ap("", i % 101);
        const char odd[] = {char(0xFE), char(0xC0 + i % 32), char('A' + i % 26), 0};
        CopyText(e.Ssid, odd);
        dev.Survey.push_back(e);
    }
    F->Go(PageId::SiteSurvey);
    QTRY_VERIFY(!F->Engine->IsWaiting());
    F->Settle();
    // All 1000 rows appear, the same number the device sent.
    QCOMPARE(P()->SurveyList->topLevelItemCount(), 1000);
    QCOMPARE(P()->SurveyList->topLevelItem(0)->text(TSurveyListView::ColSignal), QStringLiteral("100%"));
    QCOMPARE(P()->SurveyList->topLevelItem(999)->text(TSurveyListView::ColSignal), QStringLiteral("0%"));
}

// The session ended; Refresh logs in, which times out: the list shows the
// engine's last results once, not appended to the rows it already had.
void TestFrameSiteSurvey::loginTimeoutShowsEachRowOnce()
{
    TScriptedDevice& dev = OnPage(true);
    F->Go(PageId::SiteSurvey);
    QTRY_VERIFY(!F->Engine->IsWaiting());
    F->Settle();
    const QStringList before = Rows(*P()->SurveyList);
    QCOMPARE(before.size(), 5);
    // The device ends the session, as the check on IsLoggedIn confirms.
    dev.SendEvent(std::nullopt, true);
    F->Settle();
    QVERIFY(!F->Engine->IsLoggedIn());
    // The next login gets no answer, so Refresh ends with a login timeout rather than a fresh
    // survey.
    dev.SetAnswer(RequestKind::Login, TAnswer::Silent);
    P()->BtnRefresh->click();
    QTRY_VERIFY(!F->Engine->IsWaiting());
    F->Settle();
    // The list matches the rows from before exactly, with no copies appended.
    QCOMPARE(Rows(*P()->SurveyList), before);
}

QTEST_MAIN(TestFrameSiteSurvey)
#include "tst_FrameSiteSurvey.moc"

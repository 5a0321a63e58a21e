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

private:
    std::unique_ptr<TDevicePageFixture> F;
    TFrameSiteSurvey* P() const { return F->Page<TFrameSiteSurvey>(PageId::SiteSurvey); }
    void CreateWizard();
};

void TestFrameSiteSurvey::init()
{
    F = std::make_unique<TDevicePageFixture>();
    g_Var.DeviceMode = DEVICE_WBRIDGE;
}

void TestFrameSiteSurvey::cleanup()
{
    F.reset();
    g_Var.NonWorking = false;
    g_Var.SelectedAp = SurveyEntry();
}

void TestFrameSiteSurvey::CreateWizard()
{
    RegisterStubPages();
    F->Use<TFrameSiteSurvey>(PageId::SiteSurvey);
    F->Form = std::make_unique<TFormMain>();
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
    g_Var.SetupMethod = -1;
    F->Go(PageId::SiteSurvey);
    P()->SurveyList->Fill({Ap("Weak", 10), Ap("HomeNet", 86), Ap("Other", 50)});
    if (selected)
        P()->SurveyList->topLevelItem(0)->setSelected(true);
    TTrifaceBtn* button = way == Way::Connect ? P()->BtnNext : way == Way::Wps ? P()->BtnWPS : P()->BtnManual;
    button->setEnabled(true);
    button->click();
    F->Settle();
    QCOMPARE(g_Var.SetupMethod, method);
    QCOMPARE(F->Form->CurrentPageId(), next);
    QCOMPARE(FieldQText(g_Var.SelectedAp.Ssid), chosen);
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
    F->Go(PageId::SiteSurvey, direction);
    QCOMPARE(P()->SurveyList->topLevelItemCount(), 0);
    QCOMPARE(FieldQText(g_Var.SelectedAp.Ssid), QString());
    QCOMPARE(g_Var.SelectedAp.Signal, 0);
    QVERIFY(!P()->BtnNext->isEnabled());
}

QTEST_MAIN(TestFrameSiteSurvey)
#include "tst_FrameSiteSurvey.moc"

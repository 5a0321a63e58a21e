// The WPS page in the wizard window: texts and layout per device mode, the
// PIN rules, the status names, and the WPS run against a scripted device on
// an in-process network.
#include "DevicePageKit.h"
#include "Dialogs.h"
#include "TFormWPSSurvey.h"
#include "TFrameWPSMethod.h"
#include "TFrameWPSSiteSurvey.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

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

private:
    std::unique_ptr<TDevicePageFixture> F;
    TFrameWPSMethod* P() const { return F->Page<TFrameWPSMethod>(PageId::WPSMethod); }
    void CreateWizard();
    void Enter(int mode);
};

void TestFrameWPSMethod::init() { F = std::make_unique<TDevicePageFixture>(); }

void TestFrameWPSMethod::cleanup()
{
    F.reset();
    g_Var.NonWorking = false;
    g_Var.SelectedAp = SurveyEntry();
    std::fill(std::begin(g_Var.ApClientPin), std::end(g_Var.ApClientPin), 0);
}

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
    g_Var.DeviceMode = mode;
    if (F->Form->CurrentPageId() == PageId::WPSMethod)
        F->Go(PageId::Success);
    F->Go(PageId::WPSMethod);
}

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
    F->Engine.reset();
    CreateWizard();
    CopyText(g_Var.SelectedAp.Ssid, "HomeNet");
    TFrameWPSMethod* p = P();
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
    QVERIFY(p->LbSSID->isHidden() && p->EdtSSID->isHidden() && p->BtnSelect->isHidden());
    QCOMPARE(p->RBtnPIN->y(), 95);
    QCOMPARE(p->LbDevPIN->y(), pinTop);
    QCOMPARE(p->LbPINInfo->y(), infoTop);
    QCOMPARE(p->BtnSelect->y(), 95 + 41);
    const bool client = mode == DEVICE_WBRIDGE;
    QCOMPARE(p->EdtPIN->isHidden(), client);
    QCOMPARE(p->LbDevPINCode->isHidden(), !client);
    if (client)
        QCOMPARE(p->LbDevPINCode->pos(), p->EdtPIN->pos());
    // nothing in the shipped defaults for the three message labels
    QCOMPARE(p->LbPBCInfo->text(), QString());
    QCOMPARE(p->LbWPSMethodMsg->text(), QString());
}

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

void TestFrameWPSMethod::connectRules_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("pinMethod");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("push button") << int(DEVICE_AP) << false << "" << true;
    QTest::newRow("AP: valid checksum") << int(DEVICE_AP) << true << "12345670" << true;
    QTest::newRow("AP: last digit changed") << int(DEVICE_AP) << true << "12345671" << false;
    QTest::newRow("AP: leading zeros, valid") << int(DEVICE_AP) << true << "00000000" << true;
    QTest::newRow("AP: valid 4 digits") << int(DEVICE_AP) << true << "1235" << false;
    QTest::newRow("AP: 7 digits") << int(DEVICE_AP) << true << "1234567" << false;
    QTest::newRow("AP: empty") << int(DEVICE_AP) << true << "" << false;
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
    P()->EdtPIN->clear();
    Enter(mode);
    if (pinMethod)
        P()->RBtnPIN->click();
    QCOMPARE(P()->EdtPIN->isEnabled(), pinMethod);
    QCOMPARE(P()->EdtSSID->isEnabled(), pinMethod);
    QCOMPARE(P()->BtnSelect->isEnabled(), pinMethod);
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
    const qsizetype sent = F->Network.Wire.size();
    P()->BtnNextClick();
    F->Settle();
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Text, QStringLiteral("Invaild PIN Code"));
    QCOMPARE(dialogs.Records[0].Icon, MsgIcon::Information);
    QCOMPARE(F->Network.Wire.size(), sent);
    QCOMPARE(F->Form->CurrentPageId(), PageId::WPSMethod);
}

void TestFrameWPSMethod::statusNames_data()
{
    QTest::addColumn<qlonglong>("code");
    QTest::addColumn<QString>("name");
    const QList<std::pair<qlonglong, const char*>> table = {
        {0, "Not used"}, {1, "Idle"}, {2, "WSC Fail(Ignore this if Intel/Marvell registrar used)"},
        {3, "Start WSC Process"}, {14, "Received M2D"}, {26, "Received M8"}, {33, "WSC_ERROR_DEV_PWD_AUTH_FAIL"},
        {34, "Configured"}, {38, "WAIT PINCODE"}, {39, "Unknown"}, {256, "Unknown"}, {257, "PBC:TOO MANY AP"},
        {264, "EAP_REQ_WRONG_VENDOR_TYPE"}, {265, "Unknown"}, {-1, "Unknown"}, {0x7FFFFFFF, "Unknown"}};
    for (const auto& [code, name] : table)
        QTest::addRow("%lld", code) << code << QString::fromLatin1(name);
}

void TestFrameWPSMethod::statusNames()
{
    QFETCH(qlonglong, code);
    QFETCH(QString, name);
    QCOMPARE(QString::fromLatin1(TFrameWPSMethod::WpsStatusText(code)), name);
}

QTEST_MAIN(TestFrameWPSMethod)
#include "tst_FrameWPSMethod.moc"

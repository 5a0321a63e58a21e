// The setup method page without a device conversation: the current
// settings shown on entry, the Next caption following the choice, the
// hidden options made visible by the settings file, and what each choice
// does when no request is needed.
#include "ModeIpPageKit.h"
#include "Shell.h"
#include "TFrameSetupMethod.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"

#include <QLabel>
#include <QRadioButton>
#include <QtTest>

namespace {
// Listing the three radio buttons with 1 makes them visible; layout shows that they are hidden
// without it.
const QByteArray ShowHidden = "[FormMain_FrameSetupMethod1_Visible]\nRBtnSetWireless=1\nRBtnWebUI=1\nRBtnSetAdvance=1\n";
}

class TestFrameSetupMethod : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void layout();
    void hiddenOptionsShownBySettings();
    void currentSettings_data();
    void currentSettings();
    void captionFollowsChoice();
    void captionsFromSettings();
    void choice_data();
    void choice();

private:
    void Open(const QByteArray& settings = QByteArray());
    // Rebuilt by every Open and dropped in cleanup, so each test starts with its own settings
    // file.
    std::unique_ptr<TOnePageFixture<TFrameSetupMethod>> F;
    TFrameSetupMethod* P() const { return F->P(); }
};

void TestFrameSetupMethod::Open(const QByteArray& settings)
{
    // The settings are given when the fixture is built, because the page reads them when it is
    // created.
    F = std::make_unique<TOnePageFixture<TFrameSetupMethod>>(PageId::SetupMethod, settings);
    g_Var.CurIp.IP_MODE = 1;
    g_Var.CurIp.LAN_IP = 0xC0A80AFE;      // 192.168.10.254
    g_Var.CurIp.LAN_NETMASK = 0xFFFFFF00; // 255.255.255.0
    g_Var.CurIp.LAN_GATEWAY = 0xC0A80A01; // 192.168.10.1
    CopyText(g_Var.CurWl.WL_SSID, "Living Room");
    // A stage that no choice here leaves alone except the web page, so choice() can tell which
    // choices set it.
    g_Var.ConfigStage = TConfigStage(5);
    // The current values are set before entering, because entering is when the page shows them.
    F->Go(PageId::SetupMethod);
}

void TestFrameSetupMethod::cleanup() { F.reset(); }

void TestFrameSetupMethod::layout()
{
    Open();
    TFrameSetupMethod* p = P();
    // Each widget's position on the page and whether it shows without the settings file.
    const struct {
        QWidget* Widget;
        QPoint At;
        bool Shown;
    } expected[] = {
        {p->LbCurrentIP, {32, 16}, true},      {p->LbIP, {71, 35}, true},           {p->LbMask, {71, 54}, true},
        {p->LbGateway, {71, 73}, true},        {p->LblIP, {183, 35}, true},         {p->LblMask, {183, 54}, true},
        {p->LblGateway, {183, 73}, true},      {p->RBtnSetIPDHCP, {32, 96}, true},  {p->LbDHCPInfo, {48, 115}, true},
        {p->RBtnSetIP, {32, 155}, true},       {p->LbSetIPInfo, {48, 174}, true},   {p->RBtnSetWireless, {410, 35}, false},
        {p->RBtnWebUI, {410, 58}, false},      {p->RBtnSetAdvance, {410, 81}, false}, {p->LbClickNext, {333, 236}, true},
        {p->BtnExit, {24, 288}, true},         {p->BtnBack, {389, 288}, true},      {p->BtnNext, {492, 288}, true},
    };
    for (const auto& e : expected) {
        QCOMPARE(e.Widget->pos(), e.At);
        // isVisibleTo is used because the page is never shown on screen.
        QCOMPARE(e.Widget->isVisibleTo(p), e.Shown);
    }
    QCOMPARE(p->LbDHCPInfo->size(), QSize(486, 34));
    QCOMPARE(p->LbSetIPInfo->size(), QSize(486, 48));
    QCOMPARE(p->LblIP->palette().color(QPalette::WindowText), QColor(0x4F, 0x4F, 0x4F));
    QVERIFY(p->LbClickNext->alignment() & Qt::AlignRight);
    // one group: checking one unchecks the others
    p->RBtnSetIP->setChecked(true);
    p->RBtnSetAdvance->setChecked(true);
    QVERIFY(!p->RBtnSetIP->isChecked() && !p->RBtnSetIPDHCP->isChecked());
}

void TestFrameSetupMethod::hiddenOptionsShownBySettings()
{
    Open(ShowHidden);
    for (QRadioButton* option : {P()->RBtnSetWireless, P()->RBtnWebUI, P()->RBtnSetAdvance})
        QVERIFY(option->isVisibleTo(P()));
}

void TestFrameSetupMethod::currentSettings_data()
{
    QTest::addColumn<uint>("ip");
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("gateway");
    QTest::addColumn<QString>("lines");
    // Values hold the first octet in the top byte, so 0xC0A80114 reads 192.168.1.20. A gateway of
    // zero or of all ones leaves the line empty, while the address and mask show even as 0.0.0.0.
    QTest::newRow("all") << 0xC0A80114u << 0xFFFFFF00u << 0xC0A80101u << "192.168.1.20|255.255.255.0|192.168.1.1";
    QTest::newRow("no gateway") << 0x0A000001u << 0xFF000000u << 0u << "10.0.0.1|255.0.0.0|";
    QTest::newRow("gateway all ones") << 0x0A000001u << 0xFF000000u << 0xFFFFFFFFu << "10.0.0.1|255.0.0.0|";
    QTest::newRow("zeros") << 0u << 0u << 0u << "0.0.0.0|0.0.0.0|";
}

void TestFrameSetupMethod::currentSettings()
{
    Open();
    QFETCH(uint, ip);
    QFETCH(uint, mask);
    QFETCH(uint, gateway);
    g_Var.CurIp.LAN_IP = ip;
    g_Var.CurIp.LAN_NETMASK = mask;
    g_Var.CurIp.LAN_GATEWAY = gateway;
    // Static is chosen before a round trip to DevIPCfg, so the return with PAGE_BACK can show
    // whether the choice survives.
    P()->RBtnSetIP->setChecked(true);
    F->Go(PageId::DevIPCfg, PAGE_FORWARD);
    F->Go(PageId::SetupMethod, PAGE_BACK);
    QTEST(QStringList({P()->LblIP->text(), P()->LblMask->text(), P()->LblGateway->text()}).join('|'), "lines");
    // backward: the choice stays and the caption follows it
    QVERIFY(P()->RBtnSetIP->isChecked());
    QCOMPARE(P()->BtnNext->text(), QStringLiteral("Next"));
    // A forward entry resets the choice to the automatic option and its caption.
    F->Go(PageId::WlModeSel, PAGE_BACK);
    F->Go(PageId::SetupMethod, PAGE_FORWARD);
    QVERIFY(P()->RBtnSetIPDHCP->isChecked());
    QCOMPARE(P()->BtnNext->text(), QStringLiteral("Configure"));
}

void TestFrameSetupMethod::captionFollowsChoice()
{
    Open(ShowHidden);
    // On a fresh entry the automatic option is chosen, which has its own caption.
    QCOMPARE(P()->BtnNext->text(), QStringLiteral("Configure"));
    P()->RBtnSetIP->click();
    QCOMPARE(P()->BtnNext->text(), QStringLiteral("Next"));
    P()->RBtnWebUI->click(); // the hidden options leave it
    QCOMPARE(P()->BtnNext->text(), QStringLiteral("Next"));
    P()->RBtnSetIPDHCP->click();
    QCOMPARE(P()->BtnNext->text(), QStringLiteral("Configure"));
}

void TestFrameSetupMethod::captionsFromSettings()
{
    // BtnNext_DHCP and BtnNext_STATIC give the two captions, and LbCurrentIP gives the label text.
    Open("[TFrameSetupMethod]\nBtnNext_DHCP=Apply\nBtnNext_STATIC=Onwards\nLbCurrentIP=Now:\n");
    QCOMPARE(P()->BtnNext->text(), QStringLiteral("Apply"));
    QCOMPARE(P()->LbCurrentIP->text(), QStringLiteral("Now:"));
    P()->RBtnSetIP->click();
    QCOMPARE(P()->BtnNext->text(), QStringLiteral("Onwards"));
}

// Choices that send nothing: the device already automatic, static, the
// wireless-only and advanced options, the web page.
void TestFrameSetupMethod::choice_data()
{
    // Each row gives the radio button's object name and the ConfigStage expected. It also gives
    // whether g_Var.CurIp and g_Var.CurWl were copied into NewIp and NewWl, the page reached and
    // the address opened in the browser, if any.
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("newIpCopied");
    QTest::addColumn<bool>("newWlCopied");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("opened");
    // Open sets IP_MODE to 1, which this row treats as the device already being automatic, so
    // nothing needs to be sent.
    QTest::newRow("dynamic, already automatic") << "RBtnSetIPDHCP" << 1 << true << true << int(PageId::SetWlMethod) << "";
    QTest::newRow("static") << "RBtnSetIP" << 0 << true << false << int(PageId::DevIPCfg) << "";
    QTest::newRow("wireless") << "RBtnSetWireless" << 1 << true << true << int(PageId::SetWlMethod) << "";
    QTest::newRow("advanced") << "RBtnSetAdvance" << 2 << false << false << int(PageId::SetupMethod) << "";
    // The address comes from CurIp.LAN_IP, set in Open, and not from the search's DeviceIp.
    QTest::newRow("web page") << "RBtnWebUI" << 5 << false << false << int(PageId::SetupMethod)
                              << "http://192.168.10.254/";
}

void TestFrameSetupMethod::choice()
{
    QFETCH(QString, option);
    QFETCH(int, stage);
    QFETCH(bool, newIpCopied);
    QFETCH(bool, newWlCopied);
    Open(ShowHidden);
    TShellRecorder shell;
    // NewIp gets a LAN_IP that differs from CurIp, so only a real copy makes the two equal.
    g_Var.NewIp = IpConfig();
    g_Var.NewIp.LAN_IP = 1;
    // Emptied so that its SSID matches 'Living Room' only if CurWl was copied.
    g_Var.NewWl = WlConfig();
    g_Var.Device.DeviceIp = 0xA9FE0102; // the search's address is not the web page's
    // Finds the button by object name, so each radio button's objectName must equal the name in
    // the row.
    P()->findChild<QRadioButton*>(option)->click();
    P()->BtnNext->click();
    F->Settle();
    QCOMPARE(int(g_Var.ConfigStage), stage);
    QCOMPARE(g_Var.NewIp.LAN_IP == g_Var.CurIp.LAN_IP, newIpCopied);
    QCOMPARE(FieldQText(g_Var.NewWl.WL_SSID) == QStringLiteral("Living Room"), newWlCopied);
    QTEST(int(F->Form->CurrentPageId()), "page");
    QFETCH(QString, opened);
    QCOMPARE(shell.Opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    // None of these choices may send a request or show a dialog.
    QVERIFY(F->NewOperations().isEmpty());
    QVERIFY(F->Dialogs.Records.isEmpty());
}

QTEST_MAIN(TestFrameSetupMethod)
#include "tst_FrameSetupMethod.moc"

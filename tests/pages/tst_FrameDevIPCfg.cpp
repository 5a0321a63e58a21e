// The IP configuration page on its own: filling the controls on entry, the
// mask suggestion, and the validation as one table (last-number rule,
// every rule's refusal and message, the focus clean-up, the stored values
// and "no change, no request").
#include "ModeIpPageKit.h"
#include "TFrameDevIPCfg.h"
#include "TFrameIPEditRect.h"
#include "TextUtil.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include "TImage.h"
#include "TTrifaceBtn.h"
#include <QtTest>

namespace {
// Tests the IP configuration page on its own through a one-page fixture. Each test starts with the
// page entered forward from a default NewIp. Tests type into the address, mask and gateway
// controls, then check what the page shows, what it stores in g_Var.NewIp and which dialog it
// raises. The validation table drives a single body. That body types boxes and optionally fires
// each control's FrameExit. It then makes CurIp match the expected stored address and presses the
// page's Next handler. The message strings below are compared exactly with the dialog text.
const QString IpError = QStringLiteral("The IP Address entered is invalid.");
const QString MaskError = QStringLiteral("The Subnet Mask entered is invalid.");
const QString LocalError = QStringLiteral("The IP Address is the same as local host IP.");
const QString GatewayError = QStringLiteral("The Default Gateway entered is invalid.");

// Converts dotted text to a number by round-tripping it through a throwaway TFrameIPEditRect.
// Expected values therefore use the same conversion, byte order included, as the page under test.
uint32_t Ip(const QString& text)
{
    TFrameIPEditRect control;
    control.SetIPText(text);
    return control.GetIPValue();
}

// The boxes of a control as typed: "|" between boxes, so "192|168||5".
void Type(TFrameIPEditRect* control, const QString& boxes)
{
    // Missing parts leave the remaining boxes empty, so "|||" and "" both clear all four boxes.
    // Parts beyond the fourth are ignored, because the loop stops at four.
    const QStringList parts = boxes.split(QLatin1Char('|'));
    for (int i = 0; i < 4; ++i)
        control->Boxes[i]->setText(i < parts.size() ? parts[i] : QString());
}
}

// Qt Test runs init before, and cleanup after, each test function and each data row. Every row
// therefore gets a fresh fixture and a freshly entered page. Each _data slot feeds rows to the
// slot of the same name without the suffix.
class TestFrameDevIPCfg : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void entryFillsFromNewIp_data();
    void entryFillsFromNewIp();
    void maskSuggestion_data();
    void maskSuggestion();
    void validation_data();
    void validation();
    void messageFromSettings();

private:
    // The fixture is rebuilt for each test. P() reaches the page through it, so P() is only usable
    // between init and cleanup.
    std::unique_ptr<TOnePageFixture<TFrameDevIPCfg>> F;
    TFrameDevIPCfg* P() const { return F->P(); }
};

void TestFrameDevIPCfg::init()
{
    F = std::make_unique<TOnePageFixture<TFrameDevIPCfg>>(PageId::DevIPCfg);
    // NewIp is reset before the forward entry, so the page fills its controls from a known state
    // and not from a previous test's values.
    g_Var.NewIp = IpConfig();
    F->Go(PageId::DevIPCfg);
}

void TestFrameDevIPCfg::cleanup()
{
    F.reset();
}

void TestFrameDevIPCfg::layout()
{
    TFrameDevIPCfg* p = P();
    const struct {
        QWidget* Widget;
        QRect Geometry;
        bool Shown;
    } expected[] = {
        {p->LbCfgInfo, QRect(32, 32, 300, 16), true},  {p->IPEditIP, QRect(186, 51, 116, 21), true},
        {p->IPEditMask, QRect(186, 83, 116, 21), true}, {p->IPEditGateway, QRect(186, 115, 116, 21), true},
        {p->IPEditDNS1, QRect(434, 51, 116, 21), false}, {p->IPEditDNS2, QRect(434, 83, 116, 21), false},
        {p->RBtnDHCP, QRect(16, 214, 300, 17), false},  {p->RBtnStatic, QRect(16, 237, 300, 17), false},
    };
    // Geometry is compared in page coordinates and visibility is checked relative to the page, so
    // the checks hold without showing the window. The DNS controls and the mode radio buttons
    // exist but start hidden.
    for (const auto& e : expected) {
        QCOMPARE(e.Widget->geometry(), e.Geometry);
        QCOMPARE(e.Widget->isVisibleTo(p), e.Shown);
    }
    QCOMPARE(p->LbIP->pos(), QPoint(72, 55));
    QCOMPARE(p->LbMask->pos(), QPoint(72, 87));
    QCOMPARE(p->LbGateway->pos(), QPoint(72, 119));
    QCOMPARE(p->BtnNext->text(), QStringLiteral("Configure"));
    QVERIFY(p->RBtnStatic->isChecked());
    QVERIFY(p->IPEditIP->isEnabled());
    QVERIFY(p->IPEditIP->ImgEnableBG->isVisibleTo(p));
    // Choosing DHCP disables all five address controls, the hidden DNS ones included, and each
    // control switches to its disabled background picture.
    p->RBtnDHCP->click();
    for (TFrameIPEditRect* c : {p->IPEditIP, p->IPEditMask, p->IPEditGateway, p->IPEditDNS1, p->IPEditDNS2})
        QVERIFY(!c->isEnabled() && c->ImgDisableBG->isVisibleTo(c));
}

void TestFrameDevIPCfg::entryFillsFromNewIp_data()
{
    QTest::addColumn<uint>("gateway");
    QTest::addColumn<QString>("shown");
    // A zero or all-ones gateway counts as none and leaves the gateway control empty. 0xC0A80101
    // is shown as 192.168.1.1.
    QTest::newRow("gateway") << 0xC0A80101u << "192.168.1.1";
    QTest::newRow("no gateway") << 0u << "";
    QTest::newRow("all ones") << 0xFFFFFFFFu << "";
}

void TestFrameDevIPCfg::entryFillsFromNewIp()
{
    QFETCH(uint, gateway);
    g_Var.NewIp.LAN_IP = Ip(QStringLiteral("192.168.1.20"));
    // A zero mask leaves the mask control empty on entry rather than showing 0.0.0.0.
    g_Var.NewIp.LAN_NETMASK = 0;
    g_Var.NewIp.LAN_GATEWAY = gateway;
    // Leaving for the Password page and coming back forward re-runs the entry fill from the NewIp
    // values just set.
    F->Go(PageId::Password, PAGE_BACK);
    F->Go(PageId::DevIPCfg);
    QCOMPARE(P()->IPEditIP->GetIPText(), QStringLiteral("192.168.1.20"));
    QVERIFY(P()->IPEditMask->GetIPText().isEmpty());
    QTEST(P()->IPEditGateway->GetIPText(), "shown");
    // entered backward, the boxes keep what was typed
    P()->IPEditIP->SetIPText(QStringLiteral("10.0.0.9"));
    F->Go(PageId::Password, PAGE_BACK);
    F->Go(PageId::DevIPCfg, PAGE_BACK);
    QCOMPARE(P()->IPEditIP->GetIPText(), QStringLiteral("10.0.0.9"));
}

void TestFrameDevIPCfg::maskSuggestion_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("maskBefore");
    QTest::addColumn<QString>("maskAfter");
    QTest::newRow("class A") << "127.1.1.1" << "" << "255.0.0.0";
    QTest::newRow("class B low") << "128.0.0.1" << "" << "255.255.0.0";
    QTest::newRow("class B high") << "191.2.3.4" << "" << "255.255.0.0";
    QTest::newRow("class C") << "192.168.1.20" << "" << "255.255.255.0";
    QTest::newRow("mask kept") << "10.1.1.1" << "255.255.255.0" << "255.255.255.0";
    QTest::newRow("no address") << "" << "" << "";
}

void TestFrameDevIPCfg::maskSuggestion()
{
    QFETCH(QString, ip);
    QFETCH(QString, maskBefore);
    // The window must be shown and active, otherwise setFocus does not move the focus and the
    // address control never sees it leave.
    F->Form->show();
    QVERIFY(QTest::qWaitForWindowActive(F->Form.get()));
    P()->IPEditIP->SetIPText(ip);
    P()->IPEditMask->SetIPText(maskBefore);
    // Focusing the last address box first makes the next setFocus a real move out of the address
    // control.
    P()->IPEditIP->Boxes[3]->setFocus();
    P()->IPEditMask->Boxes[0]->setFocus(); // the focus moves on into the mask
    QTEST(P()->IPEditMask->GetIPText(), "maskAfter");
}

// Boxes as typed ("|" between boxes). leave: the focus left each control
// before the check (as pressing the button does). Valid rows go forward
// without a request: the device already has what they store.
void TestFrameDevIPCfg::validation_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // address after the check
    const QString C = QStringLiteral("255|255|255|0");
    QTest::newRow("valid") << "192|168|1|20" << C << "192|168|1|1" << true << "" << "192.168.1.20";
    // A final 255 in the typed address becomes 254 before the other checks, so the stored column
    // differs from the typed one. The "all ones" row shows this happens even when the address is
    // then refused.
    QTest::newRow("final 255 becomes 254") << "192|168|1|255" << C << "" << true << "" << "192.168.1.254";
    QTest::newRow("class A final 255") << "10|255|255|255" << "255|0|0|0" << "" << true << "" << "10.255.255.254";
    // Refused rows still rewrite the control text to the dotted form the check read, so "stored"
    // is compared for every row.
    QTest::newRow("loopback") << "127|0|0|1" << "255|0|0|0" << "" << true << IpError << "127.0.0.1";
    QTest::newRow("zero") << "0|0|0|0" << "255|0|0|0" << "" << true << IpError << "0.0.0.0";
    QTest::newRow("multicast") << "224|0|0|1" << C << "" << true << IpError << "224.0.0.1";
    QTest::newRow("all ones") << "255|255|255|255" << C << "" << true << IpError << "255.255.255.254";
    // An empty box inside a control fails only when the focus never left it. With leave set,
    // FrameExit fills the box with 0 and the same typing passes. GetIPText reads the box as 0
    // either way, giving 192.168.0.5.
    QTest::newRow("address box empty") << "192|168||5" << C << "" << false << IpError << "192.168.0.5";
    QTest::newRow("empty box left as 0") << "192|168||5" << C << "" << true << "" << "192.168.0.5";
    QTest::newRow("no address") << "|||" << C << "" << true << IpError << "";
    // A mask must be a run of ones followed by zeros, and it may be neither all zeros nor all
    // ones. An empty mask, or one with an empty box, is refused as well.
    QTest::newRow("mask not contiguous") << "192|168|1|20" << "255|255|0|255" << "" << true << MaskError
                                         << "192.168.1.20";
    QTest::newRow("mask zero") << "192|168|1|20" << "0|0|0|0" << "" << true << MaskError << "192.168.1.20";
    QTest::newRow("mask all ones") << "192|168|1|20" << "255|255|255|255" << "" << true << MaskError
                                   << "192.168.1.20";
    QTest::newRow("mask empty") << "192|168|1|20" << "|||" << "" << true << MaskError << "192.168.1.20";
    QTest::newRow("mask box empty") << "192|168|1|20" << "255|255||0" << "" << false << MaskError
                                    << "192.168.1.20";
    QTest::newRow("network address") << "10|0|0|0" << "255|0|0|0" << "" << true << IpError << "10.0.0.0";
    QTest::newRow("broadcast address") << "192|168|1|127" << "255|255|255|128" << "" << true << IpError
                                       << "192.168.1.127";
    // The expected LocalError means this address equals the fixture's host address, so the page
    // compares the address with the local IP.
    QTest::newRow("the PC's address") << "169|254|1|1" << "255|255|0|0" << "" << true << LocalError
                                      << "169.254.1.1";
    QTest::newRow("gateway foreign") << "192|168|1|20" << C << "10|0|0|1" << true << GatewayError
                                     << "192.168.1.20";
    QTest::newRow("gateway network") << "192|168|1|20" << C << "192|168|1|0" << true << GatewayError
                                     << "192.168.1.20";
    QTest::newRow("gateway broadcast") << "192|168|1|20" << C << "192|168|1|255" << true << GatewayError
                                       << "192.168.1.20";
    QTest::newRow("gateway box empty") << "192|168|1|20" << C << "192|168||1" << false << GatewayError
                                       << "192.168.1.20";
    // A gateway equal to the address itself is accepted.
    QTest::newRow("gateway is the address") << "192|168|1|20" << C << "192|168|1|20" << true << ""
                                            << "192.168.1.20";
}

void TestFrameDevIPCfg::validation()
{
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(bool, leave);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    TFrameDevIPCfg* p = P();
    // Typing sets the box texts directly without focus changes, so without FrameExit the controls
    // keep their empty boxes as typed.
    Type(p->IPEditIP, ip);
    Type(p->IPEditMask, mask);
    Type(p->IPEditGateway, gateway);
    if (leave)
        for (TFrameIPEditRect* c : {p->IPEditIP, p->IPEditMask, p->IPEditGateway})
            c->FrameExit();
    // Taken after typing, so refused rows can show that NewIp was not written.
    const IpConfig before = g_Var.NewIp;
    // What a valid row stores is what the device has: no request.
    g_Var.CurIp.IP_MODE = 0;
    g_Var.CurIp.LAN_IP = Ip(stored);
    // The mask and gateway are read back after any FrameExit fill-in, so they equal what the check
    // itself will store.
    g_Var.CurIp.LAN_NETMASK = p->IPEditMask->GetIPValue();
    g_Var.CurIp.LAN_GATEWAY = p->IPEditGateway->GetIPValue();
    g_Var.CurIp.LAN_DNS1 = g_Var.CurIp.LAN_DNS2 = 0;

    p->BtnNextClick();
    F->Settle();

    QCOMPARE(p->IPEditIP->GetIPText(), stored);
    // Neither kind of row queues an operation. Refused rows stop before any request, and valid
    // rows match CurIp.
    QVERIFY(F->NewOperations().isEmpty());
    if (message.isEmpty()) {
        QVERIFY(F->Dialogs.Records.isEmpty());
        // forward with nothing sent: all six stored fields equalled the device's
        QCOMPARE(F->Form->CurrentPageId(), PageId::SetWlMethod);
    } else {
        QCOMPARE(F->Dialogs.Records.size(), 1);
        QCOMPARE(F->Dialogs.Records[0].Text, message);
        QCOMPARE(F->Dialogs.Records[0].Title, QStringLiteral("KVA"));
        QCOMPARE(F->Form->CurrentPageId(), PageId::DevIPCfg);
        QCOMPARE(g_Var.NewIp.LAN_IP, before.LAN_IP); // nothing stored
    }
}

void TestFrameDevIPCfg::messageFromSettings()
{
    // Overrides the subnet-mask message in the [Message] section. The address is valid and the
    // mask is left empty, so the mask check is the one that fails and its text comes from the
    // settings.
    F->WriteSettings("[Message]\nErSubnetMask=Bad mask\n");
    Type(P()->IPEditIP, QStringLiteral("192|168|1|20"));
    P()->BtnNextClick();
    QCOMPARE(F->Dialogs.Records.size(), 1);
    QCOMPARE(F->Dialogs.Records[0].Text, QStringLiteral("Bad mask"));
}

QTEST_MAIN(TestFrameDevIPCfg)
#include "tst_FrameDevIPCfg.moc"

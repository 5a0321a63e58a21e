// After the login, end to end against kva-devsim in the private network:
// keep access-point mode and let the device obtain its address; give it a
// fixed address typed into the address controls; switch it to AP Client.
// Each time the device's own answer to the read-back shows the change.
#include "E2eKit.h"
#include "TFrameDevIPCfg.h"
#include "TFrameIPEditRect.h"
#include "TFrameSetupMethod.h"
#include "TFrameWlModeSel.h"
#include "TextUtil.h"

#include <QRadioButton>

namespace {
const QString Mac = QStringLiteral("02:4B:56:41:10:01");

// An access point with a fixed address, as some users leave it.
QStringList Device()
{
    return {"--name", "KVA-410BRX", "--mac", Mac, "--mode", "ap", "--ip-mode", "static", "--lan-ip",
            "192.168.10.254", "--netmask", "255.255.255.0", "--gateway", "192.168.10.1"};
}
}

class TestE2eModeIp : public TE2eTest {
    Q_OBJECT
private slots:
    void keepAccessPointAutomaticAddress();
    void fixedAddress();
    void switchToClient();
    void switchToClient_data();

private:
    // Logged in, past the mode page in access-point mode, on the setup method page.
    [[nodiscard]] bool ToSetupMethod();
    // The wizard asked to go on from the current page (its next page may not exist yet).
    bool AskedForward() const { return Kit.Commands.contains(WIZ_NEXT); }
};

bool TestE2eModeIp::ToSetupMethod()
{
    E2E_VERIFY(Kit.LogInTo(Mac));
    E2E_VERIFY(Kit.WaitForModePage());
    E2E_VERIFY(Kit.Find<QRadioButton>("RBtnAPMode")->isChecked());
    E2E_VERIFY(Kit.Click("BtnNext"));
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSetupMethod1")));
    E2E_COMPARE(Kit.Find<QLabel>("LblIP")->text(), QStringLiteral("192.168.10.254"));
    E2E_VERIFY(Kit.Find<QRadioButton>("RBtnSetIPDHCP")->isChecked());
    E2E_COMPARE(Kit.Find<TTrifaceBtn>("BtnNext")->text(), QStringLiteral("Configure"));
    Kit.Commands.clear();
    return true;
}

void TestE2eModeIp::keepAccessPointAutomaticAddress()
{
    QVERIFY(Kit.StartDevices(Device()));
    Kit.RunWizard([this] {
        QVERIFY(ToSetupMethod());
        QVERIFY(Kit.Click("BtnNext")); // returns when the progress dialog has closed
        QTRY_VERIFY(AskedForward());
        QCOMPARE(TE2eKit::LastRequestTlvs(*Kit.DeviceA, QStringLiteral("kind=set-ip")).value("30"),
                 QStringLiteral("01"));
        QCOMPARE(g_Var.CurIp.IP_MODE, 1); // as the device reported it afterwards
        QVERIFY(Kit.Dialogs->Records.isEmpty());
    });
    QCOMPARE(TE2eKit::Requests(*Kit.DeviceA, QStringLiteral("kind=set-ip")).size(), 1);
}

void TestE2eModeIp::fixedAddress()
{
    QVERIFY(Kit.StartDevices(Device()));
    Kit.RunWizard([this] {
        QVERIFY(ToSetupMethod());
        QVERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnSetIP")));
        QCOMPARE(Kit.Find<TTrifaceBtn>("BtnNext")->text(), QStringLiteral("Next"));
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameDevIPCfg1")));
        auto* page = static_cast<TFrameDevIPCfg*>(Kit.Page());
        QCOMPARE(page->IPEditIP->GetIPText(), QStringLiteral("192.168.10.254"));
        for (const auto& [control, keys] : {std::pair{page->IPEditIP, QStringLiteral("192.168.1.20")},
                                            std::pair{page->IPEditGateway, QStringLiteral("192.168.1.1")}}) {
            QVERIFY(Kit.TypeAddress(control, keys));
            QCOMPARE(control->GetIPText(), keys);
        }
        QCOMPARE(page->IPEditMask->GetIPText(), QStringLiteral("255.255.255.0"));
        Kit.Commands.clear();
        QVERIFY(Kit.Click("BtnNext"));
        QTRY_VERIFY(AskedForward());
        QVERIFY(Kit.Dialogs->Records.isEmpty());
        // the device's answer to the read-back
        QCOMPARE(g_Var.CurIp.IP_MODE, 0);
        QCOMPARE(IpToText(g_Var.CurIp.LAN_IP), QStringLiteral("192.168.1.20"));
        QCOMPARE(IpToText(g_Var.CurIp.LAN_NETMASK), QStringLiteral("255.255.255.0"));
        QCOMPARE(IpToText(g_Var.CurIp.LAN_GATEWAY), QStringLiteral("192.168.1.1"));
    });
    QCOMPARE(TE2eKit::Requests(*Kit.DeviceA, QStringLiteral("kind=set-ip")).size(), 1);
}

// A garbled copy before the answer to the mode request changes nothing.
void TestE2eModeIp::switchToClient_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("plain") << QStringList();
    QTest::newRow("garbled, cut item") << QStringList{"--malformed", "get-mode=cut-tlv"};
    QTest::newRow("garbled, short") << QStringList{"--malformed", "get-mode=short"};
}

void TestE2eModeIp::switchToClient()
{
    QFETCH(QStringList, extra);
    QVERIFY(Kit.StartDevices(Device() + extra));
    Kit.RunWizard([this] {
        QVERIFY(Kit.LogInTo(Mac));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameWlModeSel1")));
        QTRY_VERIFY(!TE2eKit::Requests(*Kit.DeviceA, QStringLiteral("kind=get-mode")).isEmpty());
        QVERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnWirelessBridge")));
        Kit.Commands.clear();
        QVERIFY(Kit.Click("BtnNext"));
        QTRY_VERIFY(AskedForward());
        QVERIFY(Kit.Dialogs->Records.isEmpty());
        QCOMPARE(g_Var.DeviceMode, int32_t(DEVICE_WBRIDGE)); // as the device reported it afterwards
        // The site survey page follows once it is part of the wizard.
        if (Kit.Main()->Page(PageId::SiteSurvey))
            QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSiteSurvey1")));
        else
            QCOMPARE(Kit.PageName(), QStringLiteral("FrameWlModeSel1"));
    });
    QCOMPARE(TE2eKit::Requests(*Kit.DeviceA, QStringLiteral("kind=set-mode")).size(), 1);
}

QTEST_MAIN(TestE2eModeIp)
#include "tst_E2eModeIp.moc"

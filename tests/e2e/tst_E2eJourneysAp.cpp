// Whole journeys through the real windows, from the launcher to the success
// page and Finish, against kva-devsim in the private test network: what the
// device holds afterwards (its state file) is checked, not only what it was
// sent. Started anywhere but inside tests/netns/kva-netns, it skips.
#include "E2eProfile.h"
#include "TFormUDP.h"
#include "TFrameIPEditRect.h"
#include "TFrameDevIPCfg.h"
#include "TFrameSiteSurvey.h"
#include "TFrameWPSMethod.h"

#include <QRadioButton>

namespace {
const QString Mac = QStringLiteral("02:4B:56:41:10:01");
// Every kind of request that changes the device or starts WPS.
const QStringList ChangeKinds{"set-mode", "set-ip", "set-wl", "station-set", "wps-pbc", "wps-pin"};

QStringList StaticDevice()
{
    return {"--ip-mode", "static", "--lan-ip", "192.168.10.254", "--netmask", "255.255.255.0", "--gateway",
            "192.168.10.1"};
}

// What a journey does on the wireless pages.
struct Wireless {
    QString Method; // "psk", "wep64", "pbc", "pin"
    QString Ssid;   // manual: the network's name
    QString Key;    // the passphrase, the WEP key or the typed PIN
};
}
Q_DECLARE_METATYPE(Wireless)

class TestE2eJourneysAp : public TE2eTest {
    Q_OBJECT
private slots:
    void accessPoint_data();
    void accessPoint();
    void testModeWithoutDevice_data();
    void testModeWithoutDevice();
    void backAndForwardAgain();

private:
    TE2eProfile Steps{Kit};
    TFrameWlProfile* Profile() const { return Steps.Profile(); }
    QString SubPageName() const { return Steps.SubPageName(); }
    // Logged in, on the mode page once its read of the mode has been answered.
    [[nodiscard]] bool ToModePage();
    // On the setup method page: the dynamic address ("Configure") or a fixed
    // one typed on the address page; on to the wireless method page.
    [[nodiscard]] bool ChooseAddress(const QString& address);
    [[nodiscard]] bool TypeAddress(TFrameDevIPCfg* page, const QString& ip, const QString& gateway);
    // From the wireless method page to the success page.
    [[nodiscard]] bool SetUpWireless(const Wireless& wireless);
    [[nodiscard]] bool ManualProfile(const Wireless& wireless);
    [[nodiscard]] bool RunWps(const Wireless& wireless);
    int Count(const QString& kind) const { return int(Kit.Requests(*Kit.DeviceA, "kind=" + kind).size()); }
};

bool TestE2eJourneysAp::ToModePage()
{
    E2E_VERIFY(Kit.LogInTo(Mac));
    E2E_VERIFY(Kit.WaitForModePage());
    E2E_VERIFY(Kit.WaitForEngineIdle());
    return true;
}

bool TestE2eJourneysAp::ChooseAddress(const QString& address)
{
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSetupMethod1")));
    if (address == QLatin1String("dynamic")) {
        E2E_VERIFY(Kit.Find<QRadioButton>("RBtnSetIPDHCP")->isChecked());
        E2E_VERIFY(Kit.Click("BtnNext")); // returns when the change has been made
    } else {
        E2E_VERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnSetIP")));
        E2E_VERIFY(Kit.Click("BtnNext"));
        E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameDevIPCfg1")));
        E2E_VERIFY(TypeAddress(static_cast<TFrameDevIPCfg*>(Kit.Page()), QStringLiteral("192.168.1.20"),
                               QStringLiteral("192.168.1.1")));
        E2E_VERIFY(Kit.Click("BtnNext"));
    }
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSetWlMethod1")));
    E2E_VERIFY(Kit.Dialogs->Records.isEmpty());
    return true;
}

bool TestE2eJourneysAp::TypeAddress(TFrameDevIPCfg* page, const QString& ip, const QString& gateway)
{
    for (const auto& [control, keys] : {std::pair{page->IPEditIP, ip}, std::pair{page->IPEditGateway, gateway}}) {
        E2E_VERIFY(Kit.TypeAddress(control, keys));
        E2E_COMPARE(control->GetIPText(), keys);
    }
    return true;
}

bool TestE2eJourneysAp::SetUpWireless(const Wireless& wireless)
{
    const bool wps = wireless.Method == QLatin1String("pbc") || wireless.Method == QLatin1String("pin");
    E2E_VERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>(wps ? "RBtnWPS" : "RBtnManual")));
    E2E_VERIFY(Kit.Click("BtnNext"));
    if (wps)
        E2E_VERIFY(RunWps(wireless));
    else
        E2E_VERIFY(ManualProfile(wireless));
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSuccess1")));
    E2E_VERIFY2(Kit.Dialogs->Records.isEmpty(), qPrintable(Kit.Dialogs->Records.value(0).Text));
    return true;
}

bool TestE2eJourneysAp::ManualProfile(const Wireless& wireless)
{
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameWlProfile1")));
    const bool wep = wireless.Method == QLatin1String("wep64");
    // the device's own name is proposed; WEP: a 64-bit key, shared key authentication
    E2E_VERIFY(Steps.WalkToConfirm({.ExpectedSsid = "KVA-410BRX", .Ssid = wireless.Ssid, .Security = wep ? 1 : 2,
                                    .KeyLength = 0, .Auth = wep ? 1 : 0, .Key = wireless.Key}));
    E2E_COMPARE(Steps.Confirm()->LblSSID->text(), wireless.Ssid);
    E2E_VERIFY(Steps.Send(QStringLiteral("Configure"))); // returns when the dialog has closed
    return true;
}

bool TestE2eJourneysAp::RunWps(const Wireless& wireless)
{
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameWPSMethod1")));
    auto* page = static_cast<TFrameWPSMethod*>(Kit.Page());
    E2E_VERIFY(page->RBtnPBC->isChecked());
    if (wireless.Method == QLatin1String("pin")) {
        E2E_VERIFY(TE2eKit::ClickOption(page->RBtnPIN));
        Kit.Type(page->EdtPIN, wireless.Key);
    }
    E2E_VERIFY(page->BtnNext->isEnabled());
    Kit.Click(page->BtnNext); // Connect; returns when the run has ended
    return true;
}

void TestE2eJourneysAp::accessPoint_data()
{
    QTest::addColumn<QStringList>("device");
    QTest::addColumn<QString>("address");
    QTest::addColumn<Wireless>("wireless");
    QTest::addColumn<QStringList>("state");   // lines the device's configuration holds afterwards
    QTest::addColumn<QStringList>("changes"); // the one change request of each kind, in order
    QTest::newRow("dynamic address, WPA-PSK")
        << StaticDevice() << "dynamic" << Wireless{"psk", "Journey One", "correct horse battery"}
        << QStringList{"mode = ap", "ip-mode = auto", "ssid = Journey One", "security = wpa",
                       "wpa-psk = correct horse battery"}
        << QStringList{"set-ip", "set-wl"};
    QTest::newRow("static address, WEP 64 text key")
        << QStringList() << "static" << Wireless{"wep64", "Journey Two", "ab#1Z"}
        << QStringList{"mode = ap", "ip-mode = static", "lan-ip = 192.168.1.20", "netmask = 255.255.255.0",
                       "gateway = 192.168.1.1", "ssid = Journey Two", "security = wep", "wep-key = ab#1Z",
                       "wep-key-length = 0", "auth-mode = 1"}
        << QStringList{"set-ip", "set-wl"};
    // WPS leaves the access point's own settings as they were.
    QTest::newRow("WPS push button")
        << (QStringList{"--ssid", "Kept", "--wps-delay", "50"}) << "dynamic" << Wireless{"pbc", {}, {}}
        << QStringList{"mode = ap", "ip-mode = auto", "ssid = Kept", "security = none"} << QStringList{"wps-pbc"};
    QTest::newRow("WPS PIN typed by the user")
        << (QStringList{"--ssid", "Kept", "--wps-delay", "50"}) << "dynamic" << Wireless{"pin", {}, "12345670"}
        << QStringList{"mode = ap", "ip-mode = auto", "ssid = Kept", "security = none"} << QStringList{"wps-pin"};
}

void TestE2eJourneysAp::accessPoint()
{
    QFETCH(QStringList, device);
    QFETCH(QString, address);
    QFETCH(Wireless, wireless);
    QFETCH(QStringList, state);
    QFETCH(QStringList, changes);
    QVERIFY(Kit.StartDevices(QStringList{"--mac", Mac, "--mode", "ap"} + device));
    Kit.RunWizard([&] {
        QVERIFY(ToModePage());
        QVERIFY(Kit.Find<QRadioButton>("RBtnAPMode")->isChecked());
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(ChooseAddress(address));
        QVERIFY(SetUpWireless(wireless));
        QVERIFY(Kit.ExitFromSuccessPage());
    });
    QVERIFY(!Kit.Main()->isVisible());
    QStringList sent;
    for (const QString& line : Kit.DeviceA->LogLines()) {
        const QString kind = line.section(QStringLiteral(" kind="), 1).section(QLatin1Char(' '), 0, 0);
        if (ChangeKinds.contains(kind))
            sent << kind;
    }
    QCOMPARE(sent, changes);
    const QMap<QString, QString> held = TE2eKit::DeviceState(*Kit.DeviceA);
    for (const QString& line : state)
        QCOMPARE(line.section(QStringLiteral(" = "), 0, 0) + " = " + held.value(line.section(QStringLiteral(" = "), 0, 0)),
                 line);
}

void TestE2eJourneysAp::testModeWithoutDevice_data()
{
    QTest::addColumn<bool>("client");
    QTest::newRow("access point, dynamic address, WPA-PSK") << false;
    QTest::newRow("client, survey, WPA-PSK") << true;
}

// Test mode ([Setting] NonWorking=1) and no device at all: every page lets
// the user on after its message, up to the success page.
void TestE2eJourneysAp::testModeWithoutDevice()
{
    QFETCH(bool, client);
    g_Var.NonWorking = true; // what the settings file's key sets
    Kit.RunWizard([&] {
        QVERIFY(Kit.GoToDeviceList());
        QVERIFY(Kit.DevList()->BtnCfg->isEnabled());
        Kit.Click(Kit.DevList()->BtnCfg);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FramePassword1")));
        Kit.Login(QStringLiteral("qemtu"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameWlModeSel1")));
        if (client)
            QVERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnWirelessBridge")));
        QVERIFY(Kit.Click("BtnNext"));
        if (client) {
            QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSiteSurvey1")));
            auto* survey = static_cast<TFrameSiteSurvey*>(Kit.Page());
            // nothing heard, yet Next opens once the scan has ended
            QTRY_VERIFY_WITH_TIMEOUT(survey->BtnNext->isEnabled(), E2e::LongWaitMs);
            QCOMPARE(survey->SurveyList->topLevelItemCount(), 0);
            Kit.Click(survey->BtnNext);
            QVERIFY(Kit.WaitForPage(QStringLiteral("FrameWlProfile1")));
        } else {
            QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSetupMethod1")));
            QVERIFY(Kit.Click("BtnNext"));
            QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSetWlMethod1")));
            QVERIFY(Kit.Click("BtnNext")); // manual
        }
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameWlProfile1")));
        // whatever the pages in between are, Next with a passphrase passes them
        for (int step = 0; step < 8 && SubPageName() != QLatin1String("FrameWlProfConfirm1"); ++step) {
            if (SubPageName() == QLatin1String("FrameWlProfSSID1") && Profile()->FrameWlProfSSID1->EdtSSID->text().isEmpty())
                Kit.Type(Profile()->FrameWlProfSSID1->EdtSSID, QStringLiteral("Test Net"));
            if (SubPageName() == QLatin1String("FrameWlProfSecurity1"))
                QVERIFY(TE2eProfile::Choose(Profile()->FrameWlProfSecurity1->CmbSecurity, 2));
            if (SubPageName() == QLatin1String("FrameWlProfPSK1"))
                Kit.Type(Profile()->FrameWlProfPSK1->EdtPassphrase, QStringLiteral("test mode key"));
            const QString before = SubPageName();
            Kit.Click(Profile()->CurrentSubPage->findChild<QWidget*>(QStringLiteral("BtnNext")));
            QTRY_VERIFY(SubPageName() != before);
        }
        QCOMPARE(SubPageName(), QStringLiteral("FrameWlProfConfirm1"));
        Kit.Click(Profile()->FrameWlProfConfirm1->BtnNext);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSuccess1")));
        // each page that could not reach the device said so
        QVERIFY(!Kit.Dialogs->Records.isEmpty());
        QVERIFY(Kit.ExitFromSuccessPage());
    });
    QVERIFY(!Kit.Main()->isVisible());
}

// Back from every page to the one before and forward again.
void TestE2eJourneysAp::backAndForwardAgain()
{
    QVERIFY(Kit.StartDevices({"--mac", Mac, "--mode", "ap", "--ssid", "Before"}));
    const auto back = [&](const char* from, const char* to) {
        E2E_COMPARE(Kit.PageName(), QString::fromLatin1(from));
        E2E_VERIFY(Kit.Click("BtnBack"));
        E2E_VERIFY(Kit.WaitForPage(QString::fromLatin1(to)));
        return true;
    };
    Kit.RunWizard([&] {
        QVERIFY(ToModePage());
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSetupMethod1")));
        // setup method -> mode page -> setup method: the mode is read once more, nothing set
        QVERIFY(back("FrameSetupMethod1", "FrameWlModeSel1"));
        QVERIFY(Kit.Find<QRadioButton>("RBtnAPMode")->isChecked());
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSetupMethod1")));
        QVERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnSetIP")));
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameDevIPCfg1")));
        // address page -> setup method keeps the static choice
        QVERIFY(back("FrameDevIPCfg1", "FrameSetupMethod1"));
        QVERIFY(Kit.Find<QRadioButton>("RBtnSetIP")->isChecked());
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameDevIPCfg1")));
        QVERIFY(TypeAddress(static_cast<TFrameDevIPCfg*>(Kit.Page()), QStringLiteral("192.168.1.30"),
                            QStringLiteral("192.168.1.1")));
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSetWlMethod1")));
        QCOMPARE(Count(QStringLiteral("set-ip")), 1);
        // wireless method -> address page shows the address now set
        QVERIFY(back("FrameSetWlMethod1", "FrameDevIPCfg1"));
        QCOMPARE(static_cast<TFrameDevIPCfg*>(Kit.Page())->IPEditIP->GetIPText(), QStringLiteral("192.168.1.30"));
        QVERIFY(Kit.Click("BtnNext")); // the device holds it already: not sent again
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSetWlMethod1")));
        QCOMPARE(Count(QStringLiteral("set-ip")), 1);
        // the WPS page -> the wireless method page, which starts again at manual
        QVERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnWPS")));
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameWPSMethod1")));
        QVERIFY(back("FrameWPSMethod1", "FrameSetWlMethod1"));
        QVERIFY(Kit.Find<QRadioButton>("RBtnManual")->isChecked());
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameWlProfile1")));
        TFrameWlProfile* p = Profile();
        QCOMPARE(p->FrameWlProfSSID1->EdtSSID->text(), QStringLiteral("Before"));
        Kit.Type(p->FrameWlProfSSID1->EdtSSID, QStringLiteral("After"));
        // profile -> wireless method -> profile
        QVERIFY(back("FrameWlProfile1", "FrameSetWlMethod1"));
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameWlProfile1")));
        QCOMPARE(SubPageName(), QStringLiteral("FrameWlProfSSID1"));
        // refilled going forward: the name typed but never taken is gone
        QCOMPARE(p->FrameWlProfSSID1->EdtSSID->text(), QStringLiteral("Before"));
        Kit.Type(p->FrameWlProfSSID1->EdtSSID, QStringLiteral("After"));
        // each sub-page back to the one before and on again, keeping its choice
        const QStringList subPages{"FrameWlProfSSID1", "FrameWlProfWlMode1", "FrameWlProfSecurity1", "FrameWlProfPSK1",
                                   "FrameWlProfConfirm1"};
        for (qsizetype n = 1; n < subPages.size(); ++n) {
            if (subPages[n - 1] == QLatin1String("FrameWlProfSecurity1"))
                QVERIFY(TE2eProfile::Choose(p->FrameWlProfSecurity1->CmbSecurity, 2));
            if (subPages[n - 1] == QLatin1String("FrameWlProfPSK1"))
                Kit.Type(p->FrameWlProfPSK1->EdtPassphrase, QStringLiteral("back and forth"));
            Kit.Click(p->CurrentSubPage->findChild<QWidget*>(QStringLiteral("BtnNext")));
            QTRY_COMPARE(SubPageName(), subPages[n]);
            Kit.Click(p->CurrentSubPage->findChild<QWidget*>(QStringLiteral("BtnBack")));
            QTRY_COMPARE(SubPageName(), subPages[n - 1]);
            // going back keeps what the user left
            QCOMPARE(p->FrameWlProfSSID1->EdtSSID->text(), QStringLiteral("After"));
            if (n - 1 >= 2)
                QCOMPARE(p->FrameWlProfSecurity1->CmbSecurity->currentData().toInt(), 2);
            if (n - 1 == 3)
                QCOMPARE(p->FrameWlProfPSK1->EdtPassphrase->text(), QStringLiteral("back and forth"));
            Kit.Click(p->CurrentSubPage->findChild<QWidget*>(QStringLiteral("BtnNext")));
            QTRY_COMPARE(SubPageName(), subPages[n]);
            // entered forward again, the security list starts at "None" in access-point mode
            if (n == 2)
                QCOMPARE(p->FrameWlProfSecurity1->CmbSecurity->currentData().toInt(), 0);
        }
        QCOMPARE(p->FrameWlProfConfirm1->LblSSID->text(), QStringLiteral("After"));
        QCOMPARE(Count(QStringLiteral("set-wl")), 0);
        Kit.Click(p->FrameWlProfConfirm1->BtnNext);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSuccess1")));
        // success -> mode page (read again), then the way forward once more
        QVERIFY(back("FrameSuccess1", "FrameWlModeSel1"));
        QVERIFY(Kit.Find<QRadioButton>("RBtnAPMode")->isChecked());
        QVERIFY(Kit.Dialogs->Records.isEmpty());
    });
    QCOMPARE(Count(QStringLiteral("set-wl")), 1);
    QCOMPARE(Count(QStringLiteral("set-ip")), 1);
    QCOMPARE(Count(QStringLiteral("set-mode")), 0);
    QCOMPARE(Count(QStringLiteral("login")), 1);
    const QMap<QString, QString> held = TE2eKit::DeviceState(*Kit.DeviceA);
    QCOMPARE(held.value(QStringLiteral("ssid")), QStringLiteral("After"));
    QCOMPARE(held.value(QStringLiteral("wpa-psk")), QStringLiteral("back and forth"));
    QCOMPARE(held.value(QStringLiteral("lan-ip")), QStringLiteral("192.168.1.30"));
}

QTEST_MAIN(TestE2eJourneysAp)
#include "tst_E2eJourneysAp.moc"

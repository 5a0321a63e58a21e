// Client journeys end to end, through the real windows from the launcher to
// the success page and Finish, against kva-devsim in the private test
// network: the device starts as an access point, the user switches it to AP
// Client, the site survey lists what it hears, and one of the three ways on
// joins a network: Connect with a key, WPS (push button or the device's own
// PIN), or Manual through the address pages. Each journey checks what the
// device was sent and what it holds afterwards. Started anywhere but inside
// tests/netns/kva-netns, it skips.
#include "E2eProfile.h"
#include "TFrameDevIPCfg.h"
#include "TFrameIPEditRect.h"
#include "TFrameSiteSurvey.h"
#include "TFrameWPSMethod.h"
#include "TFrameWlModeSel.h"
#include "TFormUDP.h"
#include "TextUtil.h"

#include <QRadioButton>

namespace {
const QString Mac = QStringLiteral("02:4B:56:41:10:01");
const QString ClientPin = QStringLiteral("90123452"); // the client side's own PIN
const QString WpsPin = QStringLiteral("12345670");    // the access-point side's

// An access point with an automatic address; the access points it hears.
QStringList Device()
{
    return {"--mac", Mac, "--mode", "ap", "--client-pin", ClientPin, "--wps-pin", WpsPin,
            "--wps-delay", "50", "--wps-progress", "10,11", "--wps-result", "configured",
            "--ap", "Cafe,02:10:18:A0:00:01,35,11,0,0,0",
            "--ap", "Home WPA2,02:10:18:A0:00:02,72,6,3,3,1",
            "--ap", "Neighbour,02:10:18:A0:00:03,93,1,4,4,1"};
}

QString Hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); }

// A station setting item list as kva-devsim logs it: SSID, WL_STATION 1,
// wireless mode 9, then the security items.
QString StationItems(const QString& ssid, const QString& security)
{
    return QStringLiteral("50:%1:%2 59:01:01 54:01:09 ")
               .arg(ssid.toUtf8().size(), 2, 16, QLatin1Char('0'))
               .arg(Hex(ssid))
               .toUpper()
           + security;
}
}

class TestE2eJourneysClient : public TE2eTest {
    Q_OBJECT
private slots:
    void connectWithKey();
    void wps_data();
    void wps();
    void manualWithFixedAddress();

private:
    TE2eProfile Steps{Kit};
    TFrameSiteSurvey* Survey() const { return Kit.Find<TFrameSiteSurvey>("FrameSiteSurvey1", Kit.Main()); }
    // Launcher, login, the mode switched to AP Client, the survey ended.
    [[nodiscard]] bool ToSurvey();
    // A click on the access point's row.
    [[nodiscard]] bool SelectAccessPoint(const QString& ssid)
    {
        return TE2eKit::SelectRow(Survey()->SurveyList, ssid, TSurveyListView::ColSsid);
    }
    // The success page with no message on the way, Exit, confirmed.
    [[nodiscard]] bool Finish();
};

bool TestE2eJourneysClient::ToSurvey()
{
    E2E_VERIFY(Kit.LogInTo(Mac));
    E2E_VERIFY(Kit.WaitForModePage());
    auto* mode = static_cast<TFrameWlModeSel*>(Kit.Page());
    // the user sees the device's mode before choosing the other one
    E2E_VERIFY(Kit.WaitForEngineIdle());
    E2E_VERIFY(mode->RBtnAPMode->isChecked());
    E2E_VERIFY(TE2eKit::ClickOption(mode->RBtnWirelessBridge));
    Kit.Click(mode->BtnNext); // returns when the mode has changed
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSiteSurvey1")));
    E2E_COMPARE(g_Var.DeviceMode, int32_t(DEVICE_WBRIDGE));
    E2E_TRY_VERIFY_WITH_TIMEOUT(Survey()->PlSearch->isHidden() && Survey()->BtnRefresh->isEnabled(), E2e::LongWaitMs);
    E2E_COMPARE(Survey()->SurveyList->topLevelItemCount(), 3);
    E2E_VERIFY(Kit.Dialogs->Records.isEmpty());
    return true;
}

bool TestE2eJourneysClient::Finish()
{
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSuccess1")));
    E2E_VERIFY(Kit.Dialogs->Records.isEmpty());
    return Kit.ExitFromSuccessPage();
}

// Connect on the WPA2-PSK access point: the key pages follow what it uses.
void TestE2eJourneysClient::connectWithKey()
{
    QVERIFY(Kit.StartDevices(Device()));
    Kit.RunWizard([&] {
        QVERIFY(ToSurvey());
        QVERIFY(SelectAccessPoint(QStringLiteral("Home WPA2")));
        Kit.Click(Survey()->BtnNext);
        QVERIFY(Steps.WalkToConfirm({.ExpectedSsid = "Home WPA2", .ExpectedSecurity = 2, .Security = 2,
                                     .ExpectedWpaMode = 1, .Key = "correct horse battery"}));
        TFrameWlProfConfirm* confirm = Steps.Confirm();
        QVERIFY(confirm->LbNetworkInfo->isHidden());
        QCOMPARE(confirm->LbWirelessInfo->y(), confirm->LbNetworkInfo->y());
        QCOMPARE(confirm->LblInfo1->text(), QStringLiteral("WPA2 Only"));
        QCOMPARE(confirm->LblInfo2->text(), QStringLiteral("AES"));
        QVERIFY(Steps.Send(QStringLiteral("Connect")));
        QVERIFY(Finish());
    });
    const QStringList sent = TE2eKit::Requests(*Kit.DeviceA, QStringLiteral("kind=station-set"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].section(QStringLiteral(" answer=reply "), 1),
             StationItems("Home WPA2", "60:01:02 68:01:01 69:01:01 6A:15:" + Hex("correct horse battery")));
    const QMap<QString, QString> state = TE2eKit::DeviceState(*Kit.DeviceA);
    QCOMPARE(state.value("mode"), QStringLiteral("bridge"));
    QCOMPARE(state.value("station-ssid"), QStringLiteral("Home WPA2"));
    QCOMPARE(state.value("station-security"), QStringLiteral("wpa"));
    QCOMPARE(state.value("station-wpa-mode"), QStringLiteral("1"));
    QCOMPARE(state.value("station-wpa-cipher"), QStringLiteral("1"));
    QCOMPARE(state.value("station-wpa-psk"), QStringLiteral("correct horse battery"));
    QCOMPARE(state.value("ssid"), QStringLiteral("KVA-410BRX")); // the access-point side untouched
}

void TestE2eJourneysClient::wps_data()
{
    QTest::addColumn<bool>("pin");
    QTest::addColumn<QString>("start");  // the request's kind in kva-devsim's log
    QTest::addColumn<QString>("items");  // and its items
    QTest::addColumn<QString>("joined"); // the network the client side joined
    // Push button joins the strongest access point offering WPS.
    QTest::newRow("push button") << false << "kind=wps-pbc" << "6B:00" << "Neighbour";
    // PIN: the device's own PIN is shown; the device is told the network.
    QTest::newRow("device PIN") << true << "kind=wps-pin" << "6C:09:" + Hex("Home WPA2") << "Home WPA2";
}

void TestE2eJourneysClient::wps()
{
    QFETCH(bool, pin);
    QFETCH(QString, start);
    QFETCH(QString, items);
    QFETCH(QString, joined);
    QVERIFY(Kit.StartDevices(Device()));
    Kit.RunWizard([&] {
        QVERIFY(ToSurvey());
        QVERIFY(SelectAccessPoint(QStringLiteral("Home WPA2")));
        QVERIFY(Survey()->BtnWPS->isEnabled());
        Kit.Click(Survey()->BtnWPS);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameWPSMethod1")));
        auto* page = static_cast<TFrameWPSMethod*>(Kit.Page());
        QVERIFY(page->RBtnPBC->isChecked());
        // the client side's PIN, read from the device, in place of the PIN box
        QTRY_COMPARE(page->LbDevPINCode->text(), ClientPin);
        QVERIFY(page->LbDevPINCode->isVisible());
        QVERIFY(!page->EdtPIN->isVisible());
        QCOMPARE(page->LbDevPIN->text(), QStringLiteral("Device PIN:"));
        QCOMPARE(page->LbDevPINCode->pos(), page->EdtPIN->pos());
        if (pin) {
            QVERIFY(TE2eKit::ClickOption(page->RBtnPIN));
            QVERIFY(page->BtnNext->isEnabled());
        }
        Kit.Click(page->BtnNext); // returns when the run has ended
        QVERIFY(Finish());
    });
    const QStringList starts = TE2eKit::Requests(*Kit.DeviceA, start);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts[0].section(QStringLiteral(" answer=reply "), 1), items);
    QCOMPARE(TE2eKit::Requests(*Kit.DeviceA, QStringLiteral("kind=station-get-config")).size(), 1);
    const QMap<QString, QString> state = TE2eKit::DeviceState(*Kit.DeviceA);
    QCOMPARE(state.value("mode"), QStringLiteral("bridge"));
    QCOMPARE(state.value("station-ssid"), joined);
}

// Manual: a fixed address on the address pages, then the profile pages with
// the network section on the confirmation page.
void TestE2eJourneysClient::manualWithFixedAddress()
{
    QVERIFY(Kit.StartDevices(Device()));
    Kit.RunWizard([&] {
        QVERIFY(ToSurvey());
        Kit.Click(Survey()->BtnManual);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSetupMethod1")));
        QCOMPARE(g_Var.SetupMethod, TSetupMethod::ManualWithAddress);
        QVERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnSetIP")));
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameDevIPCfg1")));
        auto* ip = static_cast<TFrameDevIPCfg*>(Kit.Page());
        QCOMPARE(ip->IPEditIP->GetIPText(), QStringLiteral("192.168.1.254"));
        QVERIFY(Kit.TypeAddress(ip->IPEditIP, QStringLiteral("20"), 3));
        QCOMPARE(ip->IPEditIP->GetIPText(), QStringLiteral("192.168.1.20"));
        QVERIFY(Kit.Click("BtnNext")); // "Configure": returns when the address is set and read back
        QVERIFY(Kit.Dialogs->Records.isEmpty());

        // nothing chosen in the survey: no name proposed, no security
        QVERIFY(Steps.WalkToConfirm({.Ssid = "Attic & Co", .Security = 1, .Key = "abcde"}));
        TFrameWlProfConfirm* confirm = Steps.Confirm();
        QVERIFY(confirm->LbNetworkInfo->isVisible());
        const QList<std::pair<QLabel*, QString>> rows{
            {confirm->LbIP, "IP Address:"},         {confirm->LblIP, "192.168.1.20"},
            {confirm->LbMask, "Subnet:"},           {confirm->LblMask, "255.255.255.0"},
            {confirm->LbGateway, "Gateway:"},       {confirm->LblGateway, "192.168.1.1"},
            {confirm->LbWirelessInfo, "Wireless Profile"}, {confirm->LblSSID, "Attic & Co"},
            {confirm->LblSecurity, "WEP"},          {confirm->LblInfo1, "64 bit"},
            {confirm->LblInfo2, "Open"},            {confirm->LblInfo3, "abcde"}};
        for (const auto& [label, text] : rows) {
            QCOMPARE(label->text(), text);
            QVERIFY2(label->isVisible(), qPrintable(label->objectName()));
        }
        QCOMPARE(confirm->LbWirelessInfo->y(), confirm->LbNetworkInfo->y() + 73);
        QVERIFY(Steps.Send(QStringLiteral("Connect")));
        QVERIFY(Finish());
    });
    const QStringList address = TE2eKit::Requests(*Kit.DeviceA, QStringLiteral("kind=set-ip"));
    QCOMPARE(address.size(), 1);
    QCOMPARE(address[0].section(QStringLiteral(" answer=reply "), 1),
             QStringLiteral("30:01:00 31:04:C0A80114 32:04:FFFFFF00 33:04:C0A80101"));
    const QStringList sent = TE2eKit::Requests(*Kit.DeviceA, QStringLiteral("kind=station-set"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].section(QStringLiteral(" answer=reply "), 1),
             StationItems("Attic & Co", "60:01:01 61:01:00 63:05:" + Hex("abcde") + " 67:01:00"));
    const QMap<QString, QString> state = TE2eKit::DeviceState(*Kit.DeviceA);
    QCOMPARE(state.value("mode"), QStringLiteral("bridge"));
    QCOMPARE(state.value("ip-mode"), QStringLiteral("static"));
    QCOMPARE(state.value("lan-ip"), QStringLiteral("192.168.1.20"));
    QCOMPARE(state.value("netmask"), QStringLiteral("255.255.255.0"));
    QCOMPARE(state.value("gateway"), QStringLiteral("192.168.1.1"));
    QCOMPARE(state.value("station-ssid"), QStringLiteral("Attic & Co"));
    QCOMPARE(state.value("station-security"), QStringLiteral("wep"));
    QCOMPARE(state.value("station-auth-mode"), QStringLiteral("0"));
    QCOMPARE(state.value("station-wep-key"), QStringLiteral("abcde"));
}

QTEST_MAIN(TestE2eJourneysClient)
#include "tst_E2eJourneysClient.moc"

// The wireless method page and the profile container: its sub-page sequence
// forward and back, the preselections by device mode and chosen access point,
// and the SSID box.
#include "Dialogs.h"
#include "TextUtil.h"
#include "WlProfileKit.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

// Drives the wireless setup wizard through a TWlProfileFixture and checks two things: the method
// page, and the profile container's sub-pages, meaning which one each Next and Back shows, what
// each one proposes from the device mode and the access point chosen in the survey, and what each
// one writes into g_Var.NewWl. Every test gets a fresh fixture from init and sets the g_Var fields
// the pages read before it calls CreateWlWizard. It then enters the container with EnterProfile.
// Results are read from the widgets, from g_Var and, for refusals, from a TDialogRecorder. Most
// cases are data-driven, one QTest row per variant.
class TestFrameWlProfile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void methodPage_data();
    void methodPage();
    void sequence_data();
    void sequence();
    void backFromSsidLeaves();
    void securityPreselection_data();
    void securityPreselection();
    void ssidProposal_data();
    void ssidProposal();
    void emptySsidRefused();
    void ssidByteLimit_data();
    void ssidByteLimit();
    void enterOnEverySubPage_data();
    void enterOnEverySubPage();
    void channelSentAsAutomatic_data();
    void channelSentAsAutomatic();
    void securityNoneResetsKeys_data();
    void securityNoneResetsKeys();

private:
    // Owns the wizard form and its pages. It is created in init and destroyed in cleanup, so no
    // test sees pages or settings left by another.
    std::unique_ptr<TWlProfileFixture> F;
};

void TestFrameWlProfile::init()
{
    F = std::make_unique<TWlProfileFixture>();
    // These two strings are the message texts the method page picks by device mode. methodPage
    // expects "ap text" for DEVICE_AP and "client text" for DEVICE_WBRIDGE.
    F->WriteSettings("[String]\nSetWlMethod_AP_MODE_MSG=ap text\nSetWlMethod_BRIDGE_MODE_MSG=client text\n");
}

void TestFrameWlProfile::cleanup() { F.reset(); }

void TestFrameWlProfile::methodPage_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<bool>("chooseWps");
    QTest::addColumn<QString>("message");
    // The value g_Var.SetupMethod holds after Next: 1 when Manual stays chosen and 0 when WPS is
    // chosen.
    QTest::addColumn<int>("setupMethod");
    QTest::newRow("ap manual") << int(DEVICE_AP) << false << "ap text" << 1;
    QTest::newRow("ap wps") << int(DEVICE_AP) << true << "ap text" << 0;
    QTest::newRow("client wps") << int(DEVICE_WBRIDGE) << true << "client text" << 0;
}

void TestFrameWlProfile::methodPage()
{
    QFETCH(int, deviceMode);
    QFETCH(bool, chooseWps);
    g_Var.DeviceMode = deviceMode;
    // No row expects this value, so the check after Next proves the page wrote SetupMethod itself
    // rather than leaving it.
    g_Var.SetupMethod = TSetupMethod(7);
    F->CreateWlWizard();
    auto* page = F->Page<TFrameSetWlMethod>(PageId::SetWlMethod);
    page->RBtnWPS->setChecked(true); // an earlier pass's choice
    F->Form->ShowPage(page, PAGE_FORWARD, 0);
    // Entering forward resets the choice to Manual, even though WPS was ticked just before.
    QVERIFY(page->RBtnManual->isChecked());
    QTEST(page->LbSetWlMsg->text(), "message");
    if (chooseWps)
        page->RBtnWPS->setChecked(true);
    F->Click(page->BtnNext);
    QTEST(int(g_Var.SetupMethod), "setupMethod");
    // Entered again going back: the choice stays.
    F->Form->ShowPage(page, PAGE_BACK, 0);
    QCOMPARE(page->RBtnWPS->isChecked(), chooseWps);
}

void TestFrameWlProfile::sequence_data()
{
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("key");
    // Security 0 has no key sub-page, so its forward list has three names and the others have
    // four. Each back list is one Back per name and ends on the SSID sub-page.
    QTest::addColumn<QStringList>("forward"); // sub-pages shown after each Next
    QTest::addColumn<QStringList>("back");    // after each Back from the confirmation
    QTest::newRow("none") << 0 << QString()
                          << QStringList{"FrameWlProfWlMode1", "FrameWlProfSecurity1", "FrameWlProfConfirm1"}
                          << QStringList{"FrameWlProfSecurity1", "FrameWlProfWlMode1", "FrameWlProfSSID1"};
    QTest::newRow("wep") << 1 << "abcde"
                         << QStringList{"FrameWlProfWlMode1", "FrameWlProfSecurity1", "FrameWlProfWEP1",
                                        "FrameWlProfConfirm1"}
                         << QStringList{"FrameWlProfWEP1", "FrameWlProfSecurity1", "FrameWlProfWlMode1",
                                        "FrameWlProfSSID1"};
    QTest::newRow("wpa-psk") << 2 << "correct horse battery"
                             << QStringList{"FrameWlProfWlMode1", "FrameWlProfSecurity1", "FrameWlProfPSK1",
                                            "FrameWlProfConfirm1"}
                             << QStringList{"FrameWlProfPSK1", "FrameWlProfSecurity1", "FrameWlProfWlMode1",
                                            "FrameWlProfSSID1"};
}

void TestFrameWlProfile::sequence()
{
    QFETCH(int, security);
    QFETCH(QString, key);
    QFETCH(QStringList, forward);
    QFETCH(QStringList, back);
    F->CreateWlWizard();
    F->EnterProfile();
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfSSID1"));
    // Next from the SSID sub-page needs a non-empty name; emptySsidRefused covers the refusal.
    TFrameWlProfile* p = F->Profile();
    QStringList shown;
    p->FrameWlProfSSID1->EdtSSID->setText(QStringLiteral("Home"));
    F->Next();
    shown << F->CurrentName();
    F->Next();
    shown << F->CurrentName();
    SelectComboByCode(p->FrameWlProfSecurity1->CmbSecurity, security);
    F->Next();
    shown << F->CurrentName();
    // The key goes in on its own sub-page before that page's Next. For security 0 no key page
    // exists, so the extra Next is skipped.
    if (security == 1)
        p->FrameWlProfWEP1->EdtKey1->setText(key);
    if (security == 2)
        p->FrameWlProfPSK1->EdtPassphrase->setText(key);
    if (security != 0) {
        F->Next();
        shown << F->CurrentName();
    }
    QCOMPARE(shown, forward);
    // The security code chosen on the combo is already stored by the time the confirmation shows.
    QCOMPARE(g_Var.NewWl.WL_SECURITY_MODE, security);
    // Only the current sub-page is visible.
    for (TFrameBase* sub : p->findChildren<TFrameBase*>())
        QCOMPARE(sub->isVisibleTo(p), sub == F->Current());
    QStringList retraced;
    for (int i = 0; i < back.size(); ++i) {
        F->Back();
        retraced << F->CurrentName();
    }
    QCOMPARE(retraced, back);
    // Retracing to the SSID sub-page still leaves the wizard on the container. Only a further
    // Back, as in backFromSsidLeaves, leaves it.
    QCOMPARE(F->Form->CurrentPageId(), PageId::WlProfile);
}

void TestFrameWlProfile::backFromSsidLeaves()
{
    F->CreateWlWizard();
    F->EnterProfile();
    // The arguments are the SSID, the wireless mode code and security code 0, which reach the
    // confirmation without a key page.
    F->ToConfirm(QStringLiteral("Home"), 9, 0);
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfConfirm1"));
    // Leaving and entering forward again starts at the SSID sub-page...
    F->Form->ShowPage(F->Form->Page(PageId::SetWlMethod), PAGE_BACK, 0);
    F->Form->ShowPage(F->Form->Page(PageId::WlProfile), PAGE_FORWARD, 0);
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfSSID1"));
    // ...whose Back leaves the container whatever it was entered from.
    F->Back();
    QCOMPARE(F->Form->CurrentPageId(), PageId::SetWlMethod);
}

void TestFrameWlProfile::securityPreselection_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<int>("encryption");
    QTest::addColumn<int>("authentication");
    QTest::addColumn<int>("security");
    // For DEVICE_AP the survey's encryption and authentication are ignored and security starts at
    // 0. For a client, encryption 0 gives 0 and 1 gives 1. Encryption 3 gives 2 with
    // authentication 2 to 4 and 0 with 5 to 7, one row per authentication value.
    QTest::newRow("ap ignores the survey") << int(DEVICE_AP) << 2 << 3 << 0;
    QTest::newRow("open network") << int(DEVICE_WBRIDGE) << 0 << 0 << 0;
    QTest::newRow("wep network") << int(DEVICE_WBRIDGE) << 1 << 1 << 1;
    for (int auth = 2; auth <= 4; ++auth)
        QTest::addRow("pre-shared key, authentication %d", auth) << int(DEVICE_WBRIDGE) << 3 << auth << 2;
    for (int auth = 5; auth <= 7; ++auth)
        QTest::addRow("enterprise, authentication %d", auth) << int(DEVICE_WBRIDGE) << 3 << auth << 0;
}

void TestFrameWlProfile::securityPreselection()
{
    QFETCH(int, deviceMode);
    QFETCH(int, encryption);
    QFETCH(int, authentication);
    g_Var.DeviceMode = deviceMode;
    g_Var.SelectedAp.Encryption = uint8_t(encryption);
    g_Var.SelectedAp.Authentication = uint8_t(authentication);
    CopyText(g_Var.SelectedAp.Ssid, "Survey AP");
    F->CreateWlWizard();
    F->EnterProfile();
    // The two Nexts pass the SSID and wireless mode sub-pages, so the security combo shows its
    // preselection untouched by the test.
    F->Next();
    F->Next();
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfSecurity1"));
    QTEST(F->Profile()->FrameWlProfSecurity1->CmbSecurity->currentData().toInt(), "security");
}

void TestFrameWlProfile::ssidProposal_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("proposed");
    // An access point takes the SSID from the settings' [Setting] section when present, else the
    // device's current WL_SSID. A client takes the survey's SSID even when the settings have one.
    QTest::newRow("ap, settings name") << int(DEVICE_AP) << QByteArray("[Setting]\nSSID=From Settings\n")
                                       << "From Settings";
    QTest::newRow("ap, device name") << int(DEVICE_AP) << QByteArray() << "Device Now";
    QTest::newRow("client, survey choice") << int(DEVICE_WBRIDGE) << QByteArray("[Setting]\nSSID=From Settings\n")
                                           << "Survey AP";
}

void TestFrameWlProfile::ssidProposal()
{
    QFETCH(int, deviceMode);
    QFETCH(QByteArray, settings);
    F->WriteSettings(settings);
    g_Var.DeviceMode = deviceMode;
    // The device's current name and the survey's name differ, so each row shows which source the
    // proposal came from.
    CopyText(g_Var.NewWl.WL_SSID, "Device Now");
    CopyText(g_Var.SelectedAp.Ssid, "Survey AP");
    F->CreateWlWizard();
    F->EnterProfile();
    QTEST(F->Profile()->FrameWlProfSSID1->EdtSSID->text(), "proposed");
}

void TestFrameWlProfile::emptySsidRefused()
{
    F->CreateWlWizard();
    F->EnterProfile();
    // Made after the container is entered, so it counts only dialogs raised by the Next below.
    TDialogRecorder dialogs;
    CopyText(g_Var.NewWl.WL_SSID, "Before");
    F->Profile()->FrameWlProfSSID1->EdtSSID->clear();
    F->Next();
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Text, QStringLiteral("No SSID"));
    QCOMPARE(dialogs.Records[0].Icon, MsgIcon::Information);
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfSSID1"));
    // A refused Next leaves the stored SSID as it was before.
    QCOMPARE(FieldQText(g_Var.NewWl.WL_SSID), QStringLiteral("Before"));
    // Spaces are a name.
    F->Profile()->FrameWlProfSSID1->EdtSSID->setText(QStringLiteral("  "));
    F->Next();
    QCOMPARE(FieldQText(g_Var.NewWl.WL_SSID), QStringLiteral("  "));
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfWlMode1"));
}

void TestFrameWlProfile::ssidByteLimit_data()
{
    const QString e = QStringLiteral("\u00e9");         // 2 bytes
    const QString g = QString::fromUtf8("\xF0\x9F\x98\x80"); // 4 bytes, two UTF-16 units
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // The edit keeps at most 32 UTF-8 bytes and cuts only whole characters. For example, "a" plus
    // 16 two-byte characters is 33 bytes, so one two-byte character goes and 31 bytes remain.
    // "abc" plus 8 four-byte characters is 35 bytes, so a whole four-byte character goes and 31
    // bytes remain, rather than splitting it.
    QTest::newRow("32 ascii") << QString(32, 'a') << QString(32, 'a');
    QTest::newRow("33 ascii") << QString(33, 'a') << QString(32, 'a');
    QTest::newRow("16 two-byte") << e.repeated(16) << e.repeated(16);
    QTest::newRow("17 two-byte") << e.repeated(17) << e.repeated(16);
    QTest::newRow("odd byte left") << "a" + e.repeated(16) << "a" + e.repeated(15);
    QTest::newRow("8 four-byte") << g.repeated(8) << g.repeated(8);
    QTest::newRow("four-byte not split") << "abc" + g.repeated(8) << "abc" + g.repeated(7);
}

void TestFrameWlProfile::ssidByteLimit()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    F->CreateWlWizard();
    F->EnterProfile();
    QLineEdit* edit = F->Profile()->FrameWlProfSSID1->EdtSSID;
    edit->clear();
    edit->insert(typed); // as typed or pasted
    QCOMPARE(edit->text(), kept);
    F->Next();
    // What Next stores equals the shortened text, and the check below holds it to 32 bytes.
    QCOMPARE(FieldQText(g_Var.NewWl.WL_SSID), kept);
    QVERIFY(kept.toUtf8().size() <= 32);
}

void TestFrameWlProfile::enterOnEverySubPage_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::newRow("access point") << int(DEVICE_AP);
    QTest::newRow("client") << int(DEVICE_WBRIDGE);
}

// Enter on each sub-page does what its own Next does: what the user chose
// there is what goes into the settings.
void TestFrameWlProfile::enterOnEverySubPage()
{
    QFETCH(int, deviceMode);
    g_Var.DeviceMode = deviceMode;
    F->CreateWlWizard();
    // The form must be shown and active for key clicks sent to QApplication::focusWidget() to land
    // on a page control.
    F->Form->show();
    F->Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F->Form.get()));
    F->EnterProfile();
    TFrameWlProfile* p = F->Profile();
    // Each press first checks that a visible widget has the focus. Settle then lets the sub-page
    // switch finish before the next check.
    const auto enter = [&] {
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        F->Settle();
    };
    p->FrameWlProfSSID1->EdtSSID->setText(QStringLiteral("Typed"));
    enter();
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfWlMode1"));
    SelectComboByCode(p->FrameWlProfWlMode1->CmbMode, 6);
    enter();
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfSecurity1"));
    SelectComboByCode(p->FrameWlProfSecurity1->CmbSecurity, 2);
    enter();
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfPSK1"));
    SelectComboByCode(p->FrameWlProfPSK1->CmbWPAMode, 0);
    // The handler is run by hand after the programmatic selection of mode 0. The stored cipher
    // checked below is 0.
    p->FrameWlProfPSK1->CmbWPAModeSelect();
    p->FrameWlProfPSK1->EdtPassphrase->setText(QStringLiteral("by keyboard"));
    enter();
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfConfirm1"));
    // nothing to type there: the page takes the keys, Enter is its Connect, not Save
    QCOMPARE(QApplication::focusWidget(), p->FrameWlProfConfirm1);
    QCOMPARE(FieldQText(g_Var.NewWl.WL_SSID), QStringLiteral("Typed"));
    QCOMPARE(g_Var.NewWl.WL_MODE, 6);
    QCOMPARE(g_Var.NewWl.WL_SECURITY_MODE, 2);
    QCOMPARE(g_Var.NewWl.WL_WPA_MODE, 0);
    QCOMPARE(g_Var.NewWl.WL_WPA_CIPHER, 0);
    QCOMPARE(FieldQText(g_Var.NewWl.WL_WPA_PSK), QStringLiteral("by keyboard"));
}

void TestFrameWlProfile::channelSentAsAutomatic_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<int>("channel"); // as the device reported it
    QTest::addColumn<int>("extension");
    // The rows vary channel and extension for both device modes. The expectation is the same every
    // time: both are 0 after the SSID sub-page's Next.
    QTest::newRow("ap, channel 11, extension above") << int(DEVICE_AP) << 11 << 1;
    QTest::newRow("ap, channel 1") << int(DEVICE_AP) << 1 << 0;
    QTest::newRow("ap, channel 165, extension below") << int(DEVICE_AP) << 165 << 2;
    QTest::newRow("client, channel 6") << int(DEVICE_WBRIDGE) << 6 << 2;
}

// Whatever channel the device uses now, the SSID sub-page stores automatic.
void TestFrameWlProfile::channelSentAsAutomatic()
{
    QFETCH(int, deviceMode);
    QFETCH(int, channel);
    QFETCH(int, extension);
    g_Var.DeviceMode = deviceMode;
    g_Var.NewWl.WL_STD_CH = uint8_t(channel);
    g_Var.NewWl.WL_EXT_CH = uint8_t(extension);
    CopyText(g_Var.SelectedAp.Ssid, "Survey AP");
    // The survey access point reports the same channel, so neither the device's nor the survey's
    // channel survives the Next.
    g_Var.SelectedAp.Channel = channel;
    F->CreateWlWizard();
    F->EnterProfile();
    F->Next();
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfWlMode1"));
    QCOMPARE(int(g_Var.NewWl.WL_STD_CH), 0);
    QCOMPARE(int(g_Var.NewWl.WL_EXT_CH), 0);
}

void TestFrameWlProfile::securityNoneResetsKeys_data()
{
    QTest::addColumn<int>("security");
    QTest::addColumn<bool>("reset");
    // Security 0 resets the key fields on the security page's Next. WEP and WPA-PSK leave them as
    // the device had them, for their own key pages to set.
    QTest::newRow("none: every key field reset") << 0 << true;
    QTest::newRow("wep: left to its key page") << 1 << false;
    QTest::newRow("wpa-psk: left to its key page") << 2 << false;
}

void TestFrameWlProfile::securityNoneResetsKeys()
{
    QFETCH(int, security);
    QFETCH(bool, reset);
    // A reference, so the checks below see what the pages wrote into g_Var.
    WlConfig& wl = g_Var.NewWl; // what the device uses now
    wl.WL_AUTH_MODE = 1;
    wl.WL_WEPKEY_LEN = 1;
    wl.WL_WEPKEY_INDEX = 3;
    // The non-default values and fill bytes make any reset visible: each field must either keep
    // them or hold the reset value.
    std::fill(std::begin(wl.WL_WEPKEY), std::end(wl.WL_WEPKEY), 'w');
    wl.WL_WPA_MODE = 0;
    wl.WL_WPA_CIPHER = 1;
    std::fill(std::begin(wl.WL_WPA_PSK), std::end(wl.WL_WPA_PSK), 'p');
    F->CreateWlWizard();
    F->EnterProfile();
    F->Next();
    F->Next();
    SelectComboByCode(F->Profile()->FrameWlProfSecurity1->CmbSecurity, security);
    F->Next();
    QCOMPARE(wl.WL_SECURITY_MODE, security);
    // The parameter binds only to 128-char arrays, and the lambda checks every byte, including
    // those past any string terminator.
    const auto all = [](const char (&field)[128], char c) {
        return std::all_of(std::begin(field), std::end(field), [c](char b) { return b == c; });
    };
    // Compared as one list so a failure shows all five fields. After a reset they are auth mode 0,
    // WEP key length 0, WEP key index 1, WPA mode 2 and WPA cipher 2.
    QCOMPARE(QList<int>({wl.WL_AUTH_MODE, wl.WL_WEPKEY_LEN, wl.WL_WEPKEY_INDEX, wl.WL_WPA_MODE, wl.WL_WPA_CIPHER}),
             reset ? QList<int>({0, 0, 1, 2, 2}) : QList<int>({1, 1, 3, 0, 1}));
    QVERIFY(all(wl.WL_WEPKEY, reset ? '\0' : 'w'));
    QVERIFY(all(wl.WL_WPA_PSK, reset ? '\0' : 'p'));
}

QTEST_MAIN(TestFrameWlProfile)
#include "tst_FrameWlProfile.moc"

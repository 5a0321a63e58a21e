// The login page in the wizard window, against the engine on an in-process
// network: the box and the hint, the login sequence under the progress
// dialog with each way it can end, and test mode.
#include "DevicePageKit.h"
#include "Dialogs.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
// Address the scripted device is added under; OnLoginPage also copies it into
// g_Var.Device.DeviceMac so that the engine's requests go to that device.
const MacAddress DevMac{0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
// Expected failure text when the settings file supplies none; failureMessageFromSettings shows
// that the [Message] ER_LOGIN key replaces it.
const QString LoginError = QStringLiteral("Unable to login the deivce.");

// How the scripted device answers. With Silent, both the login and the configuration request go
// unanswered. With SilentAfterLogin, only the configuration request does. With Accepts, it answers
// both.
enum class Device { Accepts, Silent, SilentAfterLogin };
}

class TestFramePassword : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void boxAndHintOnEntry();
    void passwordLimitedToSixteen();
    void login_data();
    void login();
    void wrongThenRightPassword();
    void repliesWithoutDialogIgnored();
    void failureMessageFromSettings();
    void factoryPasswordWarning_data();
    void factoryPasswordWarning();

private:
    // Recreated by init for every test function and destroyed by cleanup, so no wizard, engine or
    // settings state carries from one test to the next.
    std::unique_ptr<TDevicePageFixture> F;
    // Points into the fixture and is set only by OnLoginPage; tests that never call it must not
    // touch it.
    TScriptedDevice* Dev = nullptr;
    // The page belongs to the fixture's wizard, so this is only usable after CreateDeviceWizard.
    TFramePassword* P() const { return F->Password(); }
    // The wizard on the login page with the device chosen.
    void OnLoginPage();
};

void TestFramePassword::init()
{
    F = std::make_unique<TDevicePageFixture>();
}

void TestFramePassword::cleanup()
{
    // Cleared before the fixture goes so that the pointer never outlives the device it names.
    Dev = nullptr;
    F.reset();
}

void TestFramePassword::OnLoginPage()
{
    F->CreateDeviceWizard();
    Dev = &F->AddDevice(DevMac, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
    // Without this discovery the engine would have no open sockets, and the login would have
    // nothing to send on.
    F->Engine->SendDiscover(0, true); // sockets open, as after a search
    // Lets the discovery replies arrive before the page is entered.
    F->Settle();
    // Drops the discovery traffic, so Operations later lists only what the login page itself asked
    // for.
    Dev->Requests.clear();
    // The page logs in to the device named by this address, so it must be set before the page is
    // entered.
    std::copy(DevMac.begin(), DevMac.end(), g_Var.Device.DeviceMac);
    F->Go(PageId::Password);
}

void TestFramePassword::layout()
{
    F->CreateDeviceWizard();
    TFramePassword* p = P();
    QCOMPARE(p->GBoxPassword->geometry(), QRect(24, 16, 553, 257));
    QVERIFY(p->GBoxPassword->title().isEmpty());
    QCOMPARE(p->LbPassword->text(), QStringLiteral("Password:"));
    QCOMPARE(p->LbPassword->geometry().topLeft(), QPoint(32, 88));
    QCOMPARE(p->LbPassword->width(), 121);
    QVERIFY(p->LbPassword->alignment() & Qt::AlignRight);
    QCOMPARE(p->EdtPassword->geometry().topLeft(), QPoint(160, 85));
    QCOMPARE(p->EdtPassword->width(), 313);
    QCOMPARE(p->EdtPassword->echoMode(), QLineEdit::Password);
    // Geometry and texts are checked before showing; the masking below needs the style sheets,
    // which apply only once the form is shown.
    F->Form->show(); // the page's style sheets take effect
    QVERIFY(QTest::qWaitForWindowExposed(F->Form.get()));
    p->EdtPassword->setText(QStringLiteral("qemtu"));
    // Five typed characters give five asterisks, so each character is masked one for one.
    QCOMPARE(p->EdtPassword->displayText(), QStringLiteral("*****"));
    QCOMPARE(p->LbInfo1->geometry(), QRect(160, 132, 273, 57));
    QVERIFY(p->LbInfo1->wordWrap());
    QVERIFY(p->LbInfo1->font().bold());
    QCOMPARE(p->LbInfo1->palette().color(QPalette::WindowText), QColor(79, 79, 79));
    QCOMPARE(p->LbInfo1->text(), QStringLiteral("NOTE: For security purposed we recommend changing the default "
                                                "password after setup is complete."));
    QCOMPARE(p->BtnLogin->geometry(), QRect(492, 288, 85, 21));
    QCOMPARE(p->BtnLogin->text(), QStringLiteral("Login"));
    QCOMPARE(p->BtnBack->geometry(), QRect(389, 288, 85, 21));
    QCOMPARE(p->BtnExit->geometry(), QRect(24, 288, 85, 21));
}

// Forward refills the box from the password last tried, back keeps what the
// box holds; the hint names the factory password whatever was used or set.
void TestFramePassword::boxAndHintOnEntry()
{
    // 'admin' here and 'tried' below both differ from the expected 'qemtu', so either one leaking
    // into the hint would fail the comparison.
    F->WriteSettings("[TFramePassword]\nLbDefPswd=( default password : admin )\n");
    F->CreateDeviceWizard();
    // Entering forward copies this value into the box, as the first comparison shows.
    g_Var.Password = QStringLiteral("tried");
    F->Go(PageId::Password);
    QCOMPARE(P()->EdtPassword->text(), QStringLiteral("tried"));
    QCOMPARE(P()->LbDefPswd->text(), QStringLiteral("( default password : qemtu )"));

    P()->EdtPassword->setText(QStringLiteral("typed"));
    // Leaving and returning with PAGE_BACK must not overwrite what was typed.
    F->Go(PageId::DevList, PAGE_BACK);
    F->Go(PageId::Password, PAGE_BACK);
    QCOMPARE(P()->EdtPassword->text(), QStringLiteral("typed"));
    F->Go(PageId::DevList, PAGE_BACK);
    // A forward entry replaces 'typed' with g_Var.Password again, because no Login click stored
    // the typed text.
    F->Go(PageId::Password, PAGE_FORWARD);
    QCOMPARE(P()->EdtPassword->text(), QStringLiteral("tried"));
    QCOMPARE(P()->LbDefPswd->text(), QStringLiteral("( default password : qemtu )"));
}

void TestFramePassword::passwordLimitedToSixteen()
{
    F->CreateDeviceWizard();
    // Emptied first so a refilled password does not use up part of the limit.
    P()->EdtPassword->clear();
    // Twenty characters typed; only the first sixteen, a to p, stay.
    QTest::keyClicks(P()->EdtPassword, QStringLiteral("abcdefghijklmnopqrst"));
    QCOMPARE(P()->EdtPassword->text(), QStringLiteral("abcdefghijklmnop"));
}

void TestFramePassword::login_data()
{
    // Each row gives the text typed, the device's behaviour and whether test mode
    // (g_Var.NonWorking) is on. It also gives whether the wizard moves on to WlModeSel and the
    // requests the device sees, in order.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Device>("device");
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QList<uint8_t>>("operations");
    const QList<uint8_t> loginOnly{OP_LOGIN};
    const QList<uint8_t> both{OP_LOGIN, OP_GET_CONFIG};
    QTest::newRow("accepted, configuration read") << "qemtu" << Device::Accepts << false << true << both;
    QTest::newRow("wrong password") << "qemtx" << Device::Accepts << false << false << loginOnly;
    QTest::newRow("empty password") << "" << Device::Accepts << false << false << loginOnly;
    QTest::newRow("no answer to the login") << "qemtu" << Device::Silent << false << false << loginOnly;
    QTest::newRow("no configuration") << "qemtu" << Device::SilentAfterLogin << false << false << both;
    // In test mode a wrong password still brings the error message, but the wizard then goes on,
    // without reading the configuration.
    QTest::newRow("test mode: message, then on") << "qemtx" << Device::Accepts << true << true << loginOnly;
}

void TestFramePassword::login()
{
    QFETCH(QString, typed);
    QFETCH(Device, device);
    QFETCH(bool, testMode);
    QFETCH(bool, forward);
    QFETCH(QList<uint8_t>, operations);
    // Set before the page is entered, so the page sees test mode from the start.
    g_Var.NonWorking = testMode;
    OnLoginPage();
    if (device == Device::Silent)
        Dev->SetAnswer(RequestKind::Login, TAnswer::Silent);
    if (device != Device::Accepts)
        Dev->SetAnswer(RequestKind::GetConfig, TAnswer::Silent);
    // Values only a successful configuration read can bring into g_Var.CurIp and g_Var.CurWl; the
    // last two checks look for them.
    Dev->Ip.IP_MODE = 0;
    Dev->Ip.LAN_IP = 0xC0A801FE;
    CopyText(Dev->Wl.WL_SSID, "Living room");

    TDialogRecorder dialogs;
    bool dialogOpenAtMessage = true;
    // Records whether the progress dialog still existed when a message appeared; on failure it
    // must already be closed.
    dialogs.OnShow = [&](const DialogRecord&) { dialogOpenAtMessage = P()->Progress != nullptr; };
    P()->EdtPassword->setText(typed);
    P()->BtnLogin->click();
    // The typed password is stored as the one tried whether or not the login succeeds.
    QCOMPARE(g_Var.Password, typed);
    // Progress is already gone when click returns, so the whole login sequence under the progress
    // dialog runs inside the click; Settle only drains what is left.
    QVERIFY(!P()->Progress);
    F->Settle();

    QCOMPARE(Dev->Operations(), operations);
    QCOMPARE(F->Form->CurrentPageId(), forward ? PageId::WlModeSel : PageId::Password);
    // Both requests running is not enough: in the 'no configuration' row they both run, but the
    // second gets no answer.
    const bool succeeded = operations == QList<uint8_t>{OP_LOGIN, OP_GET_CONFIG} && device == Device::Accepts;
    // a login with the factory password is told that anyone may change the device
    const bool factory = succeeded && typed == QLatin1String("qemtu");
    // Dialog counts: 0 after a success with the password 'qemtu1'-style own password, 1 (the
    // factory warning) after a success with 'qemtu', and 1 (the error) after any failure,
    // including the test-mode row.
    QCOMPARE(dialogs.Records.size(), succeeded && !factory ? 0 : 1);
    if (factory)
        QVERIFY(dialogs.Records[0].Text.startsWith(QStringLiteral("This device still has its factory password.")));
    if (!succeeded) {
        QCOMPARE(dialogs.Records[0].Text, LoginError);
        QCOMPARE(dialogs.Records[0].Title, g_Var.MsgTitle);
        QCOMPARE(dialogs.Records[0].Icon, MsgIcon::Information);
        QCOMPARE(dialogs.Records[0].Buttons, MsgButtons::Ok);
        QVERIFY(!dialogOpenAtMessage);
    }
    // On failure the current settings keep their defaults, 0 and 'wireless', rather than the
    // device's values.
    QCOMPARE(g_Var.CurIp.LAN_IP, succeeded ? 0xC0A801FEu : 0u);
    QCOMPARE(FieldQText(g_Var.CurWl.WL_SSID), succeeded ? QStringLiteral("Living room") : QStringLiteral("wireless"));
}

// A failed attempt leaves the typed password; a second Login runs the whole
// sequence again with a new dialog.
void TestFramePassword::wrongThenRightPassword()
{
    OnLoginPage();
    TDialogRecorder dialogs;
    P()->EdtPassword->setText(QStringLiteral("guess"));
    P()->BtnLogin->click();
    F->Settle();
    // The one dialog is the login error; the box and g_Var.Password keep 'guess' for the retry.
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(P()->EdtPassword->text(), QStringLiteral("guess"));
    QCOMPARE(g_Var.Password, QStringLiteral("guess"));
    QCOMPARE(F->Form->CurrentPageId(), PageId::Password);

    P()->EdtPassword->setText(QStringLiteral("qemtu"));
    P()->BtnLogin->click();
    F->Settle();
    QCOMPARE(dialogs.Records.size(), 2); // and the factory password's warning
    QCOMPARE(F->Form->CurrentPageId(), PageId::WlModeSel);
    // Each Login sent its own request; AuthMatches tells whether the device found the password
    // right, first not, then yes.
    QCOMPARE(Dev->Logins().size(), 2);
    QVERIFY(!Dev->Logins()[0].AuthMatches);
    QVERIFY(Dev->Logins()[1].AuthMatches);
    QVERIFY(F->Engine->IsLoggedIn());
}

void TestFramePassword::repliesWithoutDialogIgnored()
{
    OnLoginPage();
    // Replies that arrive while no login is under way; the page must neither send anything nor
    // change page.
    SendMessage(F->Form.get(), UM_UDP_REPLY, WAIT_LOGIN, 1);
    SendMessage(F->Form.get(), UM_UDP_REPLY, WAIT_GET_CONFIG, 1);
    F->Settle();
    QVERIFY(Dev->Requests.isEmpty());
    QCOMPARE(F->Form->CurrentPageId(), PageId::Password);
}

void TestFramePassword::failureMessageFromSettings()
{
    F->WriteSettings("[Message]\nER_LOGIN=Wrong password.\n");
    OnLoginPage();
    Dev->SetAnswer(RequestKind::Login, TAnswer::Silent);
    TDialogRecorder dialogs;
    // No Settle is needed: the silent login has already ended and the message has shown by the
    // time click returns.
    P()->BtnLogin->click();
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Text, QStringLiteral("Wrong password."));
}

void TestFramePassword::factoryPasswordWarning_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("settings");
    // Each row gives g_Var.Password, the settings file text and the warning text expected.
    QTest::addColumn<QString>("shown"); // empty: no warning
    const QString builtIn = QStringLiteral(
        "This device still has its factory password. Until you change it, anyone on your network can change the "
        "device's settings. Please change the device password after setup is complete.");
    QTest::newRow("factory password") << "qemtu" << QByteArray() << builtIn;
    QTest::newRow("text from the settings") << "qemtu" << QByteArray("[Message]\nMSG_FactoryPassword=Change it.\n")
                                            << "Change it.";
    // The comparison is exact: a different case, extra characters or an empty password bring no
    // warning.
    QTest::newRow("own password") << "s3cret-pass" << QByteArray() << "";
    QTest::newRow("letters in other case") << "QEMTU" << QByteArray() << "";
    QTest::newRow("factory password and more") << "qemtu1" << QByteArray() << "";
    QTest::newRow("empty password") << "" << QByteArray() << "";
}

void TestFramePassword::factoryPasswordWarning()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, settings);
    QFETCH(QString, shown);
    F->WriteSettings(settings);
    // The warning reads the password from g_Var, so no wizard or page is needed.
    g_Var.Password = password;
    TDialogRecorder dialogs;
    // The return value tells whether a warning was shown.
    QCOMPARE(TFramePassword::WarnFactoryPassword(), !shown.isEmpty());
    QCOMPARE(dialogs.Records.size(), shown.isEmpty() ? 0 : 1);
    if (shown.isEmpty())
        return;
    QCOMPARE(dialogs.Records[0].Text, shown);
    QCOMPARE(dialogs.Records[0].Title, g_Var.MsgTitle);
    QCOMPARE(dialogs.Records[0].Icon, MsgIcon::Information);
    QCOMPARE(dialogs.Records[0].Buttons, MsgButtons::Ok);
}

QTEST_MAIN(TestFramePassword)
#include "tst_FramePassword.moc"

// The debug log of the mode, setup method, IP and confirmation pages as a
// support engineer reads it: for each way a page's Next can go, the page's
// decision, the requests and the steps of the change, the read-back's
// verdict and the message the user saw, in this order.
#include "ModeIpPageKit.h"
#include "WlProfileKit.h"
#include "TFrameIPEditRect.h"
#include "TTrifaceBtn.h"

#include <QRadioButton>
#include <QtTest>

// Captures the debug log while a page's Next runs against a scripted device. It checks that the
// wanted lines appear in the given order, with other lines allowed between them. nextClick covers
// the mode, setup method and IP pages on a TOnePageFixture, one data row per outcome: nothing to
// send, accepted, refused, unanswered once or twice, not logged in, unanswered read-back and
// invalid input. It also checks, from the log and the current page, whether the wizard moved on.
// confirm does the same for the wireless profile's confirmation page, after discovering and
// logging in to the scripted device. PageId and TAnswer are declared metatypes so they can be data
// columns.
Q_DECLARE_METATYPE(PageId)
Q_DECLARE_METATYPE(TAnswer)

namespace {
// The first wanted line that does not follow the one before it in the
// log; empty when all are there in this order.
QString MissingLine(const QStringList& lines, const QStringList& wanted)
{
    // The index just past the previous match. Searching only from it enforces order, and each log
    // line can match one wanted line at most. For example, with log {A, X, B}, wanted {A, B}
    // returns empty, while wanted {B, A} finds B at 2 and then no A from 3, so it returns "A". An
    // empty wanted list returns empty.
    qsizetype at = 0;
    for (const QString& line : wanted) {
        at = lines.indexOf(line, at);
        if (at < 0)
            return line;
        ++at;
    }
    return QString();
}
}

class TestPageLog : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void nextClick_data();
    void nextClick();
    void confirm_data();
    void confirm();

private:
    // Used only by nextClick, while W is used only by confirm. Each test creates just its own, and
    // cleanup resets both.
    std::unique_ptr<TOnePageFixture<TFrameWlModeSel>> F;
    std::unique_ptr<TWlProfileFixture> W;
};

void TestPageLog::cleanup()
{
    F.reset();
    W.reset();
}

void TestPageLog::nextClick_data()
{
    QTest::addColumn<PageId>("page");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("deviceAutomatic"); // the device's address mode before
    QTest::addColumn<QString>("typedIp");      // the IP page's address; the mode page: "bridge" to switch
    QTest::addColumn<TAnswer>("setAnswer");
    QTest::addColumn<int>("setCount");
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<QStringList>("lines"); // in this order, others between them
    QTest::addColumn<bool>("forward");

    // The setCount for a refusal on every setting request.
    const int always = TScriptedDevice::Always;
    const QString connectError = QStringLiteral("AppError() Unable to connect to the device.");
    const QString setMode = QStringLiteral("TFrameWlModeSel::BtnNextClick() switching the device to DEVICE_WBRIDGE");
    const QString toAuto =
        QStringLiteral("TFrameSetupMethod::BtnNextClick() switching the device to an automatic address");
    const QString sendFixed = QStringLiteral(
        "TFrameDevIPCfg::BtnNextClick() sending 192.168.1.20, mask 255.255.255.0, gateway 192.168.1.1");
    // Builds the lines a page logs as "<page> change: <step>", one per step text.
    auto steps = [](const char* page, std::initializer_list<const char*> texts) {
        QStringList lines;
        for (const char* text : texts)
            lines << QStringLiteral("%1 change: %2").arg(QLatin1String(page), QLatin1String(text));
        return lines;
    };

    // setCount is how many setting requests get setAnswer. With Silent, 1 lets the resend after a
    // new login through, and 2 makes the page give up after that one retry.
    QTest::newRow("mode unchanged")
        << PageId::WlModeSel << true << false << "" << TAnswer::Reply << 0 << true
        << QStringList{"TFrameWlModeSel::BtnNextClick()", "TFrameWlModeSel::BtnNextClick() mode unchanged, nothing sent"}
        << true;
    QTest::newRow("mode switched")
        << PageId::WlModeSel << true << false << "bridge" << TAnswer::Reply << 0 << true
        << (QStringList{setMode, "TFormUDP::SendSetMode()", "TFormUDP::RecvSetConfig()", "  Result=1"}
            + steps("TFrameWlModeSel", {"accepted", "reading the configuration back"})
            + QStringList{"TFormUDP::SendGetConfig()", "  DEVICE_MODE=0x02"}
            + steps("TFrameWlModeSel", {"configuration read back, done"})
            + QStringList{"g_Var.DeviceMode DEVICE_WBRIDGE"})
        << true;
    // The log shows the device's result 0 and then the user's error text, and the wizard stays on
    // the page.
    QTest::newRow("mode refused")
        << PageId::WlModeSel << true << false << "bridge" << TAnswer::Refuse << always << true
        << (QStringList{setMode, "TFormUDP::SendSetMode()", "  Result=0"}
            + steps("TFrameWlModeSel", {"the device refused the setting (result 0)"}) + QStringList{connectError})
        << false;
    QTest::newRow("address already automatic")
        << PageId::SetupMethod << true << true << "" << TAnswer::Reply << 0 << true
        << QStringList{"TFrameSetupMethod::BtnNextClick()",
                       "TFrameSetupMethod::BtnNextClick() address already automatic, nothing sent"}
        << true;
    QTest::newRow("address switched to automatic")
        << PageId::SetupMethod << true << false << "" << TAnswer::Reply << 0 << true
        << (QStringList{toAuto, "TFormUDP::SendIPSetting()"}
            + steps("TFrameSetupMethod",
                    {"accepted", "reading the configuration back", "configuration read back, done"})
            + QStringList{"TFrameSetupMethod::BtnNextClick() read-back shows an automatic address"})
        << true;
    QTest::newRow("automatic, unanswered once")
        << PageId::SetupMethod << true << false << "" << TAnswer::Silent << 1 << true
        << (QStringList{toAuto, "TFormUDP::SendIPSetting()"}
            + steps("TFrameSetupMethod", {"no answer to the setting, logging in again to send it once more"})
            + QStringList{"TFormUDP::SendLogout()", "TFormUDP::SendLogin()", "  Result=1", "TFormUDP::SendIPSetting()"}
            + steps("TFrameSetupMethod", {"configuration read back, done"}))
        << true;
    QTest::newRow("automatic, unanswered twice")
        << PageId::SetupMethod << true << false << "" << TAnswer::Silent << 2 << true
        << (QStringList{toAuto}
            + steps("TFrameSetupMethod", {"no answer to the setting, logging in again to send it once more",
                                          "no answer to the setting, giving up"})
            + QStringList{connectError})
        << false;
    QTest::newRow("fixed address sent")
        << PageId::DevIPCfg << true << false << "192.168.1.20" << TAnswer::Reply << 0 << true
        << (QStringList{sendFixed, "TFormUDP::SendIPSetting()", "TFormUDP::SendGetConfig()", "  LAN_IP=C0A80114"}
            + steps("TFrameDevIPCfg", {"configuration read back, done"})
            + QStringList{"TFrameDevIPCfg::BtnNextClick() read-back shows the new address"})
        << true;
    QTest::newRow("fixed address unchanged")
        << PageId::DevIPCfg << true << false << "192.168.1.254" << TAnswer::Reply << 0 << true
        << QStringList{"TFrameDevIPCfg::BtnNextClick()", "TFrameDevIPCfg::BtnNextClick() address unchanged, nothing sent"}
        << true;
    // Not logged in: the page logs in first and then sends, with no error.
    QTest::newRow("fixed address, logged out")
        << PageId::DevIPCfg << false << false << "192.168.1.20" << TAnswer::Reply << 0 << true
        << (QStringList{sendFixed} + steps("TFrameDevIPCfg", {"not logged in, logging in first"})
            + QStringList{"TFormUDP::SendLogin()", "TFormUDP::SendIPSetting()"}
            + steps("TFrameDevIPCfg", {"configuration read back, done"}))
        << true;
    // The setting is answered but the GetConfig read-back is not, which ends in the connect error
    // and no page change.
    QTest::newRow("fixed address, read-back unanswered")
        << PageId::DevIPCfg << true << false << "192.168.1.20" << TAnswer::Reply << 0 << false
        << (QStringList{sendFixed, "TFormUDP::SendGetConfig()"}
            + steps("TFrameDevIPCfg", {"no answer to the read-back, giving up"}) + QStringList{connectError})
        << false;
    // The address is rejected before any request, so only the page's entry and the error text are
    // logged.
    QTest::newRow("fixed address, invalid")
        << PageId::DevIPCfg << true << false << "192.168.1.0" << TAnswer::Reply << 0 << true
        << QStringList{"TFrameDevIPCfg::BtnNextClick()", "AppError() The IP Address entered is invalid."} << false;
}

void TestPageLog::nextClick()
{
    QFETCH(PageId, page);
    QFETCH(bool, loggedIn);
    QFETCH(bool, deviceAutomatic);
    QFETCH(QString, typedIp);
    QFETCH(TAnswer, setAnswer);
    QFETCH(int, setCount);
    QFETCH(bool, readBack);
    QFETCH(QStringList, lines);
    QFETCH(bool, forward);
    // Built per row on the mode page. EnterForChange then moves to the row's page with the device
    // state, answers and read-back the row asks for.
    F = std::make_unique<TOnePageFixture<TFrameWlModeSel>>(PageId::WlModeSel);
    F->EnterForChange(F->LoggedInDevice(loggedIn), page, deviceAutomatic, setAnswer, setCount, readBack);

    TTrifaceBtn* next = nullptr;
    if (page == PageId::WlModeSel) {
        auto* p = F->Page<TFrameWlModeSel>(page);
        // In the mode rows the typedIp column carries "bridge" to choose the other mode. Otherwise
        // the mode is left as found.
        if (typedIp == QLatin1String("bridge"))
            p->RBtnWirelessBridge->click();
        next = p->BtnNext;
    } else if (page == PageId::SetupMethod) {
        next = F->Page<TFrameSetupMethod>(page)->BtnNext;
    } else {
        auto* p = F->Page<TFrameDevIPCfg>(page);
        p->IPEditIP->SetIPText(typedIp);
        next = p->BtnNext;
    }
    // Capture starts after all setup, so only lines from this click are matched.
    TLogCapture log;
    next->click(); // returns when the progress dialog has closed
    F->Settle();

    QCOMPARE(MissingLine(log.Lines(), lines), QString());
    // Where the wizard went is in the log too.
    const QString shown = QStringLiteral("TFormMain::ShowPage() ");
    // A ShowPage line appears only when the wizard moved, and the current page must agree with the
    // log.
    QCOMPARE(!log.Lines().filter(shown).isEmpty(), forward);
    QCOMPARE(F->Form->CurrentPageId() != page, forward);
}

void TestPageLog::confirm_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<TAnswer>("setAnswer");
    QTest::addColumn<int>("setCount");
    QTest::addColumn<QStringList>("lines");
    // On the confirmation page, DEVICE_AP sends SendWlSetting and a client sends
    // SendWlStationSetting. Each kind is logged with whether the mode is DEVICE_AP.
    const QString sending =
        QStringLiteral("TFrameWlProfConfirm::BtnNextClick() sending SSID Home, wireless mode 9, security mode 2");
    const QString readBack = QStringLiteral(
        "TFrameWlProfConfirm::BtnNextClick() read-back shows the new settings: SSID Home, security mode 2");
    QTest::newRow("access point")
        << int(DEVICE_AP) << TAnswer::Reply << 0
        << QStringList{sending, "DEVICE_AP", "TFormUDP::SendWlSetting()", "TFormUDP::SendGetConfig()", readBack,
                       "TFormMain::ShowPage() FrameSuccess1"};
    QTest::newRow("client")
        << int(DEVICE_WBRIDGE) << TAnswer::Reply << 0
        << QStringList{sending, "not DEVICE_AP", "TFormUDP::SendWlStationSetting()", readBack};
    QTest::newRow("refused")
        << int(DEVICE_AP) << TAnswer::Refuse << 1
        << QStringList{sending, "TFormUDP::SendWlSetting()", "  Result=0",
                       "TFrameWlProfConfirm change: the device refused the setting (result 0)",
                       "AppError() Unable to connect to the device."};
    // One unanswered setting: the page logs in again, resends, and the read-back then shows the
    // new settings.
    QTest::newRow("unanswered once")
        << int(DEVICE_AP) << TAnswer::Silent << 1
        << QStringList{sending, "TFormUDP::SendWlSetting()",
                       "TFrameWlProfConfirm change: no answer to the setting, logging in again to send it once more",
                       "TFormUDP::SendLogin()", "TFormUDP::SendWlSetting()", readBack};
}

void TestPageLog::confirm()
{
    QFETCH(int, deviceMode);
    QFETCH(TAnswer, setAnswer);
    QFETCH(int, setCount);
    QFETCH(QStringList, lines);
    W = std::make_unique<TWlProfileFixture>();
    W->CreateWlWizard();
    static const MacAddress mac{0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
    TScriptedDevice& dev = W->AddDevice(mac, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
    dev.Mode = deviceMode;
    std::copy(mac.begin(), mac.end(), g_Var.Device.DeviceMac);
    // Discovery and login run on the scripted device before the wizard is entered, so the
    // confirmation's Next starts logged in.
    W->Engine->SendDiscover(0, true);
    W->Settle();
    W->Engine->SendLogin(g_Var.Device, g_Var.Password, Timeouts::WaitMs(Timeouts::Login));
    W->Settle();
    g_Var.DeviceMode = deviceMode;
    // The answer is scripted on the request kind this device mode will send: SetWl for DEVICE_AP,
    // StationSet otherwise.
    dev.SetAnswer(deviceMode == DEVICE_AP ? RequestKind::SetWl : RequestKind::StationSet, setAnswer, setCount);
    W->EnterProfile();
    // The SSID, mode 9, security 2 and passphrase are the values the sending and read-back lines
    // in the rows expect.
    W->ToConfirm(QStringLiteral("Home"), 9, 2, QStringLiteral("correct horse battery"));
    QCOMPARE(W->CurrentName(), QStringLiteral("FrameWlProfConfirm1"));
    // In place before Next, so the error dialog from the refused row is recorded while the log is
    // checked.
    TDialogRecorder dialogs;
    TLogCapture log;
    W->Next(); // returns when the progress dialog has closed
    QCOMPARE(MissingLine(log.Lines(), lines), QString());
}

QTEST_MAIN(TestPageLog)
#include "tst_PageLog.moc"

// The change each of the three pages sends under the progress dialog, as
// one table against the scripted device: the mode switch, the automatic
// address and the fixed address, each through success, refusal, an
// unanswered set request (one logout and login, then the resend, on the
// address pages; one login on the mode page), no answer twice, no answer to
// the read-back, a logged-out engine, a late answer to an earlier read, and
// test mode.
#include "ModeIpPageKit.h"
#include "TFrameIPEditRect.h"
#include "TTrifaceBtn.h"

#include <QRadioButton>
#include <QtTest>

Q_DECLARE_METATYPE(PageId)
Q_DECLARE_METATYPE(TAnswer)

namespace {
const QString ConnectError = QStringLiteral("Unable to connect to the device.");

QString OperationNames(const QList<uint8_t>& operations)
{
    static const std::map<uint8_t, QString> names = {
        {OP_LOGIN, "LOGIN"}, {OP_LOGOUT, "LOGOUT"}, {OP_GET_CONFIG, "GET"}, {OP_SET_CONFIG, "SET"}};
    QStringList list;
    for (const uint8_t op : operations)
        list << (names.count(op) ? names.at(op) : QString::number(op));
    return list.join(QLatin1Char(' '));
}
}

class TestDeviceChanges : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void change_data();
    void change();

private:
    std::unique_ptr<TOnePageFixture<TFrameWlModeSel>> F;
};

void TestDeviceChanges::cleanup() { F.reset(); }

void TestDeviceChanges::change_data()
{
    QTest::addColumn<PageId>("page");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<TAnswer>("setAnswer");
    QTest::addColumn<int>("setCount");  // how many set requests meet setAnswer
    QTest::addColumn<bool>("readBack"); // the configuration read is answered
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<bool>("strayRead"); // a late answer to an earlier read comes first
    QTest::addColumn<QString>("operations");
    QTest::addColumn<bool>("applied"); // the device has the new setting
    QTest::addColumn<bool>("forward");

    const struct {
        const char* Name;
        PageId Page;
        const char* Relogin; // what an unanswered set request leads to
    } pages[] = {
        {"mode", PageId::WlModeSel, "LOGIN"},
        {"automatic address", PageId::SetupMethod, "LOGOUT LOGIN"},
        {"fixed address", PageId::DevIPCfg, "LOGOUT LOGIN"},
    };
    const int always = TScriptedDevice::Always;
    for (const auto& p : pages) {
        const QString relogin = QLatin1String(p.Relogin);
        auto row = [&](const char* name) { return &QTest::addRow("%s: %s", p.Name, name); };
        *row("success") << p.Page << true << TAnswer::Reply << 0 << true << false << false << "SET GET" << true << true;
        *row("refused") << p.Page << true << TAnswer::Refuse << always << true << false << false << "SET" << false << false;
        *row("no answer once") << p.Page << true << TAnswer::Silent << 1 << true << false << false
                               << "SET " + relogin + " SET GET" << true << true;
        *row("no answer twice") << p.Page << true << TAnswer::Silent << 2 << true << false << false
                                << "SET " + relogin + " SET" << false << false;
        *row("no read-back") << p.Page << true << TAnswer::Reply << 0 << false << false << false << "SET GET" << true
                             << false;
        *row("logged out") << p.Page << false << TAnswer::Reply << 0 << true << false << false << "LOGIN SET GET" << true
                           << true;
        *row("logged out, no answer") << p.Page << false << TAnswer::Silent << 1 << true << false << false << "LOGIN SET"
                                      << false << false;
        *row("late read answer first") << p.Page << true << TAnswer::Reply << 0 << true << false << true
                                       << "SET GET" << true << true;
        *row("test mode, refused") << p.Page << true << TAnswer::Refuse << always << true << true << false << "SET" << false
                                   << true;
    }
}

void TestDeviceChanges::change()
{
    QFETCH(PageId, page);
    QFETCH(bool, loggedIn);
    QFETCH(TAnswer, setAnswer);
    QFETCH(int, setCount);
    QFETCH(bool, readBack);
    QFETCH(bool, testMode);
    QFETCH(bool, strayRead);
    QFETCH(bool, applied);
    QFETCH(bool, forward);
    F = std::make_unique<TOnePageFixture<TFrameWlModeSel>>(PageId::WlModeSel);
    TScriptedDevice& dev = F->LoggedInDevice(loggedIn);
    QCOMPARE(F->Engine->IsLoggedIn(), loggedIn);
    g_Var.NonWorking = testMode;

    // The device: access point, a fixed address 192.168.1.254/24.
    F->EnterForChange(dev, page, false, setAnswer, setCount, readBack);
    dev.Requests.clear();

    TTrifaceBtn* next = nullptr;
    if (page == PageId::WlModeSel) {
        auto* p = F->Page<TFrameWlModeSel>(page);
        p->RBtnWirelessBridge->click();
        next = p->BtnNext;
    } else if (page == PageId::SetupMethod) {
        next = F->Page<TFrameSetupMethod>(page)->BtnNext; // the dynamic choice is checked on entry
    } else {
        auto* p = F->Page<TFrameDevIPCfg>(page);
        p->IPEditIP->SetIPText(QStringLiteral("192.168.1.20"));
        next = p->BtnNext;
    }
    if (strayRead) { // decoded by the engine first, as it would be
        QMetaObject::invokeMethod(F->Form.get(), [] { g_Var.DeviceMode = DEVICE_AP; }, Qt::QueuedConnection);
        PostMessage(F->Form->CurrentPage, UM_UDP_REPLY, WAIT_GET_CONFIG, 1);
    }
    next->click(); // returns when the progress dialog has closed
    F->Settle();

    QTEST(OperationNames(dev.Operations()), "operations");
    if (page == PageId::WlModeSel) {
        QCOMPARE(dev.Mode == DEVICE_WBRIDGE, applied);
        QCOMPARE(g_Var.DeviceMode, int32_t(DEVICE_WBRIDGE)); // kept also when the change failed
    } else if (page == PageId::SetupMethod) {
        QCOMPARE(dev.Ip.IP_MODE == 1, applied);
    } else {
        QCOMPARE(dev.Ip.LAN_IP == 0xC0A80114u && dev.Ip.IP_MODE == 0, applied);
    }
    QCOMPARE(F->Dialogs.Records.size(), forward && !testMode ? 0 : 1);
    if (!F->Dialogs.Records.isEmpty())
        QCOMPARE(F->Dialogs.Records[0].Text, ConnectError);
    QCOMPARE(F->Form->CurrentPageId() != page, forward);
    QVERIFY(!F->Page<TFrameBase>(page)->Progress);
}

QTEST_MAIN(TestDeviceChanges)
#include "tst_DeviceChanges.moc"

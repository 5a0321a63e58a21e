// The wizard end to end, driven as a user drives it: the real windows of
// start-up in-process, found by name and clicked, against kva-devsim in the
// private test network. CTest starts this program only through
// tests/netns/kva-netns; started anywhere else it skips, so that it never
// opens the protocol's sockets on a real network.
#include "Dialogs.h"
#include "GlobalVar.h"
#include "PrivateNetwork.h"
#include "StartUp.h"
#include "TFormAutorun.h"
#include "TFormMain.h"
#include "TFrameDevList.h"
#include "TFramePassword.h"
#include "TPaintPanel.h"
#include "TSortListView.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"
#include "Timeouts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <functional>

namespace {
// The shipped device and a second one of the same model on another subnet:
// its replies reach the PC only because they are broadcast.
const QString DeviceName = QStringLiteral("KVA-410BRX");
const QString MacA = QStringLiteral("02:4B:56:41:10:01");
const QString MacB = QStringLiteral("02:4B:56:41:10:02");
const QString PcIp = QStringLiteral("169.254.1.1");
const QString IpA = QStringLiteral("169.254.1.2");
const QString IpB = QStringLiteral("169.254.9.2");
const QString LoginError = QStringLiteral("Unable to login the deivce.");
// Short engine waits, still far longer than kva-devsim takes to answer.
constexpr double TimeScale = 0.2;
constexpr int LongWaitMs = 20000; // only ever reached when something is wrong

QStringList DeviceA(const QStringList& extra = {})
{
    return QStringList{"--name", DeviceName, "--mac", MacA, "--ip-mode", "static", "--lan-ip", "192.168.10.254",
                       "--netmask", "255.255.255.0", "--gateway", "192.168.10.1", "--ssid", "Living Room"} +
           extra;
}

// Every kva-devsim process answers a login it cannot read with result 0, and
// before a session the engine takes the first login reply from any device:
// the second device, in a process of its own, stays out of logins.
QStringList DeviceB() { return {"--name", DeviceName, "--mac", MacB, "--no-reply", "login"}; }
}

class TestE2eWizard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void findsTwoDevicesAndLogsIn();
    void noDeviceAnswers();
    void deviceSilentAfterLogin();
    void backKeepsListForwardSearchesAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TFormAutorun* Autorun() const { return m_StartUp->Autorun.get(); }
    TFormMain* Main() const { return m_StartUp->Main.get(); }
    template <typename T = TTrifaceBtn>
    T* Find(QObject* parent, const char* name) const
    {
        return parent->findChild<T*>(QString::fromLatin1(name));
    }
    TFrameDevList* DevList() const { return Find<TFrameDevList>(Main(), "FrameDevList1"); }
    TFramePassword* Password() const { return Find<TFramePassword>(Main(), "FramePassword1"); }
    QString PageName() const { return Main()->CurrentPage ? Main()->CurrentPage->objectName() : QString(); }

    bool StartDevice(CDevsimProcess& device, const QString& net, const QStringList& args);
    // Device A beside the PC, and device B on another subnet if asked.
    bool StartDevices(const QStringList& argsA, bool withB);
    // Opens the wizard from the launcher and runs the steps inside it; the
    // wizard is closed afterwards if the steps left it open.
    void RunWizard(const std::function<void()>& steps);
    void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Licence, both tutorials, and on to the device list, whose search ends.
    void GoToDeviceList();
    void WaitForSearchEnd();
    void SelectDevice(const QString& mac);
    void Login(const QString& password);
    QStringList Rows() const;
    int Requests(const CDevsimProcess& device, const QString& op) const;

    QString m_OtherSubnetNet;
    std::unique_ptr<TStartUp> m_StartUp;
    std::unique_ptr<TDialogRecorder> m_Dialogs;
    std::unique_ptr<CDevsimProcess> m_DeviceA, m_DeviceB;
    QList<WPARAM> m_Commands; // UM_WIZARD_CMD posted to the application's main window
};

void TestE2eWizard::initTestCase()
{
    QString why;
    if (!InsidePrivateNetwork(&why))
        QSKIP(qPrintable("refusing to open the protocol's sockets: " + why));
    QProcess ns;
    ns.start(QStringLiteral(KVA_E2E_DIR "/kva-device-ns"), {IpB + QStringLiteral("/24")});
    QVERIFY(ns.waitForFinished(10000));
    QCOMPARE(ns.exitCode(), 0);
    m_OtherSubnetNet = QString::fromLocal8Bit(ns.readAllStandardOutput()).trimmed();
    QVERIFY(!m_OtherSubnetNet.isEmpty());

    Timeouts::SetTestScale(TimeScale);
    TStartUp services;
    services.InitApplication();
}

void TestE2eWizard::cleanupTestCase()
{
    // The namespace's holder is the number in its path.
    const QStringList parts = m_OtherSubnetNet.split(QLatin1Char('/'));
    if (parts.size() > 2 && parts[2].toInt() > 0)
        ::kill(parts[2].toInt(), SIGKILL);
}

void TestE2eWizard::init()
{
    // As the shipped program reads it: the settings file beside kva-setup.
    g_Var.LoadSettings(KVA_BIN_DIR "/kva-setup");
    m_Dialogs = std::make_unique<TDialogRecorder>();
    m_StartUp = std::make_unique<TStartUp>();
    m_StartUp->CreateWindows();
    m_Commands.clear();
    Autorun()->installEventFilter(this);
    Autorun()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Autorun()));
}

void TestE2eWizard::cleanup()
{
    if (m_StartUp && Autorun())
        Autorun()->removeEventFilter(this);
    m_StartUp.reset();
    m_Dialogs.reset();
    m_DeviceA.reset();
    m_DeviceB.reset();
}

bool TestE2eWizard::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Autorun() && e->type() == TMessageEvent::EventType()) {
        const auto* msg = static_cast<TMessageEvent*>(e);
        if (msg->Msg == UM_WIZARD_CMD)
            m_Commands << msg->WParam;
    }
    return false;
}

bool TestE2eWizard::StartDevice(CDevsimProcess& device, const QString& net, const QStringList& args)
{
    // CDevsimProcess starts kva-devsim in the namespace this variable names.
    const QByteArray deviceSide = qgetenv("KVA_NETNS_DEV_NET");
    if (!net.isEmpty())
        qputenv("KVA_NETNS_DEV_NET", net.toLocal8Bit());
    QString error;
    const bool started = device.Start(args, &error);
    qputenv("KVA_NETNS_DEV_NET", deviceSide);
    if (!started)
        qWarning("%s", qPrintable(error));
    return started;
}

bool TestE2eWizard::StartDevices(const QStringList& argsA, bool withB)
{
    m_DeviceA = std::make_unique<CDevsimProcess>();
    if (!StartDevice(*m_DeviceA, QString(), argsA))
        return false;
    if (!withB)
        return true;
    m_DeviceB = std::make_unique<CDevsimProcess>();
    return StartDevice(*m_DeviceB, m_OtherSubnetNet, DeviceB());
}

void TestE2eWizard::RunWizard(const std::function<void()>& steps)
{
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, steps] {
        if (QApplication::activeModalWidget() != Main())
            return;
        poll->deleteLater();
        poll->disconnect();
        steps();
        if (Main()->isVisible())
            Main()->done(2);
    });
    poll->start(10);
    Click(Autorun()->BtnSetupWizard); // returns when the wizard closes
}

void TestE2eWizard::GoToDeviceList()
{
    QCOMPARE(PageName(), QStringLiteral("FrameLicense1"));
    QWidget* licence = Main()->CurrentPage;
    QVERIFY(!Find(licence, "BtnNext")->isEnabled());
    Click(Find<QCheckBox>(licence, "ChkAccept"));
    Click(Find(licence, "BtnNext"));
    QTRY_COMPARE(PageName(), QStringLiteral("FrameTutorial1"));
    Click(Find(Main()->CurrentPage, "BtnNext"));
    QTRY_COMPARE(PageName(), QStringLiteral("FrameTutorial21"));
    Click(Find(Main()->CurrentPage, "BtnNext"));
    QTRY_COMPARE(PageName(), QStringLiteral("FrameDevList1"));
    QVERIFY(DevList()->PlSearch->isVisible());
    QVERIFY(!DevList()->BtnRefresh->isEnabled());
    QVERIFY(!DevList()->BtnCfg->isEnabled());
    WaitForSearchEnd();
}

void TestE2eWizard::WaitForSearchEnd()
{
    QTRY_VERIFY_WITH_TIMEOUT(!DevList()->PlSearch->isVisible(), LongWaitMs);
    QVERIFY(DevList()->BtnRefresh->isEnabled());
}

void TestE2eWizard::SelectDevice(const QString& mac)
{
    TSortListView* list = DevList()->LvDevList;
    const QList<QTreeWidgetItem*> found = list->findItems(mac, Qt::MatchExactly, 1);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    QCOMPARE(list->selectedItems(), found);
}

void TestE2eWizard::Login(const QString& password)
{
    QLineEdit* box = Password()->EdtPassword;
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, password);
    Click(Password()->BtnLogin); // returns when the progress dialog has closed
}

QStringList TestE2eWizard::Rows() const
{
    QStringList rows;
    for (int i = 0; i < DevList()->LvDevList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = DevList()->LvDevList->topLevelItem(i);
        rows << item->text(0) + QLatin1Char(' ') + item->text(1);
    }
    rows.sort();
    return rows;
}

int TestE2eWizard::Requests(const CDevsimProcess& device, const QString& op) const
{
    return int(device.LogLines().filter(QLatin1Char(' ') + op + QLatin1Char(' ')).size());
}

// Launcher, licence, tutorials; the list finds the device beside the PC and
// the one on another subnet; a wrong password is refused and the page
// stays; the right one logs in, reads the configuration and goes forward.
void TestE2eWizard::findsTwoDevicesAndLogsIn()
{
    QVERIFY(StartDevices(DeviceA(), true));

    RunWizard([this] {
        GoToDeviceList();
        QCOMPARE(Rows(), QStringList({DeviceName + ' ' + MacA, DeviceName + ' ' + MacB}));
        QVERIFY(!DevList()->BtnCfg->isEnabled());
        for (int i = 0; i < 2; ++i) {
            const DeviceRecord* record = TFrameDevList::ItemRecord(DevList()->LvDevList->topLevelItem(i));
            QVERIFY(record);
            const bool b = MacToText(record->DeviceMac) == MacB;
            QCOMPARE(IpToText(record->DeviceIp), b ? IpB : IpA);
            QCOMPARE(IpToText(record->LocalIp), PcIp);
            QCOMPARE(IpToText(record->LocalMask), QStringLiteral("255.255.255.0"));
            QCOMPARE((record->DeviceIp & record->LocalMask) != (record->LocalIp & record->LocalMask), b);
        }

        SelectDevice(MacA);
        QVERIFY(DevList()->BtnCfg->isEnabled());
        Click(DevList()->BtnCfg);
        QTRY_COMPARE(PageName(), QStringLiteral("FramePassword1"));
        QCOMPARE(MacToText(g_Var.Device.DeviceMac), MacA);
        QCOMPARE(Password()->EdtPassword->text(), QStringLiteral("qemtu"));
        QCOMPARE(Password()->LbDefPswd->text(), QStringLiteral("( default password : qemtu )"));

        Login(QStringLiteral("letmein"));
        QCOMPARE(m_Dialogs->Records.size(), 1);
        QCOMPARE(m_Dialogs->Records[0].Text, LoginError);
        QCOMPARE(m_Dialogs->Records[0].Title, QStringLiteral("KVA-410BRX Setup Wizard"));
        QCOMPARE(PageName(), QStringLiteral("FramePassword1"));
        QVERIFY(m_DeviceA->WaitForLogLine(QStringLiteral(" op=1 LOGIN .* answer=refused")));
        QCOMPARE(Password()->EdtPassword->text(), QStringLiteral("letmein"));

        m_Commands.clear();
        Login(QStringLiteral("qemtu"));
        QCOMPARE(m_Dialogs->Records.size(), 1);
        QTRY_COMPARE(m_Commands, QList<WPARAM>{WIZ_NEXT});
        QCOMPARE(g_Var.Password, QStringLiteral("qemtu"));
        QCOMPARE(g_Var.CurIp.IP_MODE, 0);
        QCOMPARE(IpToText(g_Var.CurIp.LAN_IP), QStringLiteral("192.168.10.254"));
        QCOMPARE(IpToText(g_Var.CurIp.LAN_GATEWAY), QStringLiteral("192.168.10.1"));
        QCOMPARE(FieldQText(g_Var.CurWl.WL_SSID), QStringLiteral("Living Room"));
        QCOMPARE(g_Var.DeviceMode, int32_t(DEVICE_AP));
    });
    QCOMPARE(Requests(*m_DeviceA, QStringLiteral("GET_CONFIG")), 1);
}

void TestE2eWizard::noDeviceAnswers()
{
    RunWizard([this] {
        GoToDeviceList();
        QCOMPARE(DevList()->LvDevList->topLevelItemCount(), 0);
        QVERIFY(!DevList()->BtnCfg->isEnabled());
        Click(DevList()->BtnRefresh);
        QVERIFY(DevList()->PlSearch->isVisible());
        QVERIFY(!DevList()->BtnRefresh->isEnabled());
        WaitForSearchEnd();
        QCOMPARE(DevList()->LvDevList->topLevelItemCount(), 0);
        QVERIFY(!DevList()->BtnCfg->isEnabled());
        QVERIFY(m_Dialogs->Records.isEmpty());
    });
}

// The login is accepted, then the device answers nothing more: the
// configuration read times out with the login message and the page stays.
void TestE2eWizard::deviceSilentAfterLogin()
{
    QVERIFY(StartDevices(DeviceA({"--no-reply", "get-config"}), false));
    RunWizard([this] {
        GoToDeviceList();
        SelectDevice(MacA);
        Click(DevList()->BtnCfg);
        QTRY_COMPARE(PageName(), QStringLiteral("FramePassword1"));
        m_Commands.clear();
        Login(QStringLiteral("qemtu"));
        QVERIFY(m_DeviceA->WaitForLogLine(QStringLiteral(" op=1 LOGIN .* answer=reply")));
        QVERIFY(m_DeviceA->WaitForLogLine(QStringLiteral(" op=3 GET_CONFIG .* answer=none:option")));
        QCOMPARE(m_Dialogs->Records.size(), 1);
        QCOMPARE(m_Dialogs->Records[0].Text, LoginError);
        QCOMPARE(PageName(), QStringLiteral("FramePassword1"));
        QTest::qWait(50);
        QVERIFY(m_Commands.isEmpty());
    });
}

void TestE2eWizard::backKeepsListForwardSearchesAgain()
{
    QVERIFY(StartDevices(DeviceA(), true));
    RunWizard([this] {
        GoToDeviceList();
        SelectDevice(MacB);
        Click(DevList()->BtnCfg);
        QTRY_COMPARE(PageName(), QStringLiteral("FramePassword1"));
        const int searches = Requests(*m_DeviceA, QStringLiteral("DISCOVER"));
        QCOMPARE(searches, 1);

        Click(Password()->BtnBack);
        QTRY_COMPARE(PageName(), QStringLiteral("FrameDevList1"));
        QCOMPARE(Rows().size(), 2);
        QCOMPARE(DevList()->LvDevList->selectedItems().value(0)->text(1), MacB);
        QVERIFY(DevList()->BtnCfg->isEnabled());
        QVERIFY(!DevList()->PlSearch->isVisible());

        Click(DevList()->BtnBack);
        QTRY_COMPARE(PageName(), QStringLiteral("FrameTutorial21"));
        Click(Find(Main()->CurrentPage, "BtnNext"));
        QTRY_COMPARE(PageName(), QStringLiteral("FrameDevList1"));
        QVERIFY(DevList()->PlSearch->isVisible());
        QCOMPARE(DevList()->LvDevList->topLevelItemCount(), 0);
        WaitForSearchEnd();
        QCOMPARE(Rows().size(), 2);
        QVERIFY(DevList()->LvDevList->selectedItems().isEmpty());
        QCOMPARE(Requests(*m_DeviceA, QStringLiteral("DISCOVER")), searches + 1);
    });
}

QTEST_MAIN(TestE2eWizard)
#include "tst_E2eWizard.moc"

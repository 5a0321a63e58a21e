#pragma once
// What the end-to-end tests share: the real windows of start-up in-process,
// driven as a user drives them, against kva-devsim processes in the private
// test network. A test class derives from TE2eTest, which owns the TE2eKit,
// skips outside the private network and opens the launcher for each test:
//   test: QVERIFY(Kit.StartDevices(DeviceArgs));
//         Kit.RunWizard([&] { QVERIFY(Kit.GoToDeviceList()); QVERIFY(Kit.SelectDevice(mac)); ...
//                             QVERIFY(Kit.Click("BtnNext")); QVERIFY(Kit.WaitForPage("FrameX1")); });
// A helper that checks returns false at its first failed check (E2E_VERIFY
// and friends below), and its caller stops there too: QVERIFY(helper()).
// Message boxes are recorded and answered through the dialog seam
// (Kit.Dialogs->Answers, Kit.Dialogs->Records); what kva-devsim read is in
// its request log (Requests, LastRequestTlvs), what it holds now in its
// state file (DeviceState).
#include "Dialogs.h"
#include "GlobalVar.h"
#include "PrivateNetwork.h"
#include "StartUp.h"
#include "TFormAutorun.h"
#include "TFormMain.h"
#include "TFormUDP.h"
#include "TFrameBase.h"
#include "TFrameDevList.h"
#include "TFrameIPEditRect.h"
#include "TFramePassword.h"
#include "TPaintPanel.h"
#include "TSortListView.h"
#include "TTrifaceBtn.h"
#include "Timeouts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

// QVERIFY, QCOMPARE and the QTRY_ forms for helpers that return bool: the
// failure is recorded as they record it, and the helper returns false, so
// that one failure does not run on into the long waits of the next steps.
#define E2E_VERIFY2(statement, description)                                                              \
    do {                                                                                                 \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, description, __FILE__, __LINE__)) \
            return false;                                                                                \
    } while (false)
#define E2E_VERIFY(statement) E2E_VERIFY2(statement, "")
#define E2E_COMPARE(actual, expected)                                                   \
    do {                                                                                \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) \
            return false;                                                               \
    } while (false)
#define E2E_TRY_VERIFY_WITH_TIMEOUT(statement, timeoutMs)                               \
    do {                                                                                \
        (void)QTest::qWaitFor([&] { return static_cast<bool>(statement); }, timeoutMs); \
        E2E_VERIFY(statement);                                                          \
    } while (false)
#define E2E_TRY_VERIFY(statement) E2E_TRY_VERIFY_WITH_TIMEOUT(statement, 5000)
#define E2E_TRY_COMPARE(actual, expected)                                    \
    do {                                                                     \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000); \
        E2E_COMPARE(actual, expected);                                       \
    } while (false)

namespace E2e {
// Short engine waits, still far longer than kva-devsim takes to answer.
constexpr double TimeScale = 0.2;
constexpr int LongWaitMs = 20000; // only ever reached when something is wrong
inline const QString PcIp = QStringLiteral("169.254.1.1");
inline const QString OtherSubnetIp = QStringLiteral("169.254.9.2");
}

class TE2eKit : public QObject {
public:
    // Once, inside the private network: the engine's waits shortened, the
    // application's services. The network of a device on another subnet is
    // the script's first --device-net (see CMakeLists.txt).
    bool SetUp(double timeScale = E2e::TimeScale)
    {
        OtherSubnetNet = qEnvironmentVariable("KVA_NETNS_EXTRA_NETS").section(QLatin1Char(' '), 0, 0);
        Timeouts::SetTestScale(timeScale);
        TStartUp services;
        services.InitApplication();
        return !OtherSubnetNet.isEmpty();
    }
    void TearDown() { Timeouts::SetTestScale(1); }

    // Per test: the shipped settings file, the launcher on screen.
    [[nodiscard]] bool OpenLauncher()
    {
        g_Var.LoadSettings(KVA_BIN_DIR "/kva-setup");
        Dialogs = std::make_unique<TDialogRecorder>();
        StartUp = std::make_unique<TStartUp>();
        StartUp->CreateWindows();
        Commands.clear();
        Autorun()->installEventFilter(this);
        Autorun()->show();
        E2E_VERIFY(QTest::qWaitForWindowExposed(Autorun()));
        return true;
    }
    void Close()
    {
        if (StartUp && Autorun())
            Autorun()->removeEventFilter(this);
        StartUp.reset();
        Dialogs.reset();
        DeviceA.reset();
        DeviceB.reset();
    }

    TFormAutorun* Autorun() const { return StartUp->Autorun.get(); }
    TFormMain* Main() const { return StartUp->Main.get(); }
    TFrameBase* Page() const { return Main()->CurrentPage; }
    QString PageName() const { return Page() ? Page()->objectName() : QString(); }
    TFrameDevList* DevList() const { return Find<TFrameDevList>("FrameDevList1", Main()); }
    TFramePassword* Password() const { return Find<TFramePassword>("FramePassword1", Main()); }

    // A control by objectName, on the page on show unless told where.
    template <typename T = QWidget>
    T* Find(const char* name, QObject* parent = nullptr) const
    {
        return (parent ? parent : Page())->findChild<T*>(QString::fromLatin1(name));
    }
    static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
    [[nodiscard]] bool Click(const char* name)
    {
        QWidget* control = Find(name);
        E2E_VERIFY2(control, name);
        Click(control);
        return true;
    }
    // Replaces the text of a line edit by typing.
    static void Type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    [[nodiscard]] bool WaitForPage(const QString& name, int timeoutMs = E2e::LongWaitMs) const
    {
        return QTest::qWaitFor([&] { return PageName() == name; }, timeoutMs);
    }

    // Opens the wizard from the launcher and runs the steps inside it; the
    // wizard is closed afterwards if the steps left it open.
    void RunWizard(const std::function<void()>& steps)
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

    // Licence, both tutorials, and on to the device list, whose search ends.
    [[nodiscard]] bool GoToDeviceList()
    {
        E2E_COMPARE(PageName(), QStringLiteral("FrameLicense1"));
        E2E_VERIFY(!Find("BtnNext")->isEnabled());
        Click(Find<QCheckBox>("ChkAccept"));
        E2E_VERIFY(Click("BtnNext"));
        E2E_VERIFY(WaitForPage(QStringLiteral("FrameTutorial1")));
        E2E_VERIFY(Click("BtnNext"));
        E2E_VERIFY(WaitForPage(QStringLiteral("FrameTutorial21")));
        E2E_VERIFY(Click("BtnNext"));
        E2E_VERIFY(WaitForPage(QStringLiteral("FrameDevList1")));
        E2E_VERIFY(DevList()->PlSearch->isVisible());
        E2E_VERIFY(!DevList()->BtnRefresh->isEnabled());
        E2E_VERIFY(!DevList()->BtnCfg->isEnabled());
        return WaitForSearchEnd();
    }
    [[nodiscard]] bool WaitForSearchEnd()
    {
        E2E_TRY_VERIFY_WITH_TIMEOUT(!DevList()->PlSearch->isVisible(), E2e::LongWaitMs);
        E2E_VERIFY(DevList()->BtnRefresh->isEnabled());
        return true;
    }
    [[nodiscard]] bool SelectDevice(const QString& mac) { return SelectRow(DevList()->LvDevList, mac, 1); }
    // Clicks the one row whose `column` reads `text`, as a user does.
    [[nodiscard]] static bool SelectRow(QTreeWidget* list, const QString& text, int column)
    {
        const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchExactly, column);
        E2E_COMPARE(found.size(), 1);
        list->scrollToItem(found[0]); // among many rows it may lie out of sight
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        E2E_COMPARE(list->selectedItems(), found);
        return true;
    }
    // On the login page: types the password and clicks Login, which returns
    // when the progress dialog has closed. The warning that follows a login
    // with the factory password is counted and taken off the record.
    void Login(const QString& password)
    {
        Type(Password()->EdtPassword, password);
        Click(Password()->BtnLogin);
        FactoryPasswordWarnings += int(Dialogs->Records.removeIf([](const DialogRecord& r) {
            return r.Text.startsWith(QStringLiteral("This device still has its factory password."));
        }));
    }
    int FactoryPasswordWarnings = 0;
    // From the launcher's wizard to the page after a successful login.
    [[nodiscard]] bool LogInTo(const QString& mac, const QString& password = QStringLiteral("qemtu"))
    {
        E2E_VERIFY(GoToDeviceList());
        E2E_VERIFY(SelectDevice(mac));
        Click(DevList()->BtnCfg);
        E2E_VERIFY(WaitForPage(QStringLiteral("FramePassword1")));
        Login(password);
        E2E_VERIFY(QTest::qWaitFor([&] { return PageName() != QStringLiteral("FramePassword1"); }, E2e::LongWaitMs));
        return true;
    }

    // A kva-devsim beside the PC (net empty) or in the namespace net.
    static bool StartDevice(CDevsimProcess& device, const QString& net, const QStringList& args)
    {
        QString error;
        const bool started =
            device.Start(QStringList{QStringLiteral("--state-file"), device.StatePath()} + args, &error, net);
        if (!started)
            qWarning("%s", qPrintable(error));
        return started;
    }
    // Device A beside the PC and, if given, device B on another subnet.
    [[nodiscard]] bool StartDevices(const QStringList& argsA, const QStringList& argsB = {})
    {
        DeviceA = std::make_unique<CDevsimProcess>();
        if (!StartDevice(*DeviceA, QString(), argsA))
            return false;
        if (argsB.isEmpty())
            return true;
        DeviceB = std::make_unique<CDevsimProcess>();
        return StartDevice(*DeviceB, OtherSubnetNet, argsB);
    }

    // The request log lines of one operation ("LOGIN", "SET_CONFIG", ...) or
    // one kind ("kind=set-wl").
    static QStringList Requests(const CDevsimProcess& device, const QString& what)
    {
        return device.LogLines().filter(QLatin1Char(' ') + what + QLatin1Char(' '));
    }
    // The items of a request log line: TLV type (hex) -> value (hex).
    static QMap<QString, QString> Tlvs(const QString& line)
    {
        QMap<QString, QString> items;
        const qsizetype answer = line.indexOf(QLatin1String(" answer="));
        if (answer < 0)
            return items;
        const QStringList fields = line.mid(answer + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& field : fields.mid(1)) { // after the answer: the items, "30:01:01", "6B:00"
            const QStringList parts = field.split(QLatin1Char(':'));
            if (parts.size() >= 2 && parts[0].size() == 2)
                items.insert(parts[0], parts.value(2));
        }
        return items;
    }
    // The items of the last request of that operation or kind; empty if none.
    static QMap<QString, QString> LastRequestTlvs(const CDevsimProcess& device, const QString& what)
    {
        const QStringList lines = Requests(device, what);
        return lines.isEmpty() ? QMap<QString, QString>() : Tlvs(lines.last());
    }

    // kva-devsim's configuration as it stands: its option names ("ssid",
    // "lan-ip", "station-wpa-psk", ...) -> values; index: which of several
    // devices of one kva-devsim. Empty if it wrote none.
    static QMap<QString, QString> DeviceState(const CDevsimProcess& device, int index = 0)
    {
        return device.State(index);
    }

    QString OtherSubnetNet;
    std::unique_ptr<TStartUp> StartUp;
    std::unique_ptr<TDialogRecorder> Dialogs;
    std::unique_ptr<CDevsimProcess> DeviceA, DeviceB;
    QList<WPARAM> Commands; // UM_WIZARD_CMD posted to the application's main window

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (StartUp && watched == Autorun() && e->type() == TMessageEvent::EventType()) {
            const auto* msg = static_cast<TMessageEvent*>(e);
            if (msg->Msg == UM_WIZARD_CMD)
                Commands << msg->WParam;
        }
        return false;
    }

public:
    // What a page must leave behind when its device work has ended.
    static bool ProgressOnScreen()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](QWidget* w) {
            return w->isVisible() && w->inherits("TFormProgress");
        });
    }
    static int WizardWindowsOnScreen()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return int(std::count_if(windows.begin(), windows.end(),
                                 [](QWidget* w) { return w->isVisible() && qobject_cast<TFormMain*>(w); }));
    }
    // A radio button takes clicks on its mark and caption only.
    [[nodiscard]] static bool ClickOption(QAbstractButton* option)
    {
        E2E_VERIFY(option);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        E2E_VERIFY(option->isChecked());
        return true;
    }
    // The engine awaits no reply (any armed time-out has run out).
    [[nodiscard]] static bool WaitForEngineIdle()
    {
        E2E_TRY_VERIFY_WITH_TIMEOUT(!FormUDP->IsWaiting(), E2e::LongWaitMs);
        return true;
    }
    // On the mode page once its read of the device's mode has gone out.
    [[nodiscard]] bool WaitForModePage()
    {
        E2E_VERIFY(WaitForPage(QStringLiteral("FrameWlModeSel1")));
        E2E_TRY_VERIFY_WITH_TIMEOUT(!Requests(*DeviceA, QStringLiteral("kind=get-mode")).isEmpty(), E2e::LongWaitMs);
        return true;
    }
    // There: Next keeps the device's mode and goes on to the page named.
    [[nodiscard]] bool KeepModeTo(const QString& page)
    {
        E2E_VERIFY(WaitForModePage());
        E2E_VERIFY(Click("BtnNext"));
        E2E_VERIFY(WaitForPage(page));
        return true;
    }
    // Types into an address control as a user does: a click in the box
    // given, then key by key to whichever box has the focus then.
    [[nodiscard]] bool TypeAddress(TFrameIPEditRect* control, const QString& keys, int box = 0)
    {
        Main()->activateWindow(); // keys go to the focused box
        E2E_VERIFY(QTest::qWaitForWindowActive(Main()));
        Click(control->Boxes[box]);
        E2E_VERIFY(control->Boxes[box]->hasFocus());
        control->Boxes[box]->selectAll();
        for (const QChar key : keys)
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        return true;
    }
    // On the success page: Exit, "Do you want to exit the Setup Wizard?"
    // answered Yes; the wizard closes.
    [[nodiscard]] bool ExitFromSuccessPage()
    {
        E2E_COMPARE(PageName(), QStringLiteral("FrameSuccess1"));
        const qsizetype asked = Dialogs->Records.size();
        Dialogs->Answers = {IDYES};
        E2E_VERIFY(Click("BtnExit"));
        E2E_TRY_VERIFY_WITH_TIMEOUT(!Main()->isVisible(), E2e::LongWaitMs);
        E2E_COMPARE(Dialogs->Records.size(), asked + 1);
        E2E_COMPARE(Dialogs->Records.last().Text, QStringLiteral("Do you want to exit the Setup Wizard?"));
        return true;
    }
    // Clicks a row of a list as a user does.
    static void ClickRow(QTreeWidget* list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
    }
};

// The frame of every end-to-end test class: QtTest runs these slots around
// the derived class's tests.
class TE2eTest : public QObject {
    Q_OBJECT
public:
    explicit TE2eTest(double timeScale = E2e::TimeScale) : TimeScale(timeScale) {}

private slots:
    void initTestCase()
    {
        QString why;
        if (!InsidePrivateNetwork(&why))
            QSKIP(qPrintable("refusing to open the protocol's sockets: " + why));
        QVERIFY(Kit.SetUp(TimeScale));
    }
    void cleanupTestCase() { Kit.TearDown(); }
    void init() { QVERIFY(Kit.OpenLauncher()); }
    void cleanup()
    {
        Kit.Close();
        g_Var.Session().Reset(); // every test starts a session of its own
    }

protected:
    const double TimeScale;
    TE2eKit Kit;
};

// The wizard window: creation, the page switch protocol, the tables applied
// to real pages, the exit question and the relay of the engine's messages.
#include "Dialogs.h"
#include "GlobalVar.h"
#include "StubPages.h"
#include "TFormMain.h"
#include "TFormProgress.h"
#include "TImage.h"
#include "Timeouts.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A page that talks to the "device" under the progress dialog: its work
// routine sends, the reply comes back through the wizard window.
class TProgressPage : public TFrameBase {
    Q_OBJECT
public:
    using TFrameBase::TFrameBase;
    // Starts the progress dialog whose work posts UM_UDP_REPLY to the application main window with
    // wParam 2 and the given lParam, then returns RunProgress's result. The reply comes back to
    // this page only through the wizard window's relay, so the test covers that route.
    int Run(LPARAM replyResult)
    {
        return RunProgress([replyResult] { PostMessage(ApplicationMainWindow(), UM_UDP_REPLY, 2, replyResult); });
    }
    // Counts each UM_UDP_REPLY and ends progress with 1 for a nonzero lParam and 2 for zero, e.g.
    // lParam 0 makes Run return 2. Answers true for every message.
    bool WndProc(TMessageEvent& msg) override
    {
        if (msg.Msg == UM_UDP_REPLY) {
            ++Replies;
            // Progress is null when a late reply arrives with no dialog open, so the centring
            // check is skipped then and only the count changes.
            if (Progress)
                DialogOverWindow = Progress->geometry().center() == window()->geometry().center();
            EndProgress(msg.LParam ? 1 : 2);
        }
        return true;
    }
    int Replies = 0;
    // True only if, while the dialog was open, its centre matched the top-level window's centre.
    bool DialogOverWindow = false;
};

class TestFormMain : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void createsRegisteredPagesInOrder();
    void firstForwardShowsLicence();
    void switchOrder();
    void leaveRefusalKeepsPage();
    void enterRefusalAfterLeave();
    void sameTargetDoesNothing();
    void unregisteredTargetStays();
    void commitIpStageBeforeSwitch();
    void wirelessProfileAsksContainer();
    void backFromWpsInApModeEntersForward();
    void backOnLicenceClosesWithTwo();
    void backBeforeFirstPageDoesNothing();
    void exitQuestion_data();
    void exitQuestion();
    void relaysEngineMessagesToCurrentPage();
    void captionsAndPagePositionsFromSettings();
    void releasesEveryPage();
    void progressDialogWithRepliesThroughWindow_data();
    void progressDialogWithRepliesThroughWindow();

private:
    std::unique_ptr<TFormMain> MakeForm(std::initializer_list<PageId> missing = {});
    // Unchecked downcast: valid only for ids registered as TStubPage, not for the TProgressPage
    // registered in the progress test.
    TStubPage* Stub(PageId id) { return static_cast<TStubPage*>(m_Form->Page(id)); }
    void Go(PageId id, int direction = PAGE_FORWARD);
    void Command(WPARAM command);

    std::unique_ptr<TFormMain> m_Form;
    QTemporaryDir m_Dir;
};

// Registers the stub pages except those in missing, builds the form and makes it the application
// main window, so PostMessage(ApplicationMainWindow(), ...) and the message relay reach this form.
std::unique_ptr<TFormMain> TestFormMain::MakeForm(std::initializer_list<PageId> missing)
{
    RegisterStubPages(missing);
    auto form = std::make_unique<TFormMain>();
    SetApplicationMainWindow(form.get());
    return form;
}

// Resets shared globals before each test: AP mode, address stage, WPS setup, fixed titles and no
// settings file, so the stubs and captions follow their defaults.
void TestFormMain::init()
{
    Journal().clear();
    g_Var.DeviceMode = DEVICE_AP;
    g_Var.ConfigStage = TConfigStage::Address;
    g_Var.SetupMethod = TSetupMethod::Wps;
    g_Var.AppTitle = QStringLiteral("Setup");
    g_Var.MsgTitle = QStringLiteral("Message title");
    g_Var.Ini.reset();
}

// The form goes first, then the main window pointer, so the pointer never names a destroyed form.
// Every posted event is dropped so none reaches the next test, and the time scale changed by the
// progress test is restored.
void TestFormMain::cleanup()
{
    m_Form.reset();
    SetApplicationMainWindow(nullptr);
    QCoreApplication::removePostedEvents(nullptr);
    Timeouts::SetTestScale(1);
}

// The form posts a forward command when it is built; removing it keeps it from switching pages
// later. The page is then shown directly and the journal cleared, so each test sees only the hooks
// of its own switch.
void TestFormMain::Go(PageId id, int direction)
{
    QCoreApplication::removePostedEvents(m_Form.get()); // the first forward command
    QVERIFY(m_Form->ShowPage(m_Form->Page(id), direction, 0));
    Journal().clear();
}

// Delivers only the form's posted events, so the command is handled before this returns and the
// journal can be checked at once.
void TestFormMain::Command(WPARAM command)
{
    PostMessage(m_Form.get(), UM_WIZARD_CMD, command, 0);
    QCoreApplication::sendPostedEvents(m_Form.get());
}

void TestFormMain::createsRegisteredPagesInOrder()
{
    // Welcome is left unregistered, so it must not be created.
    m_Form = MakeForm({PageId::Welcome});
    QStringList loads;
    for (const QString& line : Journal())
        if (line.endsWith(".LoadLayout"))
            loads << line.section('.', 0, 0);
    QCOMPARE(loads.first(), QStringLiteral("FrameDevList1"));
    // 15 pages are built, from FrameDevList1 first to FrameTutorial21 last; with nothing left out
    // there are 16, as releasesEveryPage counts.
    QCOMPARE(loads.size(), 15);
    QCOMPARE(loads.indexOf("FrameWelcome1"), -1); // not registered, not created
    QCOMPARE(loads.last(), QStringLiteral("FrameTutorial21"));
    TFrameBase* page = m_Form->Page(PageId::SiteSurvey);
    QCOMPARE(page->objectName(), QStringLiteral("FrameSiteSurvey1"));
    // Pages sit in a band 105 pixels down a 600x450 form, 323 pixels high, and stay hidden until
    // switched to.
    QCOMPARE(page->geometry(), QRect(0, 105, 600, 323));
    QVERIFY(page->isHidden());
    QVERIFY(!m_Form->isVisible());
    QCOMPARE(m_Form->ImgBG->geometry(), QRect(0, 0, 600, 450));
    QCOMPARE(m_Form->size(), QSize(600, 450));
    QVERIFY(m_Form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_Form->CurrentPage, nullptr);
}

void TestFormMain::firstForwardShowsLicence()
{
    m_Form = MakeForm();
    Journal().clear();
    // Delivers the forward command posted at creation, which enters the licence page with no
    // previous page.
    QCoreApplication::sendPostedEvents(m_Form.get());
    QCOMPARE(m_Form->CurrentPageId(), PageId::License);
    QCOMPARE(Journal(), QStringList({"FrameLicense1.PageEnter(none,0)", "FrameLicense1.PageShown(none,0)"}));
    QVERIFY(!m_Form->Page(PageId::License)->isHidden());
}

void TestFormMain::switchOrder()
{
    m_Form = MakeForm();
    Go(PageId::Tutorial2);
    Command(WIZ_NEXT);
    // Order of a switch: the old page is asked to leave and the new one to enter before anything
    // is hidden or shown, so a refusal from either leaves the screen unchanged.
    QCOMPARE(Journal(), QStringList({"FrameTutorial21.PageLeave(FrameDevList1,0)",
                                     "FrameDevList1.PageEnter(FrameTutorial21,0)",
                                     "FrameTutorial21.PageHidden(FrameDevList1,0)",
                                     "FrameDevList1.PageShown(FrameTutorial21,0)"}));
    QVERIFY(m_Form->Page(PageId::Tutorial2)->isHidden());
    QVERIFY(!m_Form->Page(PageId::DevList)->isHidden());
    // Going forward records the page left behind; going back clears it again.
    QCOMPARE(m_Form->Page(PageId::DevList)->PrevPage, m_Form->Page(PageId::Tutorial2));
    Command(WIZ_BACK);
    QCOMPARE(m_Form->CurrentPageId(), PageId::Tutorial2);
    QCOMPARE(m_Form->Page(PageId::DevList)->PrevPage, nullptr); // left going back
}

void TestFormMain::leaveRefusalKeepsPage()
{
    m_Form = MakeForm();
    Go(PageId::DevList);
    Stub(PageId::DevList)->RefuseLeave = true;
    Command(WIZ_NEXT);
    // A refused leave stops the switch before the next page is asked to enter; the journal still
    // names FramePassword1 as the target.
    QCOMPARE(Journal(), QStringList({"FrameDevList1.PageLeave(FramePassword1,0)"}));
    QCOMPARE(m_Form->CurrentPageId(), PageId::DevList);
}

void TestFormMain::enterRefusalAfterLeave()
{
    m_Form = MakeForm();
    Go(PageId::DevList);
    Stub(PageId::Password)->RefuseEnter = true;
    Command(WIZ_NEXT);
    // The leave was accepted but the enter refused, so neither PageHidden nor PageShown runs and
    // the old page stays visible.
    QCOMPARE(Journal(), QStringList({"FrameDevList1.PageLeave(FramePassword1,0)",
                                     "FramePassword1.PageEnter(FrameDevList1,0)"}));
    QCOMPARE(m_Form->CurrentPageId(), PageId::DevList);
    QVERIFY(!m_Form->Page(PageId::DevList)->isHidden());
    QVERIFY(m_Form->Page(PageId::Password)->isHidden());
}

void TestFormMain::sameTargetDoesNothing()
{
    m_Form = MakeForm();
    Go(PageId::Success);
    // Switching to the page already shown returns true and calls no hook.
    QVERIFY(m_Form->ShowPage(m_Form->CurrentPage, PAGE_FORWARD, 0));
    QVERIFY(Journal().isEmpty());
}

void TestFormMain::unregisteredTargetStays()
{
    m_Form = MakeForm({PageId::Tutorial2});
    QCoreApplication::sendPostedEvents(m_Form.get());
    Command(WIZ_NEXT); // licence -> tutorial
    Journal().clear();
    // The target is not registered, so the switch calls no hook and the tutorial stays current.
    Command(WIZ_NEXT); // tutorial -> (second tutorial, not built yet)
    QCOMPARE(m_Form->CurrentPageId(), PageId::Tutorial);
    QVERIFY(Journal().isEmpty());
}

void TestFormMain::commitIpStageBeforeSwitch()
{
    m_Form = MakeForm();
    Go(PageId::SetupMethod);
    g_Var.CurIp.LAN_IP = 0x0A000002;
    g_Var.NewIp.LAN_IP = 0;
    CopyText(g_Var.CurWl.WL_SSID, "current");
    CopyText(g_Var.NewWl.WL_SSID, "stale");
    Stub(PageId::SetWlMethod)->RefuseEnter = true;
    // With the dynamic choice, leaving the setup-method page commits the address stage before the
    // target is asked: stage becomes Wireless, NewIp takes CurIp's LAN address and NewWl takes
    // CurWl's SSID, and all of this holds even though the switch is refused.
    Command(WIZ_NEXT); // dynamic choice: commit, then the refused switch
    QCOMPARE(g_Var.ConfigStage, TConfigStage::Wireless);
    QCOMPARE(g_Var.NewIp.LAN_IP, 0x0A000002u);
    QCOMPARE(FieldText(g_Var.NewWl.WL_SSID), std::string_view("current"));
    QCOMPARE(m_Form->CurrentPageId(), PageId::SetupMethod);

    // Stage 1 does not copy again; the static choice leads to the IP page.
    Stub(PageId::SetWlMethod)->RefuseEnter = false;
    // Now in the wireless stage, forward does not copy again, so this edit survives the switch.
    CopyText(g_Var.NewWl.WL_SSID, "edited");
    Command(WIZ_NEXT);
    QCOMPARE(m_Form->CurrentPageId(), PageId::SetWlMethod);
    QCOMPARE(FieldText(g_Var.NewWl.WL_SSID), std::string_view("edited"));
    Command(WIZ_BACK);
    QCOMPARE(m_Form->CurrentPageId(), PageId::SetupMethod);
    g_Var.ConfigStage = TConfigStage::Address;
    // Back at the address stage, the static choice leads to the device IP page and leaves the
    // stage unchanged.
    static_cast<TStubSetupMethod*>(m_Form->Page(PageId::SetupMethod))->StaticIp = true;
    Command(WIZ_NEXT);
    QCOMPARE(m_Form->CurrentPageId(), PageId::DevIPCfg);
    QCOMPARE(g_Var.ConfigStage, TConfigStage::Address);
}

void TestFormMain::wirelessProfileAsksContainer()
{
    m_Form = MakeForm();
    Go(PageId::WlProfile);
    auto* profile = static_cast<TStubWlProfile*>(m_Form->Page(PageId::WlProfile));
    // The first forward is handled inside the profile page (only SubPageForward is logged, the
    // page stays); the second answer lets the container move on to Success.
    profile->ForwardAnswers = {false, true};
    Command(WIZ_NEXT);
    QCOMPARE(Journal(), QStringList({"SubPageForward"}));
    QCOMPARE(m_Form->CurrentPageId(), PageId::WlProfile);
    Command(WIZ_NEXT);
    QCOMPARE(m_Form->CurrentPageId(), PageId::Success);
    Go(PageId::WlProfile);
    profile->BackAnswers = {true};
    g_Var.DeviceMode = DEVICE_WBRIDGE;
    g_Var.SetupMethod = TSetupMethod::Manual;
    // The back target depends on the globals: wireless bridge with manual setup leads back to the
    // site survey.
    Command(WIZ_BACK);
    QCOMPARE(Journal().first(), QStringLiteral("SubPageBack"));
    QCOMPARE(m_Form->CurrentPageId(), PageId::SiteSurvey);
}

void TestFormMain::backFromWpsInApModeEntersForward()
{
    m_Form = MakeForm();
    Go(PageId::WPSMethod);
    Command(WIZ_BACK);
    // In AP mode back from WPS runs the same four hooks as a forward switch, and SetWlMethod
    // records WPSMethod as its previous page, unlike a normal back.
    QCOMPARE(Journal(), QStringList({"FrameWPSMethod1.PageLeave(FrameSetWlMethod1,0)",
                                     "FrameSetWlMethod1.PageEnter(FrameWPSMethod1,0)",
                                     "FrameWPSMethod1.PageHidden(FrameSetWlMethod1,0)",
                                     "FrameSetWlMethod1.PageShown(FrameWPSMethod1,0)"}));
    QCOMPARE(m_Form->Page(PageId::SetWlMethod)->PrevPage, m_Form->Page(PageId::WPSMethod));
}

void TestFormMain::backOnLicenceClosesWithTwo()
{
    m_Form = MakeForm();
    QCoreApplication::sendPostedEvents(m_Form.get());
    m_Form->show();
    m_Form->setResult(0);
    // Back on the licence page closes the form with result 2 but keeps the licence current for the
    // next opening.
    Command(WIZ_BACK);
    QCOMPARE(m_Form->result(), 2);
    QVERIFY(!m_Form->isVisible());
    QCOMPARE(m_Form->CurrentPageId(), PageId::License); // kept for the next opening
}

void TestFormMain::backBeforeFirstPageDoesNothing()
{
    m_Form = MakeForm();
    QCoreApplication::removePostedEvents(m_Form.get()); // the first forward command
    m_Form->setResult(0);
    Journal().clear();
    // With the first forward command removed there is no current page, so back neither switches
    // nor closes.
    Command(WIZ_BACK);
    QCOMPARE(m_Form->CurrentPage, nullptr);
    QCOMPARE(m_Form->result(), 0);
    QVERIFY(Journal().isEmpty());
}

void TestFormMain::exitQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("No stays") << int(IDNO) << 0;
    QTest::newRow("Yes ends") << int(IDYES) << 1;
    // Only IDNO keeps the wizard open; any other answer, Cancel included, closes it with result 1.
    QTest::newRow("anything but No ends") << int(IDCANCEL) << 1;
}

void TestFormMain::exitQuestion()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    m_Form = MakeForm();
    Go(PageId::Password);
    m_Form->show();
    m_Form->setResult(0);
    TDialogRecorder dialogs;
    // The recorder hands out this answer for the next message box.
    dialogs.Answers = {answer};
    Command(WIZ_EXIT);
    QCOMPARE(dialogs.Records.size(), 1);
    const DialogRecord& box = dialogs.Records.first();
    QCOMPARE(box.Text, QStringLiteral("Do you want to exit the Setup Wizard?"));
    QCOMPARE(box.Title, QStringLiteral("Message title"));
    // The exit question takes its title from g_Var.MsgTitle, shows no icon and offers Yes/No.
    QCOMPARE(int(box.Icon), int(MsgIcon::None));
    QCOMPARE(int(box.Buttons), int(MsgButtons::YesNo));
    QCOMPARE(m_Form->result(), result);
    QCOMPARE(m_Form->isVisible(), result == 0);
    QCOMPARE(m_Form->CurrentPageId(), PageId::Password);
}

void TestFormMain::relaysEngineMessagesToCurrentPage()
{
    m_Form = MakeForm();
    QCoreApplication::removePostedEvents(m_Form.get()); // the first forward command
    // Sent before any page is current; the page later shows no messages, so the reply was dropped,
    // not held back.
    PostMessage(m_Form.get(), UM_UDP_REPLY, 6, 1);      // before any page: dropped
    QCoreApplication::sendPostedEvents(m_Form.get());
    Go(PageId::License);
    auto* page = Stub(PageId::License);
    QVERIFY(page->Messages.isEmpty());
    // The three engine messages reach the current page with wParam and negative lParam unchanged;
    // UM_SOCKET_NOTIFY does not reach it.
    for (unsigned msg : {UM_UDP_REPLY, UM_UDP_TIMEOUT, UM_UDP_EVENT, UM_SOCKET_NOTIFY})
        PostMessage(m_Form.get(), msg, 150, -7);
    QCoreApplication::sendPostedEvents(m_Form.get());
    QCOMPARE(page->Messages.size(), 3);
    QCOMPARE(page->Messages[0].Msg, UM_UDP_REPLY);
    QCOMPARE(page->Messages[1].Msg, UM_UDP_TIMEOUT);
    QCOMPARE(page->Messages[2].Msg, UM_UDP_EVENT);
    for (const TMessageEvent& m : page->Messages) {
        QCOMPARE(m.WParam, WPARAM(150));
        QCOMPARE(m.LParam, LPARAM(-7));
    }
    // Only the current page receives relayed messages.
    QCOMPARE(Stub(PageId::DevList)->Messages.size(), 0);
}

void TestFormMain::captionsAndPagePositionsFromSettings()
{
    const QString path = m_Dir.filePath("main.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[FormMain]\nFormMain=Wizard caption\n"
               "[FormMain_FrameLicense1_CtrlPos]\nProbe=7,9,30,12\n"
               "[FormMain_FrameLicense1_Visible]\nProbe=0\n");
    file.close();
    g_Var.Ini = std::make_unique<CThreadIni>(path);
    // Only the licence page is registered, holding a QLabel named Probe for the settings to move
    // and hide.
    ClearPageRegistry();
    RegisterPage(PageId::License, [](QWidget* parent) {
        auto* page = new TStubPage(parent);
        (new QLabel(page))->setObjectName(QStringLiteral("Probe"));
        return page;
    });
    m_Form = std::make_unique<TFormMain>();
    QCOMPARE(m_Form->windowTitle(), QStringLiteral("Wizard caption"));
    auto* probe = m_Form->Page(PageId::License)->findChild<QLabel*>(QStringLiteral("Probe"));
    // Four numbers give position and size; Visible=0 hides the control.
    QCOMPARE(probe->geometry(), QRect(7, 9, 30, 12));
    QVERIFY(probe->isHidden());
    g_Var.Ini.reset();
}

void TestFormMain::releasesEveryPage()
{
    m_Form = MakeForm();
    Journal().clear();
    m_Form.reset();
    // Destroying the form releases each of the 16 stub pages and clears the FormMain global.
    QCOMPARE(Journal().filter(".ReleasePage").size(), 16);
    QCOMPARE(FormMain, nullptr);
}

void TestFormMain::progressDialogWithRepliesThroughWindow_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("result");
    QTest::newRow("accepted") << 1 << 1;
    QTest::newRow("refused") << 0 << 2;
}

void TestFormMain::progressDialogWithRepliesThroughWindow()
{
    QFETCH(int, reply);
    QFETCH(int, result);
    // Shortens the dialog's timing so the test runs fast; cleanup restores the scale.
    Timeouts::SetTestScale(0.01);
    RegisterStubPages();
    // Registered after the stubs, so DevList is built as a TProgressPage.
    RegisterPage(PageId::DevList, [](QWidget* parent) { return new TProgressPage(parent); });
    m_Form = std::make_unique<TFormMain>();
    SetApplicationMainWindow(m_Form.get());
    Go(PageId::DevList);
    // A fixed, shown geometry lets the page compare the dialog's centre with the window's.
    m_Form->setGeometry(50, 40, 600, 450);
    m_Form->show();
    auto* page = static_cast<TProgressPage*>(m_Form->Page(PageId::DevList));
    // Reply 1 ends progress with 1; reply 0 ends it with 2, as the data rows expect.
    QCOMPARE(page->Run(reply), result);
    QCOMPARE(page->Replies, 1);
    QVERIFY(page->DialogOverWindow);
    // The page's dialog pointer is cleared once the dialog has ended.
    QCOMPARE(page->Progress, nullptr);
    // A late reply, with no dialog: the page sees it, nothing is ended.
    PostMessage(m_Form.get(), UM_UDP_REPLY, 2, 1);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(page->Replies, 2);
}

QTEST_MAIN(TestFormMain)
#include "tst_FormMain.moc"

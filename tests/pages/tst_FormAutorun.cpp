// The launcher: the user-guide fold, registration and quick guide entries,
// the relay to the wizard, and the wizard's modal results.
#include "Dialogs.h"
#include "PageTestUtil.h"
#include "Shell.h"
#include "TFormAutorun.h"
#include "TFrameLicense.h"
#include "TGWImage.h"
#include "TTrifaceBtn.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Tests for the launcher window. Each test builds its own launcher in L, and where needed a wizard
// through the fixture F, and checks buttons, settings, relayed messages and the wizard's modal
// runs.
class TestFormAutorun : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowAndCaption();
    void userGuideFolds();
    void registration_data();
    void registration();
    void quickGuideFolder_data();
    void quickGuideFolder();
    void relaysToWizardWhileHidden();
    void backFromLicenceReturnsAndReopensSamePage();
    void exitQuestionNoThenYes();
    void exitButtonEndsProgram();
    void keyboardReachesEveryEntry_data();
    void keyboardReachesEveryEntry();
    void wizardCentredAndKeepsItsPlace();
    void windowPictureWithinScreen_data();
    void windowPictureWithinScreen();

private:
    // Runs `inside` once the wizard's modal loop is running, then clicks
    // "Setup Wizard"; returns when the wizard has closed.
    void OpenWizard(const std::function<void()>& inside);
    std::unique_ptr<TPageFixture> F;
    std::unique_ptr<TFormAutorun> L;
    std::unique_ptr<TShellRecorder> m_Shell;
};

void TestFormAutorun::init()
{
    F = std::make_unique<TPageFixture>();
    // Set after the fixture, before any launcher exists, so windowAndCaption can compare the
    // launcher's caption with this text.
    g_Var.AppTitle = QStringLiteral("KVA-410BRX Setup Wizard");
    // The tests compare its Opened list with the paths and addresses the launcher handed on to be
    // opened.
    m_Shell = std::make_unique<TShellRecorder>();
}

void TestFormAutorun::cleanup()
{
    // The launcher goes first, while the wizard and settings the fixture owns still exist; the
    // fixture's destructor then clears the main window, posted events and session.
    L.reset();
    F.reset();
    m_Shell.reset();
}

void TestFormAutorun::OpenWizard(const std::function<void()>& inside)
{
    // Queued, so this runs inside the wizard's modal loop that the click starts. `inside` must end
    // the wizard, directly or by a posted command, or the click never returns.
    QTimer::singleShot(0, L.get(), [this, inside] {
        QVERIFY(!L->isVisible());
        QVERIFY(F->Form->isVisible());
        inside();
    });
    L->BtnSetupWizard->click();
}

void TestFormAutorun::windowAndCaption()
{
    // Written before the launcher is built: only BtnExit gets a stored position, so the Setup
    // Wizard button keeps its designed geometry.
    F->WriteSettings("[FormAutorun_CtrlPos]\nBtnExit=356,300\n");
    L = std::make_unique<TFormAutorun>();
    QCOMPARE(FormAutorun, L.get());
    QCOMPARE(L->windowTitle(), QStringLiteral("KVA-410BRX Setup Wizard"));
    QCOMPARE(L->size(), QSize(600, 450));
    QVERIFY(L->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(L->BtnSetupWizard->geometry(), QRect(356, 94, 197, 32));
    QCOMPARE(L->BtnExit->pos(), QPoint(356, 300));
    QVERIFY(L->BtnUG_UG->isHidden());
    QVERIFY(L->BtnUG_QIG->isHidden());
}

void TestFormAutorun::userGuideFolds()
{
    L = std::make_unique<TFormAutorun>();
    const QPoint reg = L->BtnProductReg->pos(), exit = L->BtnExit->pos();
    L->BtnUG->click();
    // Unfolding shifts every entry below the user guide down by 48 pixels and shows its two
    // sub-entries; a second click restores both.
    QVERIFY(L->SubMenuOpened);
    QCOMPARE(L->BtnProductReg->pos(), reg + QPoint(0, 48));
    QCOMPARE(L->BtnExit->pos(), exit + QPoint(0, 48));
    QVERIFY(!L->BtnUG_UG->isHidden());
    QVERIFY(!L->BtnUG_QIG->isHidden());
    L->BtnUG->click();
    QVERIFY(!L->SubMenuOpened);
    QCOMPARE(L->BtnProductReg->pos(), reg);
    QCOMPARE(L->BtnExit->pos(), exit);
    QVERIFY(L->BtnUG_UG->isHidden());
    QVERIFY(L->BtnUG_QIG->isHidden());
}

void TestFormAutorun::registration_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("opened");
    // An empty value opens nothing. A relative name is joined to g_Var.ExePath, which ends in '/',
    // and an address is passed on unchanged.
    QTest::newRow("empty does nothing") << QByteArray("[Product]\nProductReg=\n") << QStringList();
    // A relative name is the program's folder's (marked "@/" here).
    QTest::newRow("document") << QByteArray("[Product]\nProductReg=Registration.html\n")
                              << QStringList({"@/Registration.html"});
    QTest::newRow("address") << QByteArray("[Product]\nProductReg=https://example.com/register\n")
                             << QStringList({"https://example.com/register"});
}

void TestFormAutorun::registration()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, opened);
    F->WriteSettings(settings);
    L = std::make_unique<TFormAutorun>();
    L->BtnProductReg->click();
    // Turns the "@/" mark into the temporary program folder, e.g. "@/Registration.html" becomes
    // that folder's path followed by "/Registration.html".
    opened.replaceInStrings(QStringLiteral("@/"), g_Var.ExePath);
    QCOMPARE(m_Shell->Opened, opened);
}

void TestFormAutorun::quickGuideFolder_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("opened");
    // Without a QIG key the folder named QIG in the program folder is opened; a relative name is
    // joined to the program folder, and an absolute path is kept as it stands.
    QTest::newRow("default") << QByteArray() << QStringLiteral("@/QIG");
    QTest::newRow("named") << QByteArray("[Product]\nQIG=Guides/Quick\n") << QStringLiteral("@/Guides/Quick");
    QTest::newRow("absolute") << QByteArray("[Product]\nQIG=/media/disc/QIG\n") << QStringLiteral("/media/disc/QIG");
}

void TestFormAutorun::quickGuideFolder()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, opened);
    F->WriteSettings(settings);
    L = std::make_unique<TFormAutorun>();
    // Unfolds first, so the quick guide entry is on show before its Clicked signal is sent.
    L->BtnUG->click();
    emit L->BtnUG_QIG->Clicked();
    opened.replace(QStringLiteral("@/"), g_Var.ExePath);
    QCOMPARE(m_Shell->Opened, QStringList({opened}));
}

void TestFormAutorun::relaysToWizardWhileHidden()
{
    L = std::make_unique<TFormAutorun>();
    // Made the main window before CreateWizard, so the fixture leaves it in place and messages
    // posted to the main window go through the launcher.
    SetApplicationMainWindow(L.get());
    F->CreateWizard();
    QVERIFY(F->Form->ShowPage(F->Form->Page(PageId::DevList), PAGE_BACK, 0));
    auto* page = F->Page<TStubPage>(PageId::DevList);
    L->hide();
    // All three messages go to the launcher, which is hidden, and must reach the wizard's current
    // page with wParam 2 and lParam 1 unchanged.
    for (unsigned msg : {UM_UDP_REPLY, UM_UDP_TIMEOUT, UM_UDP_EVENT})
        PostMessage(ApplicationMainWindow(), msg, 2, 1);
    PostMessage(ApplicationMainWindow(), UM_WIZARD_CMD, WIZ_NEXT, 0);
    TPageFixture::Settle();
    // The stub page records only the three relayed messages; WIZ_NEXT is handled by the wizard,
    // which moves from DevList to Password.
    QCOMPARE(page->Messages.size(), 3);
    QCOMPARE(page->Messages[2].Msg, UM_UDP_EVENT);
    QCOMPARE(page->Messages[2].WParam, WPARAM(2));
    QCOMPARE(page->Messages[2].LParam, LPARAM(1));
    QCOMPARE(F->Form->CurrentPageId(), PageId::Password); // the command reached the wizard too
}

void TestFormAutorun::keyboardReachesEveryEntry_data()
{
    QTest::addColumn<bool>("unfolded");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("folded") << false
                            << QStringList{"Setup Wizard", "User Guide", "Product Registration", "Exit"};
    QTest::newRow("unfolded") << true
                              << QStringList{"Setup Wizard", "User Guide", "User Guide document",
                                             "Quick Installation Guide", "Product Registration", "Exit"};
}

// Tab goes down the launcher's entries, the unfolded ones included, and a
// screen reader hears each one's name.
void TestFormAutorun::keyboardReachesEveryEntry()
{
    QFETCH(bool, unfolded);
    QFETCH(QStringList, order);
    L = std::make_unique<TFormAutorun>();
    // Shown and made active so that focus and Tab key handling work; without an active window
    // focusWidget() may be null.
    L->show();
    L->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(L.get()));
    if (unfolded)
        L->BtnUG->click();
    L->BtnSetupWizard->setFocus();
    QStringList heard;
    // Each entry's accessible name is read before Tab is pressed, so the Tab after the last entry
    // is not checked. Unfolding puts the two guide entries between "User Guide" and "Product
    // Registration".
    for (qsizetype i = 0; i < order.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        heard << QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(heard, order);
}

void TestFormAutorun::wizardCentredAndKeepsItsPlace()
{
    L = std::make_unique<TFormAutorun>();
    SetApplicationMainWindow(L.get());
    F->CreateWizard();
    // The wizard is centred on the launcher when it is created and again on its first opening.
    QCOMPARE(F->Form->geometry().center(), L->geometry().center());
    OpenWizard([&] {
        QCOMPARE(F->Form->geometry().center(), L->geometry().center());
        // Moved by (30, 20), then closed with result 2; the second opening must keep this place
        // instead of centring again.
        F->Form->move(F->Form->pos() + QPoint(30, 20));
        F->Form->done(2);
    });
    const QPoint moved = F->Form->pos();
    OpenWizard([&] {
        QCOMPARE(F->Form->pos(), moved);
        F->Form->done(2);
    });
}

void TestFormAutorun::backFromLicenceReturnsAndReopensSamePage()
{
    L = std::make_unique<TFormAutorun>();
    SetApplicationMainWindow(L.get());
    F->CreateWizard();
    L->show();
    auto* licence = F->Page<TFrameLicense>(PageId::License);
    // The settings start with the licence not accepted, so the wizard opens on the licence; Back
    // from it closes the wizard and shows the launcher again.
    OpenWizard([&] {
        QCOMPARE(F->Form->CurrentPage, licence);
        licence->BtnBack->click();
    });
    QVERIFY(L->isVisible());
    QVERIFY(!F->Form->isVisible());

    // Again: the licence is still on show; tick, go on, and back from the
    // first tutorial returns to the launcher as well.
    OpenWizard([&] {
        QCOMPARE(F->Form->CurrentPage, licence);
        licence->ChkAccept->click();
        licence->BtnNext->click();
        // Deferred to the event loop, by which time the accepted licence has moved the wizard to
        // the first tutorial; WIZ_BACK then reaches the wizard through the launcher.
        QTimer::singleShot(0, L.get(), [&] {
            QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial);
            PostMessage(ApplicationMainWindow(), UM_WIZARD_CMD, WIZ_BACK, 0);
        });
    });
    QVERIFY(L->isVisible());
    // A third opening returns to the page that was on show, the first tutorial, and Back from it
    // closes the wizard again.
    OpenWizard([&] {
        QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial);
        PostMessage(ApplicationMainWindow(), UM_WIZARD_CMD, WIZ_BACK, 0);
    });
    QVERIFY(L->isVisible());
}

void TestFormAutorun::exitQuestionNoThenYes()
{
    L = std::make_unique<TFormAutorun>();
    SetApplicationMainWindow(L.get());
    F->CreateWizard();
    L->show();
    QSignalSpy closed(L.get(), &TFormAutorun::Closed);
    TDialogRecorder dialogs;
    // Answers in order: No to the first exit question, Yes to the second.
    dialogs.Answers = {IDNO, IDYES};
    OpenWizard([&] {
        PostMessage(ApplicationMainWindow(), UM_WIZARD_CMD, WIZ_EXIT, 0);
        QTimer::singleShot(0, L.get(), [&] {
            QCOMPARE(dialogs.Records.size(), 1); // answered No: still in the wizard
            QVERIFY(F->Form->isVisible());
            QCOMPARE(closed.size(), 0);
            PostMessage(ApplicationMainWindow(), UM_WIZARD_CMD, WIZ_EXIT, 0);
        });
    });
    // Both questions are the same one; after Yes, the launcher and the wizard are hidden and
    // Closed is emitted once.
    QCOMPARE(dialogs.Records.size(), 2);
    QCOMPARE(dialogs.Records[1].Text, QStringLiteral("Do you want to exit the Setup Wizard?"));
    QVERIFY(!L->isVisible());
    QVERIFY(!F->Form->isVisible());
    QCOMPARE(closed.size(), 1);
}

void TestFormAutorun::exitButtonEndsProgram()
{
    L = std::make_unique<TFormAutorun>();
    L->show();
    QSignalSpy closed(L.get(), &TFormAutorun::Closed);
    // The launcher's Exit button emits Closed once and hides the launcher.
    L->BtnExit->click();
    QCOMPARE(closed.size(), 1);
    QVERIFY(!L->isVisible());
}

void TestFormAutorun::windowPictureWithinScreen_data()
{
    QTest::addColumn<bool>("wizard"); // else the launcher
    QTest::addColumn<QString>("background"); // its [<window>_CtrlPos] value, or none
    QTest::addColumn<QSize>("size");         // of the window; empty: its screen's
    // The same four cases for each window. A background of 640 by 480 grows the window to that
    // size; one 100000 wide, or one placed at 8000,8000, gives a window as large as the screen's
    // available area.
    for (const bool wizard : {true, false}) {
        const char* name = wizard ? "wizard" : "launcher";
        QTest::addRow("%s as designed", name) << wizard << QString() << QSize(600, 450);
        QTest::addRow("%s, background a little larger", name) << wizard << "0,0,640,480" << QSize(640, 480);
        QTest::addRow("%s, background 100000 wide", name) << wizard << "0,0,100000,100000" << QSize();
        QTest::addRow("%s, background far off", name) << wizard << "8000,8000,600,450" << QSize();
    }
}

// A window sized to its content never outgrows its screen: the picture it
// holds for its pixels (its backing store) stays small whatever the
// settings file makes of its background.
void TestFormAutorun::windowPictureWithinScreen()
{
    QFETCH(bool, wizard);
    QFETCH(QString, background);
    QFETCH(QSize, size);
    const QString section = wizard ? QStringLiteral("FormMain") : QStringLiteral("FormAutorun");
    // Each window reads its own section, e.g. "[FormMain_CtrlPos]\nImgBG=0,0,640,480\n" for the
    // wizard. The file must be written before the window is built.
    if (!background.isEmpty())
        F->WriteSettings(QStringLiteral("[%1_CtrlPos]\nImgBG=%2\n").arg(section, background).toUtf8());
    QWidget* window = nullptr;
    if (wizard) {
        F->CreateWizard();
        window = F->Form.get();
    } else {
        L = std::make_unique<TFormAutorun>();
        window = L.get();
    }
    const QSize screen = window->screen()->availableGeometry().size();
    // A screen smaller than 640 by 480 would cap the "a little larger" rows too, so it is checked
    // first.
    QVERIFY(screen.width() >= 640 && screen.height() >= 480);
    QCOMPARE(window->size(), size.isEmpty() ? screen : size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The backing store exists only once the window has been shown and exposed; on failure its
    // size is shown in the message.
    const QSize held = window->backingStore()->size();
    QVERIFY2(held.width() <= screen.width() && held.height() <= screen.height(),
             qPrintable(QStringLiteral("%1 x %2 held").arg(held.width()).arg(held.height())));
}

// Builds the application, then runs each slot with init before it and cleanup after it.
QTEST_MAIN(TestFormAutorun)
#include "tst_FormAutorun.moc"

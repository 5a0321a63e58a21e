// The built pages with a keyboard and a screen reader: Enter presses the
// page's default action, Tab goes from top to bottom, and every control a
// user can reach has a name.
#include "DevicePageKit.h"
#include "TFrameLicense.h"
#include "TSortListView.h"
#include "TTrifaceBtn.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

// Opens the licence, device list and login pages in a shown and active TFormMain and checks them
// as a keyboard user and a screen reader meet them. It covers which page a Return press leads to
// from a given focus, where the focus lands after a page switch, the order Tab visits controls,
// including when settings move one, and that each visible tab stop has an accessible name. OpenOn
// builds the form and walks to the page asked for, and each test then works from
// QApplication::focusWidget(). PageId is declared a metatype so it can be a test data column.
Q_DECLARE_METATYPE(PageId)

namespace {
// The MAC of the single device the fixture adds, so the device list has one row.
const MacAddress DevMac{0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
}

class TestPageKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enterPressesDefault_data();
    void enterPressesDefault();
    void focusLeavesTheHiddenPage_data();
    void focusLeavesTheHiddenPage();
    void tabTopToBottom_data();
    void tabTopToBottom();
    void everyStopHasAName_data();
    void everyStopHasAName();

private:
    // Rebuilt in init and released in cleanup. The form itself is created in OpenOn so that
    // settings written by a test row apply to it.
    std::unique_ptr<TDevicePageFixture> F;
    // The licence, device list and login pages, shown in an active window.
    void OpenOn(PageId page, bool ticked = false);
};

void TestPageKeyboard::init()
{
    F = std::make_unique<TDevicePageFixture>();
    // The settings name this file, so the licence page has text to show and to focus.
    F->WriteFile(QStringLiteral("License.txt"), "The licence text.");
    F->WriteSettings("[Product]\nLicense=License.txt\n");
    RegisterStubPages();
    TPageFixture::Use<TFrameLicense>(PageId::License);
    // One device, so the device list holds a row once discovery ends.
    F->AddDevice(DevMac, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
}

void TestPageKeyboard::cleanup() { F.reset(); }

void TestPageKeyboard::OpenOn(PageId page, bool ticked)
{
    TPageFixture::Use<TFrameDevList>(PageId::DevList);
    TPageFixture::Use<TFramePassword>(PageId::Password);
    // The form is built only after any per-row settings have been written, because tabTopToBottom
    // writes its layout and then calls OpenOn.
    F->Form = std::make_unique<TFormMain>();
    SetApplicationMainWindow(F->Form.get());
    F->Settle();
    F->Form->show();
    F->Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F->Form.get()));
    // For the licence page the box is ticked as the row asks. For any later page it is always
    // ticked, since the licence's Next is off while the box is clear.
    F->Page<TFrameLicense>(PageId::License)->ChkAccept->setChecked(ticked || page != PageId::License);
    if (page == PageId::License)
        return;
    F->Go(PageId::DevList);
    // Discovery is ended before a row is selected, so the list holds the device and Configure or
    // Enter have a device to act on.
    F->EndDiscovery();
    F->DevList()->LvDevList->setCurrentItem(F->DevList()->LvDevList->topLevelItem(0));
    if (page == PageId::Password) { // with the device chosen
        F->DevList()->BtnCfg->click();
        F->Settle();
    }
    // Fails early when the walk did not reach the page, before any keyboard check runs.
    QCOMPARE(F->Form->CurrentPageId(), page);
}

void TestPageKeyboard::enterPressesDefault_data()
{
    QTest::addColumn<PageId>("page");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<PageId>("after");
    QTest::newRow("licence ticked, in the text") << PageId::License << true << "REdtLicense" << PageId::Tutorial;
    QTest::newRow("licence ticked, on the box") << PageId::License << true << "ChkAccept" << PageId::Tutorial;
    QTest::newRow("licence unticked: Next is off") << PageId::License << false << "ChkAccept" << PageId::License;
    // Enter acts on the focused button: on Back the licence closes the wizard, and on Refresh the
    // list page stays.
    QTest::newRow("licence, focus on Back") << PageId::License << true << "BtnBack" << PageId::None;
    QTest::newRow("device list, in the list") << PageId::DevList << false << "LvDevList" << PageId::Password;
    QTest::newRow("device list, on Refresh") << PageId::DevList << false << "BtnRefresh" << PageId::DevList;
    QTest::newRow("login, in the password box") << PageId::Password << false << "EdtPassword" << PageId::WlModeSel;
    QTest::newRow("login, on Login") << PageId::Password << false << "BtnLogin" << PageId::WlModeSel;
}

// PageId::None: the wizard closed (Back on the licence).
void TestPageKeyboard::enterPressesDefault()
{
    QFETCH(PageId, page);
    QFETCH(bool, ticked);
    QFETCH(QString, focus);
    QFETCH(PageId, after);
    OpenOn(page, ticked);
    // Looked up by object name under the page shown, so the name must be unique there.
    QWidget* target = F->Form->Page(page)->findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Return);
    F->Settle();
    // PageId::None stands for a closed wizard, checked by the form being hidden.
    if (after == PageId::None)
        QVERIFY(!F->Form->isVisible());
    else
        QCOMPARE(F->Form->CurrentPageId(), after);
}

void TestPageKeyboard::focusLeavesTheHiddenPage_data()
{
    QTest::addColumn<bool>("otherWindowActive");
    QTest::newRow("wizard active") << false;
    QTest::newRow("another window active") << true; // as after a dialog, without a window manager
}

// After a page switch the keys go to the page on show, not to the control
// that had the focus on the page now hidden.
void TestPageKeyboard::focusLeavesTheHiddenPage()
{
    QFETCH(bool, otherWindowActive);
    OpenOn(PageId::License, true);
    auto* licence = F->Page<TFrameLicense>(PageId::License);
    licence->ChkAccept->setFocus();
    // When active, this window takes the activation the way a dialog would. The check below must
    // still find the focus on the new page.
    QWidget other;
    if (otherWindowActive) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    licence->findChild<TTrifaceBtn*>(QStringLiteral("BtnNext"))->click();
    F->Settle();
    QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial);
    QWidget* focus = F->Form->focusWidget();
    QVERIFY(focus && focus->isVisible());
    // The focus is the page on show or one of its descendants, never a control left on the hidden
    // licence page.
    QVERIFY(focus == F->Form->CurrentPage || F->Form->CurrentPage->isAncestorOf(focus));
}

void TestPageKeyboard::tabTopToBottom_data()
{
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("licence") << PageId::License << QByteArray()
                             << QStringList{"REdtLicense", "ChkAccept", "BtnExit", "BtnBack", "BtnNext"};
    QTest::newRow("device list") << PageId::DevList << QByteArray()
                                 << QStringList{"LvDevList", "BtnRefresh", "BtnExit", "BtnBack", "BtnCfg"};
    // Positions from the settings decide, not the order of creation.
    QTest::newRow("device list, Refresh moved above the list")
        << PageId::DevList << QByteArray("[FormMain_FrameDevList1_CtrlPos]\nBtnRefresh=436,20,85,21\n")
        << QStringList{"BtnRefresh", "LvDevList", "BtnExit", "BtnBack", "BtnCfg"};
    QTest::newRow("device list, Exit moved right of Configure")
        << PageId::DevList << QByteArray("[FormMain_FrameDevList1_CtrlPos]\nBtnExit=500,295,85,21\n")
        << QStringList{"LvDevList", "BtnRefresh", "BtnBack", "BtnCfg", "BtnExit"};
    QTest::newRow("login") << PageId::Password << QByteArray()
                           << QStringList{"EdtPassword", "BtnExit", "BtnBack", "BtnLogin"};
}

void TestPageKeyboard::tabTopToBottom()
{
    QFETCH(PageId, page);
    QFETCH(QByteArray, layout);
    QFETCH(QStringList, order);
    // The [Product] line is written again with the layout, so the licence file is still found when
    // the settings are replaced.
    F->WriteSettings("[Product]\nLicense=License.txt\n" + layout);
    OpenOn(page, true);
    TFrameBase* frame = F->Form->Page(page);
    // The walk starts from the first expected name, and each Tab is sent to whichever widget holds
    // the focus at that moment.
    frame->findChild<QWidget*>(order.first())->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
}

void TestPageKeyboard::everyStopHasAName_data()
{
    QTest::addColumn<PageId>("page");
    QTest::newRow("licence") << PageId::License;
    QTest::newRow("device list") << PageId::DevList;
    QTest::newRow("login") << PageId::Password;
}

void TestPageKeyboard::everyStopHasAName()
{
    QFETCH(PageId, page);
    OpenOn(page, true);
    int stops = 0;
    for (QWidget* w : F->Form->Page(page)->findChildren<QWidget*>()) {
        // A tab stop is a visible widget whose focus policy includes Tab.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
            continue;
        ++stops;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        // The name is trimmed, so whitespace alone fails. The widget's object name is given as the
        // failure message.
        QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName()));
    }
    // A lower bound on the count, so a page that exposes no stops cannot pass with nothing
    // checked.
    QVERIFY(stops >= 4);
}

QTEST_MAIN(TestPageKeyboard)
#include "tst_PageKeyboard.moc"

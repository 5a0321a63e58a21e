// The frame pages in the wizard window: the licence rules, the tutorial and
// licence skip settings, the pages' buttons and skin pictures.
#include "PageTestUtil.h"
#include "Pages.h"
#include "TFormRes.h"
#include "TFrameLicense.h"
#include "TFrameSuccess.h"
#include "TFrameTutorial.h"
#include "TFrameWelcome.h"
#include "TTrifaceBtn.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

// Builds the whole wizard through a page fixture to check the plain frame pages. It covers the
// licence page's loading and its tick-to-continue rule, and the SkipLicense and SkipTutorial
// settings that choose the first page. It also covers skin pictures taken from the global FormRes
// and the command each button posts. Each test makes its own fixture and writes files, settings
// and skin pictures before CreateWizard, because the pages read them while being built. Navigation
// is driven with WIZ_NEXT and WIZ_BACK and checked through the current page id and the form's
// result.
class TestFramePages : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void registersFramePages();
    void licenceLoadedAndTickRequired_data();
    void licenceLoadedAndTickRequired();
    void licenceMissing_data();
    void licenceMissing();
    void acceptedLicencePassesOn();
    void untickDisablesNext();
    void refusedWithoutTickFromElsewhere();
    void skipSettingsOpenOnDeviceList();
    void skipLicenceOnly();
    void tutorialsShowSkinPictures();
    void buttonsPostTheirCommands_data();
    void buttonsPostTheirCommands();
    void successLayout();

private:
    std::unique_ptr<TPageFixture> F;
    // Looks the licence page up anew on each call through the current fixture.
    TFrameLicense* Licence() { return F->Page<TFrameLicense>(PageId::License); }
};

void TestFramePages::cleanup()
{
    F.reset();
    // Frees the skin resources the skin test assigned to the global FormRes.
    delete FormRes;
}

void TestFramePages::registersFramePages()
{
    F = std::make_unique<TPageFixture>();
    // The registry is cleared and refilled, so the form builds each page id from the classes
    // RegisterPages installs.
    ClearPageRegistry();
    RegisterPages();
    TFormMain form;
    QVERIFY(qobject_cast<TFrameWelcome*>(form.Page(PageId::Welcome)));
    QVERIFY(qobject_cast<TFrameLicense*>(form.Page(PageId::License)));
    QVERIFY(qobject_cast<TFrameTutorial*>(form.Page(PageId::Tutorial)));
    QVERIFY(qobject_cast<TFrameTutorial2*>(form.Page(PageId::Tutorial2)));
    QVERIFY(qobject_cast<TFrameSuccess*>(form.Page(PageId::Success)));
    QCOMPARE(form.Page(PageId::Tutorial2)->objectName(), QStringLiteral("FrameTutorial21"));
    QCOMPARE(form.Page(PageId::Tutorial2)->SectionName(), QStringLiteral("TFrameTutorial2"));
    // Discards events the form posted to itself while being built, before it goes out of scope.
    QCoreApplication::removePostedEvents(&form);
}

void TestFramePages::licenceLoadedAndTickRequired_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("shown");
    // CRLF line ends in plain text become single newlines. Rich text is shown as its plain text
    // with the formatting dropped.
    QTest::newRow("plain text") << QByteArray("Terms of use.\r\nSecond line.") << QStringLiteral("Terms of use.\nSecond line.");
    QTest::newRow("rich text") << QByteArray("{\\rtf1\\ansi {\\b Terms} of use.\\par Second line.}")
                               << QStringLiteral("Terms of use.\nSecond line.");
}

void TestFramePages::licenceLoadedAndTickRequired()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, shown);
    F = std::make_unique<TPageFixture>();
    // The file name is read from [Product] License, so the file and the setting are written before
    // the wizard is built.
    F->WriteFile(QStringLiteral("License.rtf"), content);
    F->WriteSettings("[Product]\nLicense=License.rtf\n");
    F->CreateWizard();
    QCOMPARE(F->Form->CurrentPageId(), PageId::License);
    QCOMPARE(Licence()->REdtLicense->toPlainText(), shown);
    QVERIFY(!Licence()->ChkAccept->isChecked());
    QVERIFY(!Licence()->BtnNext->isEnabled());

    Licence()->ChkAccept->click();
    QVERIFY(Licence()->BtnNext->isEnabled());
    Licence()->BtnNext->click();
    F->Settle();
    QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial);
    // Next with the box ticked records acceptance in g_Var.LicenseAccepted and moves on to
    // Tutorial.
    QVERIFY(g_Var.LicenseAccepted);
}

void TestFramePages::licenceMissing_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("no key") << QByteArray();
    QTest::newRow("empty key") << QByteArray("[Product]\nLicense=\n");
    QTest::newRow("missing file") << QByteArray("[Product]\nLicense=Nothing.txt\n");
}

// The page tries to pass itself on; its own PageLeave holds it until ticked.
void TestFramePages::licenceMissing()
{
    QFETCH(QByteArray, settings);
    F = std::make_unique<TPageFixture>();
    F->WriteSettings(settings);
    F->CreateWizard();
    QCOMPARE(F->Form->CurrentPageId(), PageId::License);
    // Without usable text the box stays empty, yet the page still needs the tick before Next is
    // enabled.
    QVERIFY(Licence()->REdtLicense->toPlainText().isEmpty());
    QVERIFY(!Licence()->BtnNext->isEnabled());
    QVERIFY(!g_Var.LicenseAccepted);
    Licence()->ChkAccept->click();
    Licence()->BtnNext->click();
    F->Settle();
    QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial);
}

// Once accepted, a forward entry (from the welcome page) passes the licence
// page on without loading the text again.
void TestFramePages::acceptedLicencePassesOn()
{
    F = std::make_unique<TPageFixture>();
    F->WriteFile(QStringLiteral("License.txt"), "Terms");
    F->WriteSettings("[Product]\nLicense=License.txt\n");
    F->CreateWizard();
    // Ticking and then WIZ_NEXT accepts the licence. The file is changed afterwards, so any reload
    // would show "Changed terms".
    Licence()->ChkAccept->click();
    F->Command(WIZ_NEXT);
    QVERIFY(g_Var.LicenseAccepted);
    F->WriteFile(QStringLiteral("License.txt"), "Changed terms");
    // The welcome page is shown forward by hand, then WIZ_NEXT passes the licence page straight
    // on, and its text still reads "Terms".
    QVERIFY(F->Form->ShowPage(F->Form->Page(PageId::Welcome), PAGE_FORWARD, 0));
    F->Command(WIZ_NEXT);
    QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial);
    QCOMPARE(Licence()->REdtLicense->toPlainText(), QStringLiteral("Terms"));
}

void TestFramePages::untickDisablesNext()
{
    F = std::make_unique<TPageFixture>();
    F->CreateWizard();
    Licence()->ChkAccept->click();
    QVERIFY(Licence()->BtnNext->isEnabled());
    Licence()->ChkAccept->click();
    QVERIFY(!Licence()->BtnNext->isEnabled());
    Licence()->BtnNext->click(); // disabled: nothing posted
    F->Settle();
    QCOMPARE(F->Form->CurrentPageId(), PageId::License);
}

void TestFramePages::refusedWithoutTickFromElsewhere()
{
    F = std::make_unique<TPageFixture>();
    F->WriteFile(QStringLiteral("License.txt"), "Terms");
    F->WriteSettings("[Product]\nLicense=License.txt\n");
    F->CreateWizard();
    // Without the tick, WIZ_NEXT is refused: the page stays and nothing is accepted.
    F->Command(WIZ_NEXT);
    QCOMPARE(F->Form->CurrentPageId(), PageId::License);
    QVERIFY(!g_Var.LicenseAccepted);
    F->Command(WIZ_BACK); // back is always allowed: it closes the wizard
    // 2 is the same result the skip tests expect when Back closes the wizard.
    QCOMPARE(F->Form->result(), 2);
}

// Both skips: the wizard opens on the device list; Back from there passes
// both tutorials back and the first one closes the wizard.
void TestFramePages::skipSettingsOpenOnDeviceList()
{
    F = std::make_unique<TPageFixture>();
    // With SkipTutorial=2 the wizard opens past both tutorials, and skipping the licence also
    // ticks and accepts it.
    F->WriteSettings("[Setting]\nSkipLicense=1\nSkipTutorial=2\n");
    F->CreateWizard();
    QCOMPARE(F->Form->CurrentPageId(), PageId::DevList);
    QVERIFY(g_Var.LicenseAccepted);
    QVERIFY(Licence()->ChkAccept->isChecked());
    // The result is zeroed and the journal cleared, so the 2 and the PageLeave entry can only come
    // from this Back.
    F->Form->setResult(0);
    Journal().clear();
    F->Command(WIZ_BACK);
    QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial);
    QCOMPARE(F->Form->result(), 2);
    QVERIFY(Journal().contains("FrameDevList1.PageLeave(FrameTutorial21,1)"));
}

void TestFramePages::skipLicenceOnly()
{
    F = std::make_unique<TPageFixture>();
    // With SkipTutorial=0 both tutorials are shown in turn and only the licence is passed.
    F->WriteSettings("[Setting]\nSkipLicense=1\nSkipTutorial=0\n");
    F->CreateWizard();
    QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial);
    F->Command(WIZ_NEXT);
    QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial2);
    F->Command(WIZ_BACK);
    QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial);
    F->Form->setResult(0);
    F->Command(WIZ_BACK);
    QCOMPARE(F->Form->result(), 2);
}

void TestFramePages::tutorialsShowSkinPictures()
{
    F = std::make_unique<TPageFixture>();
    FormRes = new TFormRes();
    // Each picture gets its own size and colour, so image comparisons show which skin slot each
    // widget drew from. The tutorial images' geometry takes its size from the picture.
    QPixmap first(516, 270), second(553, 240), background(600, 323), face(85, 21);
    first.fill(Qt::red);
    second.fill(Qt::green);
    background.fill(Qt::blue);
    face.fill(Qt::yellow);
    FormRes->ImgTutorial->SetPicture(first);
    FormRes->ImgTutorial2->SetPicture(second);
    FormRes->ImgFrameBG->SetPicture(background);
    FormRes->ImgBtnN->SetPicture(face);
    F->CreateWizard();
    auto* tutorial = F->Page<TFrameTutorial>(PageId::Tutorial);
    auto* tutorial2 = F->Page<TFrameTutorial2>(PageId::Tutorial2);
    QCOMPARE(tutorial->ImgTutorial->Picture().toImage(), first.toImage());
    QCOMPARE(tutorial->ImgTutorial->geometry(), QRect(42, 10, 516, 270));
    QCOMPARE(tutorial2->ImgTutorial2->Picture().toImage(), second.toImage());
    QCOMPARE(tutorial2->ImgTutorial2->geometry(), QRect(16, 24, 553, 240));
    QCOMPARE(tutorial2->ImgBG->Picture().toImage(), background.toImage());
    QCOMPARE(tutorial2->BtnNext->Face().toImage(), face.toImage());
}

void TestFramePages::buttonsPostTheirCommands_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("command");
    QTest::newRow("welcome exit") << int(PageId::Welcome) << "BtnExit" << int(WIZ_EXIT);
    QTest::newRow("welcome start") << int(PageId::Welcome) << "BtnStart" << int(WIZ_NEXT);
    QTest::newRow("licence exit") << int(PageId::License) << "BtnExit" << int(WIZ_EXIT);
    QTest::newRow("licence back") << int(PageId::License) << "BtnBack" << int(WIZ_BACK);
    QTest::newRow("tutorial next") << int(PageId::Tutorial) << "BtnNext" << int(WIZ_NEXT);
    QTest::newRow("tutorial back") << int(PageId::Tutorial) << "BtnBack" << int(WIZ_BACK);
    QTest::newRow("tutorial 2 exit") << int(PageId::Tutorial2) << "BtnExit" << int(WIZ_EXIT);
    QTest::newRow("success exit") << int(PageId::Success) << "BtnExit" << int(WIZ_EXIT);
    QTest::newRow("success back") << int(PageId::Success) << "BtnBack" << int(WIZ_BACK);
}

void TestFramePages::buttonsPostTheirCommands()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(int, command);
    F = std::make_unique<TPageFixture>();
    F->CreateWizard();
    // A stub page set as the application's main window collects what the buttons post. Each click
    // should give one UM_WIZARD_CMD with the command in WParam and zero in LParam.
    TStubPage receiver(nullptr);
    SetApplicationMainWindow(&receiver);
    auto* b = F->Form->Page(PageId(page))->findChild<TTrifaceBtn*>(button);
    QVERIFY(b);
    // Enabled by hand, so the posted command is tested whatever the page's own enabling rules are.
    b->setEnabled(true);
    b->click();
    F->Settle();
    QCOMPARE(receiver.Messages.size(), 1);
    QCOMPARE(receiver.Messages[0].Msg, UM_WIZARD_CMD);
    QCOMPARE(int(receiver.Messages[0].WParam), command);
    QCOMPARE(receiver.Messages[0].LParam, LPARAM(0));
}

void TestFramePages::successLayout()
{
    F = std::make_unique<TPageFixture>();
    // LbSuccess2's caption comes from the [TFrameSuccess] section, while LbSuccess1 keeps its
    // built-in text. Exit sits at 492,288, the place the device list gives Configure.
    F->WriteSettings("[TFrameSuccess]\nLbSuccess2=Your KVA-410BRX is now configured\n");
    F->CreateWizard();
    auto* success = F->Page<TFrameSuccess>(PageId::Success);
    QCOMPARE(success->BtnExit->pos(), QPoint(492, 288));
    QCOMPARE(success->BtnBack->pos(), QPoint(389, 288));
    QVERIFY(success->BtnNext->isHidden());
    QCOMPARE(success->LbSuccess1->text(), QStringLiteral("Congratulations!"));
    QCOMPARE(success->LbSuccess2->text(), QStringLiteral("Your KVA-410BRX is now configured"));
    // The welcome page's BtnUG is hidden in this setup.
    QVERIFY(F->Page<TFrameWelcome>(PageId::Welcome)->BtnUG->isHidden());
}

QTEST_MAIN(TestFramePages)
#include "tst_FramePages.moc"

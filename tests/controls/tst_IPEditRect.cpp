// The four-box address control: its values and texts, the keyboard rules as
// a table of key sequences, the clean-up when the focus leaves, the two looks.
#include "TFrameIPEditRect.h"
#include "TImage.h"

#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Tests the four-box address control: setting and reading the address as text and as a number,
// typing rules driven by a small key-sequence language, paste clamping, clean-up when the focus
// leaves, the Entered signal, and the enabled and disabled looks. Each test runs in a freshly
// shown, active window that holds the control and an outside line edit, which gives focus
// somewhere to leave to. Box texts are written and read as one string joined with '|', so a table
// row can describe all four boxes at once.
QString BoxTexts(const TFrameIPEditRect& control)
{
    QStringList texts;
    for (int n = 1; n <= 4; ++n)
        texts << control.GetOctetText(n);
    return texts.join(QLatin1Char('|'));
}

// Missing parts clear their box, so "10" sets box 1 and empties boxes 2 to 4.
void SetBoxTexts(TFrameIPEditRect& control, const QString& texts)
{
    const QStringList parts = texts.split(QLatin1Char('|'));
    for (int i = 0; i < 4; ++i)
        control.Boxes[i]->setText(i < parts.size() ? parts[i] : QString());
}

// Returns the 1-based number of the box with focus, or 0 when focus is outside the control.
int FocusedBox(const TFrameIPEditRect& control)
{
    for (int i = 0; i < 4; ++i)
        if (control.Boxes[i]->hasFocus())
            return i + 1;
    return 0;
}
}

class TestIPEditRect : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void texts_data();
    void texts();
    void keys_data();
    void keys();
    void pasteIsCutAndClamped_data();
    void pasteIsCutAndClamped();
    void focusLeaving_data();
    void focusLeaving();
    void enteredOnlyFromOutside();
    void looks();

private:
    std::unique_ptr<QWidget> Window;
    TFrameIPEditRect* Control = nullptr;
    QLineEdit* Outside = nullptr;
};

void TestIPEditRect::init()
{
    Window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(Window.get());
    Control = new TFrameIPEditRect;
    Control->setFixedSize(116, 21);
    Outside = new QLineEdit;
    layout->addWidget(Control);
    layout->addWidget(Outside);
    // Focus and key clicks only take effect in an active window, so init waits for activation
    // before any test runs.
    Window->show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
}

void TestIPEditRect::cleanup() { Window.reset(); }

void TestIPEditRect::texts_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QString>("ipText");
    QTest::addColumn<uint>("value");
    // The value packs the four numbers high byte first: 192, 168, 1, 20 are C0, A8, 01, 14, giving
    // 0xC0A80114.
    QTest::newRow("address") << "192.168.1.20" << "192|168|1|20" << "192.168.1.20" << 0xC0A80114u;
    QTest::newRow("missing parts empty") << "10.1" << "10|1||" << "10.1.0.0" << 0x0A010000u;
    QTest::newRow("empty") << "" << "|||" << "" << 0u;
    // Boxes keep the typed leading zeros, and only the joined text and the value drop them.
    QTest::newRow("leading zeros") << "007.0.0.1" << "007|0|0|1" << "7.0.0.1" << 0x07000001u;
    QTest::newRow("above 255 clamped") << "300.1.1.1" << "255|1|1|1" << "255.1.1.1" << 0xFF010101u;
    QTest::newRow("text cut at non-digit") << "12a.1.1.1" << "12|1|1|1" << "12.1.1.1" << 0x0C010101u;
    QTest::newRow("extra parts ignored") << "1.2.3.4.5" << "1|2|3|4" << "1.2.3.4" << 0x01020304u;
}

void TestIPEditRect::texts()
{
    QFETCH(QString, set);
    Control->SetIPText(set);
    QTEST(BoxTexts(*Control), "boxes");
    QTEST(Control->GetIPText(), "ipText");
    QTEST(uint(Control->GetIPValue()), "value");
    // Box numbers run from 1 to 4, so 0 and 5 give an empty text instead of failing.
    QVERIFY(Control->GetOctetText(0).isEmpty());
    QVERIFY(Control->GetOctetText(5).isEmpty());
}

// keys: characters as typed, "<" Left, ">" Right, "#" Backspace, "^" Shift+Left.
// startCaret -1: the box's whole text selected.
void TestIPEditRect::keys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("startBox");
    QTest::addColumn<int>("startCaret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<int>("focusBox");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("selected");
    QTest::newRow("address with dots") << "|||" << 1 << 0 << "192.168.1.20" << "192|168|1|20" << 4 << 2 << false;
    // The third digit fills the box and moves focus on, so the fourth digit, 1, lands at the start
    // of box 2.
    QTest::newRow("third digit moves on") << "|||" << 1 << 0 << "1921" << "192|1||" << 2 << 1 << false;
    QTest::newRow("dot moves on") << "|||" << 1 << 0 << "1.2" << "1|2||" << 2 << 1 << false;
    QTest::newRow("dot in empty box stays") << "|||" << 1 << 0 << "." << "|||" << 1 << 0 << false;
    QTest::newRow("dot at caret start stays") << "12|||" << 1 << 0 << "." << "12|||" << 1 << 0 << false;
    // A dot after text moves to the next box and selects its whole text, so the next digit would
    // replace it.
    QTest::newRow("dot selects next box") << "12|34||" << 1 << 2 << "." << "12|34||" << 2 << 2 << true;
    QTest::newRow("dot in last box stays") << "1|2|3|4" << 4 << 1 << "." << "1|2|3|4" << 4 << 1 << false;
    // 999 is clamped to 255 when the box fills, and focus moves to box 2 with the caret at 0.
    QTest::newRow("above 255 becomes 255") << "|||" << 1 << 0 << "999" << "255|||" << 2 << 0 << false;
    QTest::newRow("256 becomes 255") << "|||" << 1 << 0 << "256" << "255|||" << 2 << 0 << false;
    QTest::newRow("letters refused") << "|||" << 1 << 0 << "a1b-2" << "12|||" << 1 << 2 << false;
    // The last box has nowhere to move, so the fourth digit is refused and the caret stays at 3.
    QTest::newRow("full last box refuses") << "1|2|3|" << 4 << 0 << "2555" << "1|2|3|255" << 4 << 3 << false;
    QTest::newRow("backspace in empty box") << "10|||" << 2 << 0 << "#" << "10|||" << 1 << 2 << false;
    // The first Backspace deletes the "1" in box 2. The second, in the now empty box, moves to the
    // end of box 1 without deleting there.
    QTest::newRow("backspace edits first") << "10|1||" << 2 << 1 << "##" << "10|||" << 1 << 2 << false;
    QTest::newRow("backspace in first box") << "|||" << 1 << 0 << "#" << "|||" << 1 << 0 << false;
    QTest::newRow("left at start") << "10|20|30|40" << 2 << 0 << "<" << "10|20|30|40" << 1 << 2 << false;
    QTest::newRow("left inside text") << "10|20|30|40" << 2 << 1 << "<" << "10|20|30|40" << 2 << 0 << false;
    QTest::newRow("left in first box") << "10|20|30|40" << 1 << 0 << "<" << "10|20|30|40" << 1 << 0 << false;
    QTest::newRow("shift left stays") << "10|20|30|40" << 2 << 0 << "^" << "10|20|30|40" << 2 << 0 << false;
    QTest::newRow("right at end") << "10|20|30|40" << 1 << 2 << ">" << "10|20|30|40" << 2 << 0 << false;
    QTest::newRow("right in last box") << "10|20|30|40" << 4 << 2 << ">" << "10|20|30|40" << 4 << 2 << false;
    // Right with the whole text selected only ends the selection, leaving the caret at the end of
    // the same box.
    QTest::newRow("right with selection") << "10|20|30|40" << 1 << -1 << ">" << "10|20|30|40" << 1 << 2 << false;
    QTest::newRow("digit replaces selection") << "123|||" << 1 << -1 << "4" << "4|||" << 1 << 1 << false;
    // Left at caret 0 of box 3 jumps to the end of box 2, Backspace deletes its "2", and 5 is
    // typed in its place.
    QTest::newRow("walk left then type") << "1|2||" << 3 << 0 << "<#5" << "1|5||" << 2 << 1 << false;
}

void TestIPEditRect::keys()
{
    QFETCH(QString, start);
    QFETCH(int, startBox);
    QFETCH(int, startCaret);
    QFETCH(QString, keys);
    SetBoxTexts(*Control, start);
    QLineEdit* first = Control->Boxes[startBox - 1];
    first->setFocus();
    // A start caret of -1 selects all of the box's text instead of placing the caret.
    if (startCaret < 0)
        first->selectAll();
    else
        first->setCursorPosition(startCaret);
    for (const QChar key : keys) {
        // The focused widget is looked up again for each key, because keys can move focus to
        // another box.
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        if (key == QLatin1Char('<'))
            QTest::keyClick(target, Qt::Key_Left);
        else if (key == QLatin1Char('^'))
            QTest::keyClick(target, Qt::Key_Left, Qt::ShiftModifier);
        else if (key == QLatin1Char('>'))
            QTest::keyClick(target, Qt::Key_Right);
        else if (key == QLatin1Char('#'))
            QTest::keyClick(target, Qt::Key_Backspace);
        else
            QTest::keyClick(target, key.toLatin1());
    }
    QTEST(BoxTexts(*Control), "boxes");
    QTEST(FocusedBox(*Control), "focusBox");
    // FocusedBox gives 0 if focus left the control, which would index before the first box; every
    // row expects a box number.
    QLineEdit* focused = Control->Boxes[FocusedBox(*Control) - 1];
    QFETCH(bool, selected);
    QCOMPARE(focused->hasSelectedText(), selected);
    if (selected)
        QCOMPARE(focused->selectedText(), focused->text());
    else
        QTEST(focused->cursorPosition(), "caret");
}

void TestIPEditRect::pasteIsCutAndClamped_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("box");
    QTest::newRow("address") << "999.1.2.3" << "255";
    QTest::newRow("long text") << QString(40, QLatin1Char('7')) << "255";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("digits then letters") << "4x2" << "4";
}

void TestIPEditRect::pasteIsCutAndClamped()
{
    QFETCH(QString, pasted);
    QApplication::clipboard()->setText(pasted);
    Control->Boxes[0]->setFocus();
    // paste() reads the clipboard set above, so the result depends on the control filtering that
    // text.
    Control->Boxes[0]->paste();
    QTEST(Control->GetOctetText(1), "box");
    // Whatever was pasted, the box keeps at most three characters.
    QVERIFY(Control->GetOctetText(1).size() <= 3);
}

void TestIPEditRect::focusLeaving_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // A single empty box becomes 0 when focus leaves, but the all-empty row shows that a wholly
    // empty control stays empty.
    QTest::newRow("empty box becomes 0") << "192|168||5" << "192|168|0|5";
    QTest::newRow("leading zeros dropped") << "007|010|0|1" << "7|10|0|1";
    QTest::newRow("all empty stay") << "|||" << "|||";
}

void TestIPEditRect::focusLeaving()
{
    QFETCH(QString, before);
    SetBoxTexts(*Control, before);
    Control->Boxes[1]->setFocus();
    QTEST(BoxTexts(*Control), "before"); // moving inside changes nothing
    Outside->setFocus();
    // Only leaving for the outside line edit applies the clean-up.
    QTEST(BoxTexts(*Control), "after");
}

void TestIPEditRect::enteredOnlyFromOutside()
{
    Outside->setFocus();
    QSignalSpy entered(Control, &TFrameIPEditRect::Entered);
    Control->Boxes[0]->setFocus();
    Control->Boxes[2]->setFocus();
    // Moving from box 1 to box 3 stays inside the control, so only the first entry from outside
    // emits Entered.
    QCOMPARE(entered.count(), 1);
    Outside->setFocus();
    Control->Boxes[3]->setFocus();
    // After leaving again, entering at box 4 counts as a new entry, bringing the count to 2.
    QCOMPARE(entered.count(), 2);
}

void TestIPEditRect::looks()
{
    for (TImage* look : {Control->ImgEnableBG, Control->ImgDisableBG}) {
        // Both backgrounds cover the whole 116 x 21 control from its top-left corner, the size
        // fixed in init.
        QCOMPARE(look->Picture().size(), QSize(116, 21));
        QCOMPARE(look->geometry(), QRect(0, 0, 116, 21));
    }
    for (const bool enabled : {false, true}) {
        Control->SetEnabled(enabled);
        // isVisibleTo the control is used so the result depends only on which background
        // SetEnabled hides, not on the window.
        QCOMPARE(Control->ImgEnableBG->isVisibleTo(Control), enabled);
        QCOMPARE(Control->ImgDisableBG->isVisibleTo(Control), !enabled);
        QCOMPARE(Control->isEnabled(), enabled);
        for (QLineEdit* box : Control->Boxes) {
            QCOMPARE(box->isEnabled(), enabled);
            // Enabled boxes have a white base and disabled ones a silver 0xC0C0C0 base.
            QCOMPARE(box->palette().color(QPalette::Base), enabled ? QColor(0xFFFFFF) : QColor(0xC0C0C0));
            // the numbers stay readable on the silver boxes
            const QColor text = box->palette().color(QPalette::Text);
            // A lightness gap over 80 between text and base keeps the digits readable in both
            // looks.
            QVERIFY(qAbs(text.lightness() - box->palette().color(QPalette::Base).lightness()) > 80);
        }
    }
    // the two looks differ where the boxes sit
    QVERIFY(Control->ImgEnableBG->Picture().toImage().pixelColor(10, 10) !=
            Control->ImgDisableBG->Picture().toImage().pixelColor(10, 10));
}

QTEST_MAIN(TestIPEditRect)
#include "tst_IPEditRect.moc"

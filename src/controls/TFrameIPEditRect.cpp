/*
 * Builds the four-box address control from two background pictures and four narrow line edits, and
 * steers the keyboard between the boxes. Key presses in a box reach eventFilter first, which
 * passes them to BoxKeyPress; that decides whether the focus moves to a neighbour and whether the
 * box still gets the key. Every text change in a box goes through BoxTextChanged, which keeps only
 * its leading digits and clamps them to 255. The application's focusChanged signal tells entry
 * into the control (Entered) apart from leaving it (FrameExit), while moves between boxes cause
 * neither.
 */
#include "TFrameIPEditRect.h"
#include "TCenterEdit.h"
#include "TImage.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
const QColor EnabledBoxColour(0xFF, 0xFF, 0xFF);
const QColor DisabledBoxColour(0xC0, 0xC0, 0xC0);
// The style's own disabled text is too pale to read on silver.
const QColor DisabledTextColour(0x55, 0x55, 0x55);

// A name with no such resource gives a null pixmap, and the image then paints nothing.
QPixmap Look(const char* name)
{
    return QPixmap(QStringLiteral(":/skin/IPEditRect_%1.bmp").arg(QLatin1String(name)));
}

// Each look is 116 by 21 at the frame's origin, the size the constructor gives the frame, so it
// covers the whole control behind the boxes.
TImage* AddLook(QWidget* parent, const char* name)
{
    auto* image = new TImage(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(0, 0, 116, 21);
    image->SetPicture(Look(name));
    return image;
}

// The two-argument setColor sets the fill for every colour group; the disabled text colour is
// replaced so the digits stay readable on the silver fill.
void SetBoxColour(QLineEdit* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Disabled, QPalette::Base, colour);
    palette.setColor(QPalette::Disabled, QPalette::Text, DisabledTextColour);
    box->setPalette(palette);
}

// Only ASCII 0 to 9; QChar::isDigit would also accept digits of other scripts.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The digits before the first non-digit character.
QString LeadingDigits(const QString& text)
{
    // For example "12a3" gives "12", and "a12" gives an empty string.
    qsizetype n = 0;
    while (n < text.size() && IsDigit(text[n]))
        ++n;
    return text.left(n);
}
}

TFrameIPEditRect::TFrameIPEditRect(QWidget* parent) : QFrame(parent)
{
    resize(116, 21);
    ImgEnableBG = AddLook(this, "ImgEnableBG");
    ImgDisableBG = AddLook(this, "ImgDisableBG");
    // Boxes sit at x 6, 34, 62 and 90, each 22 wide. The event filter lets the frame see keys
    // before the box does, and the lambda hands the box's index to BoxTextChanged.
    for (int i = 0; i < 4; ++i) {
        auto* box = new TCenterEdit(this);
        box->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        box->setGeometry(6 + 28 * i, 4, 22, 14);
        box->setFrame(false);
        box->setMaxLength(3);
        box->setTextMargins(0, 0, 0, 0);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, i] { BoxTextChanged(i); });
        Boxes[i] = box;
    }
    // focusChanged fires for every focus move in the application; FocusChanged keeps only those
    // that cross the control's edge.
    connect(qApp, &QApplication::focusChanged, this, &TFrameIPEditRect::FocusChanged);
    SetEnabled(true);
}

void TFrameIPEditRect::SetIPText(const QString& text)
{
    // Each setText emits textChanged, so BoxTextChanged also trims and clamps whatever FromText
    // puts into a box.
    const AddressBoxes boxes = AddressBoxes::FromText(text);
    for (int i = 0; i < 4; ++i)
        Boxes[i]->setText(boxes.Octets[i]);
}

AddressBoxes TFrameIPEditRect::GetBoxes() const
{
    AddressBoxes boxes;
    for (int i = 0; i < 4; ++i)
        boxes.Octets[i] = Boxes[i]->text();
    return boxes;
}

QString TFrameIPEditRect::GetIPText() const { return GetBoxes().Text(); }

QString TFrameIPEditRect::GetOctetText(int n) const
{
    // n counts from 1, while the Boxes array counts from 0.
    return n >= 1 && n <= 4 ? Boxes[n - 1]->text() : QString();
}

uint32_t TFrameIPEditRect::GetIPValue() const { return GetBoxes().Value(); }

void TFrameIPEditRect::SetEnabled(bool enabled)
{
    ImgEnableBG->setVisible(enabled);
    ImgDisableBG->setVisible(!enabled);
    for (QLineEdit* box : Boxes)
        SetBoxColour(box, enabled ? EnabledBoxColour : DisabledBoxColour);
    // Disabling the frame also disables the four child boxes, so they stop taking focus and keys.
    setEnabled(enabled);
}

void TFrameIPEditRect::FrameExit()
{
    // An all-empty control stays empty rather than becoming 0.0.0.0.
    if (GetIPText().isEmpty())
        return;
    // QString::number always yields digits, so afterwards every box holds a number, including the
    // boxes that were left empty.
    for (QLineEdit* box : Boxes)
        box->setText(QString::number(OctetValue(box->text())));
}

int TFrameIPEditRect::BoxIndex(const QObject* object) const
{
    for (int i = 0; i < 4; ++i)
        if (Boxes[i] == object)
            return i;
    return -1;
}

void TFrameIPEditRect::FocusBox(int index, bool selectAll, int caret)
{
    // Indexes -1 and 4 come from moving left past the first box or right past the last.
    if (index < 0 || index > 3)
        return; // no neighbour that way
    QLineEdit* box = Boxes[index];
    // QLineEdit selects all its text when focus arrives for the tab reason, which gives the
    // selectAll case its selection.
    box->setFocus(selectAll ? Qt::TabFocusReason : Qt::OtherFocusReason);
    if (selectAll) {
        box->selectAll();
        return;
    }
    box->deselect();
    box->setCursorPosition(caret < 0 ? int(box->text().size()) : caret);
}

bool TFrameIPEditRect::eventFilter(QObject* watched, QEvent* event)
{
    const int index = BoxIndex(watched);
    // Only key presses in the boxes are handled; everything else goes the usual way.
    if (index < 0 || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    bool discard = false;
    BoxKeyPress(index, static_cast<QKeyEvent*>(event), discard);
    // True swallows the key, so the box never sees it.
    return discard;
}

void TFrameIPEditRect::BoxKeyPress(int index, QKeyEvent* key, bool& discard)
{
    QLineEdit* box = Boxes[index];
    // Arrows with Shift, Ctrl or Alt keep their usual meaning inside the box, such as extending
    // the selection.
    const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    const bool selected = box->hasSelectedText();
    const int caret = box->cursorPosition();
    const int length = int(box->text().size());

    if (plain && key->key() == Qt::Key_Left) {
        // With the caret at the start of box 2, Left goes to the end of box 1.
        if (!selected && caret == 0 && index > 0) {
            FocusBox(index - 1, false);
            discard = true;
        }
        return;
    }
    if (plain && key->key() == Qt::Key_Right) {
        if (!selected && caret == length && index < 3) {
            FocusBox(index + 1, false, 0);
            discard = true;
        }
        return;
    }
    if (key->key() == Qt::Key_Backspace) {
        // Backspace in an empty first box is swallowed too; FocusBox ignores index -1.
        if (length == 0) {
            FocusBox(index - 1, false);
            discard = true;
        }
        return;
    }
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint())
        return; // editing keys and shortcuts keep their usual meaning
    if (text[0] == QLatin1Char('.')) {
        // A dot after at least one digit moves on and selects the next box's text; a dot is never
        // typed into a box.
        if (!selected && caret > 0)
            FocusBox(index + 1, true);
        discard = true;
        return;
    }
    if (!IsDigit(text[0])) {
        discard = true; // the boxes take digits only
        return;
    }
    // For example, with "19" in box 1 and the caret at the end, typing 2 inserts it, giving "192",
    // and box 2 gets the focus with its text selected so the next digit replaces it. The insert
    // runs BoxTextChanged first, so "30" plus 0 becomes "255" before the focus moves. In box 4 the
    // key goes to the box as usual.
    if (!selected && length >= 2 && caret == length && index < 3) {
        // The digit still belongs to this box (refused when it is full).
        box->insert(text);
        FocusBox(index + 1, true);
        discard = true;
    }
}

void TFrameIPEditRect::BoxTextChanged(int index)
{
    QLineEdit* box = Boxes[index];
    const QString text = box->text();
    if (text.isEmpty())
        return;
    // For example "256" becomes "255", "1a" becomes "1", and "a" becomes empty.
    QString fixed = LeadingDigits(text);
    if (fixed.size() > 3 || fixed.toInt() >= 256)
        fixed = QStringLiteral("255");
    // setText below emits textChanged again; on that second pass the text already equals its fixed
    // form, which stops the recursion.
    if (fixed == text)
        return;
    box->setText(fixed);
    box->deselect();
    // The caret goes to the end so typing continues after the rewritten digits.
    box->setCursorPosition(int(fixed.size()));
}

void TFrameIPEditRect::FocusChanged(QWidget* old, QWidget* now)
{
    const bool wasInside = BoxIndex(old) >= 0;
    const bool isInside = BoxIndex(now) >= 0;
    // Focus that leaves for no widget, as when the application loses focus, does not count as
    // leaving, so the boxes are not rewritten then.
    if (!wasInside && isInside)
        emit Entered();
    else if (wasInside && !isInside && now)
        FrameExit();
}

/*
 * Paints the group box by hand: a rounded white rectangle in a fixed frame colour, with the title
 * over its top edge on a white patch.
 */
#include "TWhiteGroupBox.h"
#include <QPainter>

namespace {
const QColor kFrame(0xb8, 0xc3, 0xd3);
const QColor kCaption(0x1b, 0x3a, 0x6b);
constexpr int kCaptionLeft = 10;
constexpr int kCaptionPadding = 3;
}

TWhiteGroupBox::TWhiteGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void TWhiteGroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    // The frame starts at the middle of the caption line.
    const int frameTop = title().isEmpty() ? 0 : fm.height() / 2;
    // The half-pixel inset puts the one-pixel antialiased pen on pixel centres, so the frame line
    // stays sharp.
    const QRectF frame = QRectF(rect()).adjusted(0.5, frameTop + 0.5, -0.5, -0.5);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kFrame);
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, 3, 3);
    if (title().isEmpty())
        return;
    // The caption box starts kCaptionLeft from the left edge; an 80-pixel title gives a box 86
    // pixels wide.
    const QRect caption(kCaptionLeft, 0, fm.horizontalAdvance(title()) + 2 * kCaptionPadding, fm.height());
    // The white fill hides the frame line behind the caption.
    p.fillRect(caption, Qt::white);
    p.setPen(kCaption);
    p.drawText(caption, Qt::AlignCenter, title());
}

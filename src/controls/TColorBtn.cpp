/*
 * Paints a push button by hand. paintEvent calls the virtual face, glyph and text steps in that
 * order, each with the same TButtonDrawState, so a subclass can replace one step and keep the
 * others. SetBounds and every resize pass the size through BoundsSize, so a subclass can force the
 * button's size.
 */
#include "TColorBtn.h"
#include "TImageList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

// The three colours are read from the palette once, here; a later palette change does not alter
// them.
TColorBtn::TColorBtn(QWidget* parent)
    : QAbstractButton(parent),
      m_ColorLo(palette().color(QPalette::Dark)),
      m_ColorHi(palette().color(QPalette::Light)),
      m_Color(palette().color(QPalette::Button))
{
    setFocusPolicy(Qt::StrongFocus);
}

void TColorBtn::SetColorLo(const QColor& color)
{
    if (color == m_ColorLo)
        return;
    m_ColorLo = color;
    update();
}

void TColorBtn::SetColorHi(const QColor& color)
{
    if (color == m_ColorHi)
        return;
    m_ColorHi = color;
    update();
}

void TColorBtn::SetColor(const QColor& color)
{
    if (color == m_Color)
        return;
    m_Color = color;
    update();
}

void TColorBtn::SetGlyphs(TImageList* glyphs)
{
    if (glyphs == m_Glyphs)
        return;
    m_Glyphs = glyphs;
    update();
}

void TColorBtn::SetGlyphIndex(int index)
{
    if (index == m_GlyphIndex)
        return;
    m_GlyphIndex = index;
    update();
}

void TColorBtn::SetButtonStyle(bool framed)
{
    if (framed == m_ButtonStyle)
        return;
    m_ButtonStyle = framed;
    update();
}

void TColorBtn::SetDefault(bool on)
{
    if (on == m_Default)
        return;
    m_Default = on;
    update();
}

void TColorBtn::SetBounds(int left, int top, int width, int height)
{
    setGeometry(QRect(QPoint(left, top), BoundsSize(QSize(width, height))));
}

TButtonDrawState TColorBtn::DrawState() const
{
    TButtonDrawState state;
    state.Pressed = isDown();
    state.Disabled = !isEnabled();
    state.Focused = hasFocus();
    state.Default = m_Default;
    return state;
}

QColor TColorBtn::FrameColor() const { return palette().color(QPalette::Shadow); }

bool TColorBtn::HasGlyph() const
{
    // A destroyed image list leaves the QPointer null, and a null bitmap at the index also counts
    // as no glyph.
    return m_Glyphs && m_GlyphIndex >= 0 && !m_Glyphs->GetBitmap(m_GlyphIndex).isNull();
}

void TColorBtn::DoDrawButtonFace(QPainter& painter, const TButtonDrawState& state)
{
    QRect r = rect();
    painter.fillRect(r, m_Color);
    // When framed or focused, the button gets a one-pixel frame in the shadow colour, and the
    // bevel moves one pixel inward.
    if (m_ButtonStyle || state.Focused) {
        painter.setPen(FrameColor());
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    // A pressed button shows only a sunken outline in the low colour, with no highlight.
    if (state.Pressed) {
        painter.setPen(m_ColorLo);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    // Raised bevel: light top and left edges, shadow bottom and right edges, and a low-colour line
    // just inside the bottom and right.
    painter.setPen(m_ColorHi);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(FrameColor());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(m_ColorLo);
    painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    painter.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
}

// The glyph's shape in one colour, for the embossed disabled look.
static QPixmap GlyphMask(const QPixmap& glyph, const QColor& color)
{
    QPixmap mask(glyph.size());
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.drawPixmap(0, 0, glyph);
    // SourceIn keeps the glyph's alpha and replaces its colours, giving a one-colour silhouette.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(mask.rect(), color);
    return mask;
}

void TColorBtn::DoDrawButtonGlyph(QPainter& painter, const TButtonDrawState& state)
{
    if (!HasGlyph())
        return;
    const QPixmap glyph = m_Glyphs->GetBitmap(m_GlyphIndex);
    const int captionWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
    // The glyph is centred in the space the caption leaves. An 85 by 21 button with a 40-pixel
    // caption and a 16-pixel glyph gives x = round(13.5) = 14 and y = round(3.5) = 4.
    QPoint at(int(std::lround((width() - captionWidth - glyph.width() - 2) / 2.0)),
              int(std::lround((height() - glyph.height() + 2) / 2.0)));
    if (state.Pressed)
        at += QPoint(1, 1);
    // A disabled glyph is embossed: its shape is drawn in the high colour one pixel down and
    // right, then in the low colour on top.
    if (state.Disabled) {
        painter.drawPixmap(at + QPoint(1, 1), GlyphMask(glyph, m_ColorHi));
        painter.drawPixmap(at, GlyphMask(glyph, m_ColorLo));
        return;
    }
    painter.drawPixmap(at, glyph);
}

QRect TColorBtn::TextRect(const TButtonDrawState& state) const
{
    QRect r = rect();
    // The caption starts past the image list's Width() plus 6, not past the drawn bitmap's width.
    // Pressing shifts it by one pixel, as it does the glyph.
    if (HasGlyph())
        r.setLeft(m_Glyphs->Width() + 6);
    if (state.Pressed)
        r.translate(1, 1);
    return r;
}

void TColorBtn::DrawCaption(QPainter& painter, QRect rect, const TButtonDrawState& state)
{
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setFont(font());
    if (state.Disabled) {
        painter.setPen(m_ColorHi);
        painter.drawText(rect.translated(1, 1), flags, text());
        painter.setPen(m_ColorLo);
    } else {
        painter.setPen(palette().color(QPalette::ButtonText));
    }
    painter.drawText(rect, flags, text());
}

void TColorBtn::DoDrawButtonText(QPainter& painter, const TButtonDrawState& state)
{
    if (!text().isEmpty())
        DrawCaption(painter, TextRect(state), state);
    if (state.Focused) {
        QPen dotted(FrameColor(), 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // The dotted focus rectangle sits four pixels inside each edge.
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

void TColorBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TButtonDrawState state = DrawState();
    DoDrawButtonFace(painter, state);
    DoDrawButtonGlyph(painter, state);
    DoDrawButtonText(painter, state);
}

// Two quick clicks are two clicks, not one click and a double click.
void TColorBtn::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TColorBtn::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter clicks only an enabled button; every other key, Space included, goes to
    // QAbstractButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TColorBtn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void TColorBtn::resizeEvent(QResizeEvent* event)
{
    // When BoundsSize disagrees with the size, the button resizes itself and returns. The new size
    // comes back in another resize event, which reaches the base class once the sizes agree.
    const QSize wanted = BoundsSize(size());
    if (wanted != size()) {
        resize(wanted);
        return;
    }
    QAbstractButton::resizeEvent(event);
}

QSize TColorBtn::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    // The hint is never smaller than 85 by 21; a caption 100 pixels wide gives a width of 116.
    return QSize(qMax(85, text.width() + 16), qMax(21, text.height() + 8));
}

/*
 * Cuts the face strip into equal slices and paints the slice that matches the button's state. When
 * no slice can be cut, it falls back to the inherited painting.
 */
#include "TBitmapBtn.h"

#include <QPainter>

TBitmapBtn::TBitmapBtn(QWidget* parent) : TShapedBtn(parent) {}

void TBitmapBtn::SetFaces(const QPixmap& strip)
{
    m_Faces = strip;
    // If there is no usable first slice and auto-shaping is on, auto-shaping is switched off and
    // the method returns before Reshape and DoRedrawButton.
    if (ShapeFace().isNull() && AutoShape()) {
        SetAutoShape(false);
        return;
    }
    Reshape();
    DoRedrawButton();
}

void TBitmapBtn::SetNumFaces(int count)
{
    if (count == m_NumFaces)
        return;
    m_NumFaces = count;
    Reshape();
    DoRedrawButton();
}

QRect TBitmapBtn::FaceRect(const TButtonDrawState& state) const
{
    if (m_Faces.isNull() || m_NumFaces < 1)
        return QRect();
    const int w = m_Faces.width() / m_NumFaces;
    if (w < 1)
        return QRect();
    int index = 0;
    // A 90-pixel strip of 3 faces gives 30-pixel slices, with the disabled one at x 60. With 2
    // faces, a disabled button shows the normal face.
    if (state.Disabled)
        index = m_NumFaces >= 3 ? 2 : 0;
    else if (state.Pressed && m_NumFaces >= 2)
        index = 1;
    return QRect(index * w, 0, w, m_Faces.height());
}

QPixmap TBitmapBtn::ShapeFace() const
{
    const QRect first = FaceRect(TButtonDrawState());
    return first.isEmpty() ? QPixmap() : m_Faces.copy(first);
}

void TBitmapBtn::DoDrawButtonFace(QPainter& painter, const TButtonDrawState& state)
{
    const QRect source = FaceRect(state);
    if (source.isEmpty()) {
        TShapedBtn::DoDrawButtonFace(painter, state);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_Faces, source);
    if (FocusRect() && (state.Focused || state.Default))
        DrawFocusMarks(painter);
}

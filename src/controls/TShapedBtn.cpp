/*
 * Keeps AutoShape and FocusRect from being on together and applies the outline as the widget's
 * mask. Each property setter stores its value, calls Reshape, which runs DoShapeButton and catches
 * its errors, and then calls DoRedrawButton. DoShapeButton draws the face over the transparent
 * colour into a 32-bit image, and ButtonShape turns its opaque runs into the region used as the
 * mask.
 */
#include "TShapedBtn.h"
#include "ButtonShape.h"
#include "Dialogs.h"

#include <QPainter>

TShapedBtn::TShapedBtn(QWidget* parent) : TColorBtn(parent) {}

void TShapedBtn::SetFocusRect(bool on)
{
    if (on == m_FocusRect)
        return;
    m_FocusRect = on;
    // Turning focus marks on turns the shape off, and SetAutoShape then does the redraw.
    if (on && m_AutoShape)
        SetAutoShape(false);
    else
        DoRedrawButton();
}

void TShapedBtn::SetAutoShape(bool on)
{
    if (on == m_AutoShape)
        return;
    // With no face AutoShape stays off, even when asked for.
    m_AutoShape = on && !ShapeFace().isNull();
    Reshape();
    // SetFocusRect(false) does not come back here, because m_AutoShape is already on, so the two
    // setters never loop.
    if (m_AutoShape && m_FocusRect)
        SetFocusRect(false);
    else
        DoRedrawButton();
}

void TShapedBtn::SetTransColor(const QColor& color)
{
    m_TransColor = color;
    Reshape();
    DoRedrawButton();
}

void TShapedBtn::SetTransTolerance(qint16 tolerance)
{
    m_TransTolerance = tolerance;
    Reshape();
    DoRedrawButton();
}

QSize TShapedBtn::BoundsSize(QSize requested) const
{
    const QPixmap face = ShapeFace();
    // While shaped, the button takes the face's size whatever size is asked for.
    if (m_AutoShape && !face.isNull())
        return face.size();
    return requested;
}

void TShapedBtn::DoShapeButton()
{
    const QPixmap face = ShapeFace();
    if (!m_AutoShape || face.isNull()) {
        clearMask();
        return;
    }
    // Faces bigger than MaxFaceSize are refused before any drawing.
    if (face.width() > ButtonShape::MaxFaceSize.width() || face.height() > ButtonShape::MaxFaceSize.height())
        throw EInvalidGraphicOperation(ButtonShape::ErrDIBSection);
    // The resize comes before the mask so that the mask fits the face; it stays even if a later
    // step throws.
    resize(face.size());
    const QImage dib = DoCreateDIBSection(face);
    if (dib.isNull())
        throw EInvalidGraphicOperation(ButtonShape::ErrDIBSection);
    const QRegion outline = ButtonShape::RegionFromRuns(
        ButtonShape::OpaqueRuns(dib, m_TransColor, m_TransTolerance));
    setMask(outline);
}

void TShapedBtn::Reshape()
{
    try {
        DoShapeButton();
    } catch (const EInvalidGraphicOperation& e) {
        // A failed shape leaves the button rectangular, and the error goes to the exception
        // display rather than to the caller.
        clearMask();
        ShowException(QString::fromUtf8(e.what()));
    }
}

QImage TShapedBtn::DoCreateDIBSection(const QPixmap& face) const
{
    // Faces with transparency are seen against the transparent colour, so
    // their see-through parts are cut away too.
    QImage dib(face.size(), QImage::Format_RGB32);
    if (dib.isNull())
        return dib;
    // Format_RGB32 keeps no alpha, hence the fill first.
    dib.fill(m_TransColor);
    QPainter painter(&dib);
    painter.drawPixmap(0, 0, face);
    return dib;
}

void TShapedBtn::DoRedrawButton()
{
    // The parent repaints under the whole rectangle so that its background
    // shows through where the outline cuts the face away.
    if (QWidget* parent = parentWidget())
        parent->update(geometry());
    update();
}

void TShapedBtn::DrawFocusMarks(QPainter& painter) const
{
    constexpr int len = 6;
    // Each mark is len pixels long, both end points included, for example from left to left plus
    // 5.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(FrameColor());
    painter.drawLine(r.left(), r.top(), r.left() + len - 1, r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.top() + len - 1);
    painter.drawLine(r.right() - len + 1, r.top(), r.right(), r.top());
    painter.drawLine(r.right(), r.top(), r.right(), r.top() + len - 1);
    painter.drawLine(r.left(), r.bottom(), r.left() + len - 1, r.bottom());
    painter.drawLine(r.left(), r.bottom() - len + 1, r.left(), r.bottom());
    painter.drawLine(r.right() - len + 1, r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.bottom() - len + 1, r.right(), r.bottom());
}

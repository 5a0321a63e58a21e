/*
 * Paints the skinned button from up to four face pictures, and falls back to the TShapedBtn
 * painting when no usable face is set. ChooseFace picks the picture from the draw state and the
 * hover flag, and DoDrawButtonFace and DoDrawButtonText draw it. While the button is hovered with
 * ShiftOnOver on, both the face and the caption move one pixel up and left. The hover flag
 * m_MouseInside is kept by the mouse, leave, show and hide handlers through SetMouseInside, which
 * repaints only when the flag changes. SetFace also drives the outline, because ShapeFace returns
 * the normal face.
 */
#include "TTrifaceBtn.h"
#include "ButtonShape.h"
#include "FocusRing.h"

#include <QMouseEvent>
#include <QPainter>

TTrifaceBtn::TTrifaceBtn(QWidget* parent) : TShapedBtn(parent)
{
    // Mouse tracking makes mouseMoveEvent arrive even with no button held, so the hover face can
    // follow the pointer.
    setMouseTracking(true);
    FollowFocusCues();
}

void TTrifaceBtn::SetFace(const QPixmap& face)
{
    m_Face = face;
    // A null face with AutoShape on only turns AutoShape off and returns, skipping the reshape and
    // redraw below.
    if (m_Face.isNull() && AutoShape()) {
        SetAutoShape(false);
        return;
    }
    // The outline is rebuilt whenever m_Face changes, since ShapeFace returns it; the other faces
    // never touch the outline and only repaint.
    Reshape();
    DoRedrawButton();
}

void TTrifaceBtn::SetFaceOver(const QPixmap& face)
{
    m_FaceOver = face;
    update();
}

void TTrifaceBtn::SetFaceDown(const QPixmap& face)
{
    m_FaceDown = face;
    update();
}

void TTrifaceBtn::SetFaceDisable(const QPixmap& face)
{
    m_FaceDisable = face;
    update();
}

void TTrifaceBtn::SetShiftOnOver(bool on)
{
    m_ShiftOnOver = on;
    update();
}

TTrifaceBtn::TFaceChoice TTrifaceBtn::ChooseFace(const TButtonDrawState& state) const
{
    TFaceChoice choice;
    // Either the state's flag or the widget's own enabled state disables; disabled beats pressed,
    // and pressed beats hover.
    if (state.Disabled || !isEnabled())
        choice.Picture = &m_FaceDisable;
    else if (state.Pressed)
        choice.Picture = &m_FaceDown;
    else if (m_MouseInside && m_ShiftOnOver) {
        // A hovered button with no over face still shifts, using the normal picture.
        choice.Picture = m_FaceOver.isNull() ? &m_Face : &m_FaceOver;
        choice.Shifted = true;
    } else if (m_MouseInside)
        choice.Picture = &m_FaceOver;
    else
        choice.Picture = &m_Face;
    // Any state whose picture is null falls back to m_Face; for example, pressed with no FaceDown
    // set shows the normal face unshifted.
    if (choice.Picture->isNull())
        choice.Picture = &m_Face;
    // With m_Face null as well, the choice resets to no picture and no shift, and the caller
    // paints as TShapedBtn.
    if (choice.Picture->isNull())
        choice = TFaceChoice();
    return choice;
}

void TTrifaceBtn::DoDrawButtonFace(QPainter& painter, const TButtonDrawState& state)
{
    const TFaceChoice choice = ChooseFace(state);
    if (!choice.Picture) {
        TShapedBtn::DoDrawButtonFace(painter, state);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only with AutoShape is the shifted face clipped to the outline; otherwise it is simply drawn
    // offset by (-1, -1).
    if (choice.Shifted && AutoShape())
        DrawShiftFace(painter, *choice.Picture);
    else if (choice.Shifted)
        painter.drawPixmap(rect().translated(-1, -1), *choice.Picture);
    else
        painter.drawPixmap(rect(), *choice.Picture);
    if (FocusRect() && (state.Focused || state.Default))
        DrawFocusMarks(painter);
}

void TTrifaceBtn::DrawShiftFace(QPainter& painter, const QPixmap& face)
{
    // Unshifted first, so that the column and row the shift uncovers keep
    // the face's own colours; then the shifted face without its
    // transparent pixels, clipped to the outline.
    painter.drawPixmap(rect(), face);
    // Pixels matching TransColor within TransTolerance are removed from the copy, so the shifted
    // layer leaves the unshifted face visible where the picture is transparent.
    const QImage cut = ButtonShape::WithoutTransparent(face.toImage(), TransColor(), TransTolerance());
    painter.save();
    // An empty mask means there is no outline, so nothing is clipped.
    if (!mask().isEmpty())
        painter.setClipRegion(mask());
    painter.drawImage(rect().translated(-1, -1), cut);
    // Restoring drops the clip so the caption painted later is not cut by the outline.
    painter.restore();
}

void TTrifaceBtn::DoDrawButtonText(QPainter& painter, const TButtonDrawState& state)
{
    TButtonDrawState textState = state;
    // Only the copy handed to the caption painting loses the focus flag; the ring below still
    // tests the caller's state.
    if (!m_Face.isNull())
        textState.Focused = false;
    // The caption moves with the face only when hovered, with ShiftOnOver on, enabled and not
    // pressed.
    const bool shifted = m_MouseInside && m_ShiftOnOver && isEnabled() && !state.Pressed;
    if (shifted && !text().isEmpty())
        DrawCaption(painter, TextRect(textState).translated(-1, -1), textState);
    else
        TShapedBtn::DoDrawButtonText(painter, textState);
    // The plain focus rectangle is dropped on a face; this ring shows the
    // keyboard focus instead.
    if (!m_Face.isNull() && state.Focused)
        DrawFocusRing(painter, *this);
}

void TTrifaceBtn::showEvent(QShowEvent* event)
{
    // Clearing the hover flag on show and hide keeps a page from returning with a stale hover
    // face.
    SetMouseInside(false);
    TShapedBtn::showEvent(event);
}

void TTrifaceBtn::hideEvent(QHideEvent* event)
{
    SetMouseInside(false);
    TShapedBtn::hideEvent(event);
}

void TTrifaceBtn::SetMouseInside(bool inside)
{
    // Repeated moves inside the button give the same answer and cause no repaint.
    if (inside == m_MouseInside)
        return;
    m_MouseInside = inside;
    update();
}

void TTrifaceBtn::mouseMoveEvent(QMouseEvent* event)
{
    // Qt delivers the leave notification by itself; only a change of the
    // answer repaints.
    SetMouseInside(rect().contains(event->position().toPoint()));
    TShapedBtn::mouseMoveEvent(event);
}

void TTrifaceBtn::leaveEvent(QEvent* event)
{
    SetMouseInside(false);
    TShapedBtn::leaveEvent(event);
}

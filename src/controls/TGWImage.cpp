/*
 * Turns an image into a button whose picture is chosen by index, either from a shared TImageList
 * or from up to eight other image controls. Mouse enter and leave, press and release, enabling and
 * hiding all end in SetImageIndex with the normal, hover or disabled index, and SetImageIndex
 * copies the chosen picture into the inherited TImage. m_MouseInside remembers whether the pointer
 * is over the control, so enabling and hiding can pick the right picture. Space, Return and Enter
 * emit Clicked, and a focus ring is painted over the picture while it has focus.
 */
#include "TGWImage.h"
#include "TImageList.h"

#include "FocusRing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TGWImage::TGWImage(QWidget* parent) : TImage(parent) { FollowFocusCues(); }

// Changing the source shows nothing new until the next SetImageIndex or Loaded.
void TGWImage::SetImageSource(TGWImageSource source) { m_ImageSource = source; }

void TGWImage::SetImageList(TImageList* list) { m_ImageList = list; }

void TGWImage::SetImageIndex(int index)
{
    if (m_ImageSource == gsrcImage) {
        // An index out of range, or an image control that has been destroyed, leaves both the
        // index and the picture unchanged.
        TImage* source = Image(index);
        if (!source)
            return;
        m_ImageIndex = index;
        SetPicture(source->Picture());
        return;
    }
    if (!m_ImageList)
        return;
    m_ImageIndex = index;
    // Any index is recorded here; one out of range gives a null pixmap, so the control then shows
    // nothing.
    SetPicture(m_ImageList->GetBitmap(index));
}

TImage* TGWImage::Image(int n) const
{
    // A QPointer reads as null once its image control is destroyed.
    return n >= 0 && n < PictureCount ? m_Images[size_t(n)].data() : nullptr;
}

void TGWImage::SetImage(int n, TImage* image)
{
    if (n < 0 || n >= PictureCount)
        return;
    m_Images[size_t(n)] = image;
    if (n == IdxNormal && image) {
        m_ImageIndex = IdxNormal;
        SetPicture(image->Picture());
    }
}

void TGWImage::Loaded()
{
    // Only image-control pictures are taken again; a list source is left as it is.
    if (m_ImageSource == gsrcImage)
        SetImageIndex(m_ImageIndex);
}

void TGWImage::enterEvent(QEnterEvent* event)
{
    // Tracked even while disabled, so enabling later can show the hover picture at once.
    m_MouseInside = true;
    if (isEnabled()) {
        if (m_MouseOverEffect)
            SetImageIndex(IdxHover);
        if (OnMouseEnter)
            OnMouseEnter(this);
    }
    TImage::enterEvent(event);
}

void TGWImage::leaveEvent(QEvent* event)
{
    m_MouseInside = false;
    if (isEnabled()) {
        if (m_MouseOverEffect)
            SetImageIndex(IdxNormal);
        if (OnMouseLeave)
            OnMouseLeave(this);
    }
    TImage::leaveEvent(event);
}

void TGWImage::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && isEnabled()) {
        event->accept();
        emit Clicked();
        return;
    }
    TImage::keyPressEvent(event);
}

void TGWImage::paintEvent(QPaintEvent* event)
{
    // The ring is drawn after the picture so that it lies on top.
    TImage::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        DrawFocusRing(painter, *this);
    }
}

void TGWImage::focusInEvent(QFocusEvent* event)
{
    // Repaints to add the focus ring, and on focus out to remove it.
    update();
    TImage::focusInEvent(event);
}

void TGWImage::focusOutEvent(QFocusEvent* event)
{
    update();
    TImage::focusOutEvent(event);
}

void TGWImage::hideEvent(QHideEvent* event)
{
    if (m_MouseInside) {
        m_MouseInside = false;
        if (m_MouseOverEffect && isEnabled())
            SetImageIndex(IdxNormal);
    }
    TImage::hideEvent(event);
}

void TGWImage::ReleaseTabGroup()
{
    QWidget* parent = parentWidget();
    QWidget* grandparent = parent ? parent->parentWidget() : nullptr;
    if (!grandparent)
        return;
    // findChildren searches the grandparent's whole subtree, so tab buttons with the same Tag in
    // sibling panels form one group.
    for (TGWImage* other : grandparent->findChildren<TGWImage*>())
        if (other != this && other->m_ImageStyle == gsTabButton && other->Tag == Tag)
            other->SetImageIndex(IdxNormal);
}

void TGWImage::mousePressEvent(QMouseEvent* event)
{
    // A push button shows the hover picture only while pressed; a tab button keeps it until
    // another button of its group is pressed.
    if (m_ImageStyle == gsPushButton)
        SetImageIndex(IdxHover);
    else if (m_ImageStyle == gsTabButton) {
        SetImageIndex(IdxHover);
        ReleaseTabGroup();
    }
    TImage::mousePressEvent(event);
}

void TGWImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_ImageStyle == gsPushButton)
        SetImageIndex(IdxNormal);
    TImage::mouseReleaseEvent(event);
}

void TGWImage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // On enabling, the pointer may already be over the button, hence the hover check.
        if (isEnabled())
            SetImageIndex(m_MouseOverEffect && m_MouseInside ? IdxHover : IdxNormal);
        else
            SetImageIndex(IdxDisabled);
    }
    TImage::changeEvent(event);
}

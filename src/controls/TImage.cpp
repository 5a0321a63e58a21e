/*
 * Holds one picture, either given directly or as a decode function with a known size, and decodes
 * it lazily in Picture. SetPicture and SetPictureSource both update the size, autosize, call the
 * PictureChanged hook and repaint. hideEvent and ReleaseUnusedPicture drop the decoded pixmap of a
 * source, so only shown images keep one in memory. Mouse events become signals, with Clicked only
 * for a left release inside the control.
 */
#include "TImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

const QPixmap& TImage::Picture() const
{
    // m_Picture is mutable so this const getter can cache; a decode that returns a null pixmap is
    // tried again on every call.
    if (m_Picture.isNull() && m_Decode)
        m_Picture = m_Decode();
    return m_Picture;
}

void TImage::SetPicture(const QPixmap& picture)
{
    // Without a decode function, hideEvent and ReleaseUnusedPicture leave a directly given picture
    // alone.
    m_Decode = nullptr;
    m_Picture = picture;
    // For example, a 200 by 100 pixmap with a device pixel ratio of 2 gives 100 by 50.
    m_PictureSize = picture.deviceIndependentSize().toSize();
    FitToPicture();
    PictureChanged();
    update();
}

void TImage::SetPictureSource(QSize size, std::function<QPixmap()> decode)
{
    m_Picture = QPixmap();
    m_Decode = std::move(decode);
    m_PictureSize = size;
    FitToPicture();
    PictureChanged();
    update();
}

bool TImage::ReleaseUnusedPicture()
{
    // A detached pixmap is shared with no one: no copy of it is shown.
    if (!m_Decode || m_Picture.isNull() || !m_Picture.isDetached())
        return false;
    m_Picture = QPixmap();
    return true;
}

void TImage::FitToPicture()
{
    // A picture with an empty size keeps the control's current size.
    if (m_AutoSize && !m_PictureSize.isEmpty())
        resize(m_PictureSize);
}

void TImage::Assign(const TImage* source)
{
    SetPicture(source ? source->Picture() : QPixmap());
}

void TImage::ShowFrom(const TImage* source)
{
    if (!source) {
        SetPicture(QPixmap());
        return;
    }
    // The QPointer makes the decode give an empty pixmap if the source is destroyed before its
    // picture is first used.
    const QPointer<const TImage> from(source);
    SetPictureSource(source->PictureSize(), [from] { return from ? from->Picture() : QPixmap(); });
}

void TImage::hideEvent(QHideEvent* event)
{
    if (m_Decode)
        m_Picture = QPixmap(); // taken again when shown
    QWidget::hideEvent(event);
}

void TImage::SetAutoSize(bool on)
{
    m_AutoSize = on;
    FitToPicture();
}

void TImage::SetStretch(bool on)
{
    m_Stretch = on;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    const QPixmap& picture = Picture();
    if (picture.isNull())
        return;
    QPainter painter(this);
    if (m_Stretch)
        painter.drawPixmap(rect(), picture);
    else
        painter.drawPixmap(0, 0, picture);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    emit MousePressed(event);
    event->accept();
}

void TImage::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMoved(event);
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the control, after dragging out, gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    event->accept();
}

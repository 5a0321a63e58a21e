#include "TImage.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QPixmap& picture)
{
    m_Picture = picture;
    if (m_AutoSize && !m_Picture.isNull())
        resize(m_Picture.deviceIndependentSize().toSize());
    PictureChanged();
    update();
}

void TImage::Assign(const TImage* source)
{
    SetPicture(source ? source->Picture() : QPixmap());
}

void TImage::SetAutoSize(bool on)
{
    m_AutoSize = on;
    if (on && !m_Picture.isNull())
        resize(m_Picture.deviceIndependentSize().toSize());
}

void TImage::SetStretch(bool on)
{
    m_Stretch = on;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (m_Picture.isNull())
        return;
    QPainter painter(this);
    if (m_Stretch)
        painter.drawPixmap(rect(), m_Picture);
    else
        painter.drawPixmap(0, 0, m_Picture);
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    event->accept();
}

#include "FocusRing.h"

#include <QPainter>
#include <QWidget>

void DrawFocusRing(QPainter& painter, const QWidget& widget)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const QRect ring = widget.rect().adjusted(3, 3, -4, -4);
    // White under black dots: visible on any face.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(ring);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(ring);
    painter.restore();
}

/*
 * Builds two small pictures for the address control and the mode selection page from the shared
 * palette and illustrations. Each one paints onto its own white canvas and returns it.
 */
#include "Illustrations.h"
#include "Pictures.h"
#include "SkinPaint.h"

namespace Skin {

// Both looks use the same geometry and differ only in the three colours picked here, so the
// enabled and disabled images line up pixel for pixel.
QImage AddressBoxLook(bool enabled)
{
    const QColor field = enabled ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0);
    const QColor frame = enabled ? QColor(0x7F, 0x9D, 0xB9) : QColor(0xA0, 0xA0, 0xA0);
    const QColor dot = enabled ? Ink : QColor(0x80, 0x80, 0x80);
    QImage image = Canvas(116, 21, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(frame);
    p.setBrush(field);
    // The half-pixel offset puts the 1-pixel antialiased frame on pixel centres, so a 115 x 20
    // rectangle fills the 116 x 21 canvas edge to edge.
    p.drawRoundedRect(QRectF(0.5, 0.5, 115, 20), 2.5, 2.5);
    // the dots sit in the 6-pixel gaps between the boxes (28..34, 56..62, 84..90)
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    for (const qreal x : {31.0, 59.0, 87.0})
        p.drawEllipse(QPointF(x, 15), 1.3, 1.3);
    return image;
}

QImage ModeSetup(bool client)
{
    QImage image = Canvas(150, 84, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The partner drawn on the left returns its port, and the cable starts there, so moving the
    // partner moves the cable end with it.
    QPointF wiredPort;
    if (client)
        wiredPort = PaintConsole(p, QRectF(2, 34, 48, 36));
    else
        wiredPort = PaintRouter(p, QRectF(4, 26, 44, 40));
    const QPointF devicePort = PaintDevice(p, QRectF(56, 22, 42, 44));
    PaintCable(p, wiredPort, devicePort, 8);
    // At angle 0 the arcs open to the right, towards the far end drawn next. With step 4 their
    // radii are 4, 8 and 12.
    PaintWaves(p, QPointF(102, 40), 0, 3, 4, BlueLight, 1.6);
    if (client)
        PaintRouter(p, QRectF(114, 26, 34, 40));
    else
        PaintLaptop(p, QRectF(112, 40, 36, 26));
    PaintText(p, QRectF(0, 70, 150, 14), client ? QStringLiteral("AP Client") : QStringLiteral("Access Point"),
              Font(10, true), Navy);
    return image;
}

}

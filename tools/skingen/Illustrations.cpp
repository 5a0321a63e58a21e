/*
 * Draws the setup illustrations' pieces with QPainter: the KVA-410BRX device, a computer, a
 * router, a laptop, a console with its controller, a power adapter with its lead, and numbered
 * step badges. Each piece is laid out by proportions of the rectangle it is given, so one drawing
 * works at any size. Most pieces return the point where a cable should meet them, so a caller can
 * draw the links between pieces. Every painting function saves and restores the painter, so its
 * pen and brush changes never reach the caller.
 */
#include "Illustrations.h"
#include "SkinPaint.h"

#include <QLinearGradient>

namespace Skin {

// A faint ellipse 10 px tall, reaching 4 px past each side of base and straddling its bottom edge.
// For example, a base 100 wide with its bottom at 200 gets an ellipse 108 wide spanning y 196 to
// 206. Callers draw it first so the body covers its upper part.
static void Shadow(QPainter& p, const QRectF& base)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0B, 0x2F, 0x5B, 28));
    p.drawEllipse(QRectF(base.left() - 4, base.bottom() - 4, base.width() + 8, 10));
    p.restore();
}

// Runs from the top edge to the bottom edge of r, so the colour depends only on height within r.
static QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// The antenna reaches 4 px into the body and is drawn first, so the body hides its rounded foot.
// For example, r 100 tall at top 0 gives a body from 35 to 100 and an antenna from 0 to 39.
QPointF PaintDevice(QPainter& p, const QRectF& r)
{
    // body takes the lower part, the antenna rises above it
    const QRectF body(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.65);
    Shadow(p, body);
    p.save();
    p.setPen(QPen(QColor(0x9A, 0xAB, 0xBF), 1.2));
    p.setBrush(QColor(0x6B, 0x7C, 0x90));
    const QRectF antenna(body.right() - body.width() * 0.22, r.top(), body.width() * 0.09, body.top() - r.top() + 4);
    p.drawRoundedRect(antenna, antenna.width() / 2, antenna.width() / 2);
    p.setPen(QPen(QColor(0x8C, 0xA0, 0xB8), 1.2));
    p.setBrush(Vertical(body, Qt::white, QColor(0xDD, 0xE5, 0xEE)));
    p.drawRoundedRect(body, 7, 7);
    // front strip with the status lights
    const QRectF strip(body.left() + 8, body.bottom() - body.height() * 0.34, body.width() - 16, body.height() * 0.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x3A, 0x4A));
    p.drawRoundedRect(strip, strip.height() / 2, strip.height() / 2);
    const QColor lights[] = {QColor(0x43, 0xD1, 0x6A), QColor(0x4F, 0xB3, 0xE8), QColor(0x4F, 0xB3, 0xE8)};
    const qreal d = strip.height() * 0.45;
    for (int i = 0; i < 3; ++i) {
        p.setBrush(lights[i]);
        // Light centres sit 0.8, 1.7 and 2.6 strip heights from the strip's left. A strip 20 tall
        // puts them at 16, 34 and 52 px, each with a radius of 4.5.
        p.drawEllipse(QPointF(strip.left() + strip.height() * (0.8 + 0.9 * i), strip.center().y()), d / 2, d / 2);
    }
    // The name fills the top 40% of the body, with a font 17% of the body height but never below
    // 8. A body 65 tall gets size 11.
    PaintText(p, QRectF(body.left(), body.top() + 4, body.width(), body.height() * 0.4), QStringLiteral("KVA-410BRX"),
              Font(qMax(8, int(body.height() * 0.17)), true), Navy);
    p.restore();
    // the LAN port on the left side, below the name
    return QPointF(body.left(), body.top() + body.height() * 0.5);
}

QPointF PaintComputer(QPainter& p, const QRectF& r)
{
    p.save();
    const QRectF tower(r.right() - r.width() * 0.28, r.top() + r.height() * 0.12, r.width() * 0.28, r.height() * 0.88);
    const QRectF monitor(r.left(), r.top(), r.width() * 0.64, r.height() * 0.7);
    // The shadow spans all of r because the monitor and the tower sit side by side.
    Shadow(p, QRectF(r.left(), r.top(), r.width(), r.height()));
    // monitor
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x3A, 0x4A));
    p.drawRoundedRect(monitor, 6, 6);
    const QRectF screen = monitor.adjusted(6, 6, -6, -6);
    p.setBrush(Vertical(screen, QColor(0x3D, 0x9B, 0xE9), QColor(0x15, 0x65, 0xC0)));
    p.drawRoundedRect(screen, 2, 2);
    p.setBrush(QColor(255, 255, 255, 40));
    QPainterPath glare;
    glare.moveTo(screen.topLeft());
    glare.lineTo(screen.left() + screen.width() * 0.55, screen.top());
    glare.lineTo(screen.left(), screen.top() + screen.height() * 0.7);
    p.drawPath(glare);
    const QRectF neck(monitor.center().x() - 6, monitor.bottom(), 12, r.height() * 0.17);
    p.setBrush(QColor(0x55, 0x66, 0x78));
    p.drawRect(neck);
    // The foot starts 1 px above the neck's bottom, so no seam shows between them.
    p.drawRoundedRect(QRectF(monitor.center().x() - monitor.width() * 0.22, neck.bottom() - 1,
                             monitor.width() * 0.44, r.bottom() - neck.bottom() + 1),
                      3, 3);
    // tower
    p.setPen(QPen(QColor(0x8C, 0xA0, 0xB8), 1.2));
    p.setBrush(Vertical(tower, QColor(0xF4, 0xF7, 0xFA), QColor(0xD5, 0xDE, 0xE8)));
    p.drawRoundedRect(tower, 5, 5);
    p.setPen(QPen(QColor(0xA9, 0xB8, 0xC8), 1.5));
    for (int i = 0; i < 2; ++i) {
        const qreal y = tower.top() + 14 + i * 9;
        p.drawLine(QPointF(tower.left() + 8, y), QPointF(tower.right() - 8, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x43, 0xD1, 0x6A));
    p.drawEllipse(QPointF(tower.center().x(), tower.bottom() - 14), 3, 3);
    p.restore();
    // The cable point sits 2 px inside the tower's right edge, 55% of the way down.
    return QPointF(tower.right() - 2, tower.top() + tower.height() * 0.55);
}

QPointF PaintRouter(QPainter& p, const QRectF& r)
{
    const QRectF body(r.left(), r.top() + r.height() * 0.45, r.width(), r.height() * 0.55);
    Shadow(p, body);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x48, 0x58));
    // Antennas stand at 12% and 80% across and dip 4 px into the body, which is drawn over them.
    for (qreal x : {body.left() + body.width() * 0.12, body.right() - body.width() * 0.2})
        p.drawRoundedRect(QRectF(x, r.top(), body.width() * 0.08, body.top() - r.top() + 4), 3, 3);
    p.setBrush(Vertical(body, QColor(0x4A, 0x5A, 0x6C), QColor(0x2B, 0x3A, 0x4A)));
    p.drawRoundedRect(body, 6, 6);
    p.setBrush(QColor(0x43, 0xD1, 0x6A));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(body.left() + body.width() * (0.3 + 0.12 * i), body.center().y() + 3), 2.4, 2.4);
    p.restore();
    return QPointF(body.right() - 4, body.center().y());
}

void PaintLaptop(QPainter& p, const QRectF& r)
{
    p.save();
    const QRectF lid(r.left() + r.width() * 0.1, r.top(), r.width() * 0.8, r.height() * 0.78);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x3A, 0x4A));
    p.drawRoundedRect(lid, 5, 5);
    const QRectF screen = lid.adjusted(5, 5, -5, -5);
    p.setBrush(Vertical(screen, QColor(0x3D, 0x9B, 0xE9), QColor(0x15, 0x65, 0xC0)));
    p.drawRect(screen);
    // A trapezoid that starts 2 px beyond each side of the lid and widens to the full width of r,
    // with bottom corners rounded by 3 px.
    QPainterPath base;
    base.moveTo(lid.left() - 2, lid.bottom());
    base.lineTo(lid.right() + 2, lid.bottom());
    base.lineTo(r.right(), r.bottom() - 3);
    base.quadTo(r.right(), r.bottom(), r.right() - 3, r.bottom());
    base.lineTo(r.left() + 3, r.bottom());
    base.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - 3);
    base.closeSubpath();
    p.setBrush(QColor(0xB9, 0xC6, 0xD4));
    p.drawPath(base);
    p.restore();
}

QPointF PaintConsole(QPainter& p, const QRectF& r)
{
    const QRectF box(r.left(), r.top() + r.height() * 0.3, r.width() * 0.72, r.height() * 0.45);
    Shadow(p, box);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(box, QColor(0x3A, 0x44, 0x50), QColor(0x1E, 0x25, 0x2E)));
    p.drawRoundedRect(box, 6, 6);
    p.setBrush(QColor(0x4F, 0xB3, 0xE8));
    p.drawRoundedRect(QRectF(box.left() + 8, box.center().y() - 1.5, box.width() * 0.45, 3), 1.5, 1.5);
    // controller
    const QRectF pad(r.right() - r.width() * 0.36, r.bottom() - r.height() * 0.3, r.width() * 0.36, r.height() * 0.3);
    p.setBrush(QColor(0x2B, 0x3A, 0x4A));
    p.drawRoundedRect(pad, pad.height() / 2, pad.height() / 2);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawEllipse(QPointF(pad.right() - pad.height() * 0.55, pad.center().y()), 2.5, 2.5);
    p.setBrush(QColor(0xB9, 0xC6, 0xD4));
    // These two bars make a cross on the controller's left, opposite the red button.
    p.drawRect(QRectF(pad.left() + pad.height() * 0.35, pad.center().y() - 1, pad.height() * 0.5, 2));
    p.drawRect(QRectF(pad.left() + pad.height() * 0.5, pad.center().y() - 4, 2, 8));
    p.restore();
    return QPointF(box.right() - 4, box.center().y());
}

void PaintPowerAdapter(QPainter& p, const QRectF& r, QPointF to)
{
    p.save();
    p.setPen(QPen(QColor(0x55, 0x66, 0x78), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath lead(QPointF(r.center().x(), r.top()));
    // The first control point lies straight below the start, and the second lies 20 px to the
    // right of to. The lead therefore leaves the adapter heading downward and reaches to from the
    // right.
    lead.cubicTo(QPointF(r.center().x(), to.y()), QPointF(to.x() + 20, to.y()), to);
    p.drawPath(lead);
    p.setPen(Qt::NoPen);
    // The block is painted after the lead, so it covers the lead's start.
    p.setBrush(Vertical(r, QColor(0x55, 0x66, 0x78), QColor(0x2B, 0x3A, 0x4A)));
    p.drawRoundedRect(r, 4, 4);
    p.setBrush(QColor(0xB9, 0xC6, 0xD4));
    // The prongs span 5 to 3 px left of centre and 3 to 5 px right of it, so they mirror each
    // other.
    p.drawRect(QRectF(r.center().x() - 5, r.bottom(), 2, 5));
    p.drawRect(QRectF(r.center().x() + 3, r.bottom(), 2, 5));
    p.restore();
}

void PaintStepNumber(QPainter& p, QPointF centre, int number)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawEllipse(centre, 9, 9);
    // The number is centred in the circle's 18 px bounding square, in bold white.
    PaintText(p, QRectF(centre.x() - 9, centre.y() - 9, 18, 18), QString::number(number), Font(11, true), Qt::white);
    p.restore();
}
}

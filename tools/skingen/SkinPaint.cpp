/*
 * Implements the shared drawing helpers: font, canvas, shaped button faces, page gradient, waves,
 * cable and fitted text. PaintWaves, PaintCable and PaintText save the painter's state on entry
 * and restore it on exit, so callers keep their own pen and brush.
 */
#include "SkinPaint.h"

#include <QLinearGradient>
#include <cmath>

namespace Skin {

QFont Font(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QImage Canvas(int width, int height, const QColor& fill)
{
    // RGB32 has no alpha, so every canvas is opaque.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QImage ShapedFace(int width, int height, const QPainterPath& shape, const QColor& surround,
                  const std::function<void(QPainter&)>& paint)
{
    QImage face = Canvas(width, height, surround);
    {
        // The painter is scoped so it ends before setPixel writes the fuchsia pixels directly.
        QPainter p(&face);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(shape);
        paint(p);
    }
    // Coverage of the shape: what it does not touch is cut away by the
    // button's outline, so it must be exactly the transparent colour.
    QImage coverage(width, height, QImage::Format_ARGB32);
    coverage.fill(Qt::transparent);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape, Qt::black);
    }
    // Only pixels with zero coverage become fuchsia. Partly covered edge pixels keep the colour
    // that painting over `surround` produced.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (qAlpha(coverage.pixel(x, y)) == 0)
                face.setPixel(x, y, Fuchsia.rgb());
    return face;
}

void PaintPage(QPainter& p, const QRect& rect)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, PageTop);
    g.setColorAt(1, PageBottom);
    p.fillRect(rect, g);
}

void PaintWaves(QPainter& p, QPointF origin, qreal angle, int count, qreal step, const QColor& color, qreal width)
{
    p.save();
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= count; ++i) {
        const qreal r = step * i;
        // Qt measures arc angles in sixteenths of a degree, counter-clockwise from 3 o'clock. For
        // angle 90 each arc runs from 45 to 135 degrees, which opens upwards.
        p.drawArc(QRectF(origin.x() - r, origin.y() - r, 2 * r, 2 * r), int((angle - 45) * 16), 90 * 16);
    }
    p.restore();
}

void PaintCable(QPainter& p, QPointF from, QPointF to, qreal sag)
{
    p.save();
    QPainterPath path(from);
    // Screen y grows downwards, so qMax picks the lower end. Both control points sit `sag` pixels
    // below it, which makes the curve hang beneath both ends.
    const QPointF mid((from.x() + to.x()) / 2, qMax(from.y(), to.y()) + sag);
    path.cubicTo(QPointF(from.x(), mid.y()), QPointF(to.x(), mid.y()), to);
    p.setBrush(Qt::NoBrush);
    // A wide dark stroke with a narrower light stroke on top gives the cable a one-pixel outline
    // on each side.
    p.setPen(QPen(Cable.darker(130), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(Cable, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    // RJ-45 plugs at both ends
    p.setPen(QPen(Cable.darker(150), 1));
    p.setBrush(QColor(0xE8, 0xF1, 0xFB));
    // The plugs are drawn after the strokes, so they cover the cable's rounded ends.
    for (QPointF end : {from, to})
        p.drawRoundedRect(QRectF(end.x() - 4, end.y() - 4, 8, 8), 1.5, 1.5);
    p.restore();
}

void PaintText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& color, int flags)
{
    p.save();
    QFont fitted = font;
    auto fits = [&] {
        const QRectF needed = QFontMetricsF(fitted).boundingRect(rect, flags, text);
        return needed.width() <= rect.width() && needed.height() <= rect.height();
    };
    // Condensing is tried first. The size shrinks by one pixel at a time only while the text still
    // does not fit, and never below 8 pixels, even if it still overflows.
    if (!fits())
        fitted.setStretch(QFont::SemiCondensed);
    while (!fits() && fitted.pixelSize() > 8)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    p.setFont(fitted);
    p.setPen(color);
    p.drawText(rect, flags, text);
    p.restore();
}
}

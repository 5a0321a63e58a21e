// The program's menu icon: the banner's wireless mark, white on the brand
// gradient, in a rounded square. Drawn per size so small icons stay sharp.
#include "Pictures.h"
#include "SkinPaint.h"

#include <QLinearGradient>

namespace Skin {

QImage AppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF tile(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    g.setColorAt(0, Navy);
    g.setColorAt(0.65, Blue);
    g.setColorAt(1, BlueLight);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(tile, s * 0.2, s * 0.2);
    // fewer, thicker waves where pixels are few
    const int waves = size < 24 ? 2 : 3;
    const QPointF origin(s * 0.5, s * 0.72);
    const qreal step = s * (waves == 2 ? 0.22 : 0.16);
    p.setBrush(Qt::white);
    p.drawEllipse(origin, s * 0.075, s * 0.075);
    PaintWaves(p, origin, 90, waves, step, Qt::white, qMax(1.5, s * 0.07));
    return image;
}
}

#include "ButtonShape.h"

namespace ButtonShape {

bool IsTransparent(QRgb pixel, QRgb trans, int tolerance)
{
    if (tolerance < 0)
        return false;
    const int dr = qRed(pixel) - qRed(trans);
    const int dg = qGreen(pixel) - qGreen(trans);
    const int db = qBlue(pixel) - qBlue(trans);
    return dr * dr + dg * dg + db * db <= tolerance * tolerance;
}

QList<QRect> OpaqueRuns(const QImage& image, QColor trans, int tolerance)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb key = trans.rgb();
    QList<QRect> runs;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = 0;
        while (x < rgb.width()) {
            while (x < rgb.width() && IsTransparent(line[x], key, tolerance))
                ++x;
            const int start = x;
            while (x < rgb.width() && !IsTransparent(line[x], key, tolerance))
                ++x;
            if (x > start)
                runs.append(QRect(start, y, x - start, 1));
        }
    }
    return runs;
}

QRegion RegionFromRuns(const QList<QRect>& runs)
{
    QRegion region;
    for (qsizetype first = 0; first < runs.size(); first += MaxBatch) {
        const int count = int(qMin<qsizetype>(MaxBatch, runs.size() - first));
        QRegion batch;
        batch.setRects(runs.constData() + first, count);
        if (batch.isEmpty())
            throw EInvalidGraphicOperation(ErrBatch);
        region = region.isEmpty() ? batch : region.united(batch);
    }
    if (region.isEmpty())
        throw EInvalidGraphicOperation(ErrRegion);
    return region;
}

QImage WithoutTransparent(const QImage& face, QColor trans, int tolerance)
{
    QImage out = face.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = trans.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (IsTransparent(line[x], key, tolerance))
                line[x] = 0;
    }
    return out;
}
}

#include "ButtonShape.h"

#include <algorithm>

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

// Runs come sorted top to bottom and left to right and never touch, so the
// union of the batches is the runs themselves: one pass builds it, a row
// equal to the band above only makes that band taller. (Uniting batch after
// batch costs the whole region each time: minutes for a fine pattern.)
QRegion RegionFromRuns(const QList<QRect>& runs)
{
    for (qsizetype first = 0; first < runs.size(); first += MaxBatch) {
        const qsizetype last = qMin<qsizetype>(first + MaxBatch, runs.size());
        if (std::any_of(runs.begin() + first, runs.begin() + last, [](const QRect& r) { return r.isEmpty(); }))
            throw EInvalidGraphicOperation(ErrBatch);
    }
    QList<QRect> bands;
    bands.reserve(runs.size());
    qsizetype band = 0; // first rectangle of the band above
    for (qsizetype row = 0; row < runs.size();) {
        qsizetype end = row;
        while (end < runs.size() && runs[end].top() == runs[row].top())
            ++end;
        const qsizetype above = bands.size() - band;
        const bool extends = above == end - row && bands[band].bottom() + 1 == runs[row].top()
            && std::equal(runs.begin() + row, runs.begin() + end, bands.begin() + band,
                          [](const QRect& a, const QRect& b) { return a.left() == b.left() && a.width() == b.width(); });
        if (extends) {
            for (qsizetype i = band; i < bands.size(); ++i)
                bands[i].setBottom(runs[row].bottom());
        } else {
            band = bands.size();
            bands.append(runs.mid(row, end - row));
        }
        row = end;
    }
    QRegion region;
    region.setRects(bands.constData(), int(bands.size()));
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

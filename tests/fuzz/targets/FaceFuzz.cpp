// Button-face shaping. The input gives the face's width, the transparent
// colour, the tolerance and then pixels (three bytes each, repeated to fill
// a face of up to the largest size shaped). The outline holds exactly the
// opaque pixels, and building it stays linear.
#include "ButtonShape.h"
#include "FuzzCheck.h"

#include <QImage>

namespace {
QImage FaceFrom(const uint8_t* data, std::size_t size, QRgb& trans, int& tolerance)
{
    if (size < 8)
        return QImage();
    const int width = 1 + (data[0] | data[1] << 8) % ButtonShape::MaxFaceSize.width();
    const int height = 1 + (data[2] | data[3] << 8) % ButtonShape::MaxFaceSize.height();
    trans = qRgb(data[4], data[5], data[6]);
    tolerance = int(int8_t(data[7]));
    const uint8_t* pixels = data + 8;
    const std::size_t count = (size - 8) / 3;
    QImage face(width, height, QImage::Format_RGB32);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < width; ++x, i = count ? (i + 1) % count : 0)
            line[x] = count ? qRgb(pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]) : trans;
    }
    return face;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    QRgb trans = 0;
    int tolerance = 0;
    const QImage face = FaceFrom(data, size, trans, tolerance);
    if (face.isNull())
        return 0;
    const QList<QRect> runs = ButtonShape::OpaqueRuns(face, QColor(trans), tolerance);
    qint64 opaque = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            opaque += !ButtonShape::IsTransparent(face.pixel(x, y), trans, tolerance);
    qint64 inRuns = 0;
    for (const QRect& r : runs) {
        Require(face.rect().contains(r) && r.height() == 1 && r.width() > 0);
        inRuns += r.width();
    }
    Require(inRuns == opaque);
    if (runs.isEmpty())
        return 0;
    // Rectangles of opaque pixels only, as many pixels as are opaque: the
    // outline is exactly the opaque pixels (its rectangles never overlap).
    const QRegion outline = ButtonShape::RegionFromRuns(runs);
    qint64 area = 0;
    for (const QRect& r : outline) {
        Require(face.rect().contains(r));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                Require(!ButtonShape::IsTransparent(face.pixel(x, y), trans, tolerance));
        area += qint64(r.width()) * r.height();
    }
    Require(area == opaque);
    return 0;
}

#pragma once
// Hostile pictures for tests and benchmarks, generated at run time.
#include <QBuffer>
#include <QImage>
#include <QPixmap>

namespace HostileImages {

// A face of side x side pixels whose every other pixel is the transparent
// colour: the most outline runs a face of that size can have.
inline QImage CheckerImage(int side, QRgb outside = qRgb(0xFF, 0x00, 0xFF))
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = (x + y) % 2 ? outside : qRgb(0, 0, 0);
    }
    return image;
}

inline QPixmap CheckerFace(int side) { return QPixmap::fromImage(CheckerImage(side)); }

// A small real JPEG whose frame header is changed to claim width x height:
// a decoder that trusts the header takes memory for the claimed size.
inline QByteArray JpegClaiming(int width, int height)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImage(16, 16, QImage::Format_RGB32).save(&buffer, "JPG");
    // Start-of-frame marker (baseline or progressive): length(2) precision(1) height(2) width(2).
    for (qsizetype i = 2; i + 8 < data.size(); ++i) {
        const auto marker = uchar(data[i + 1]);
        if (uchar(data[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            data[i + 5] = char(height >> 8);
            data[i + 6] = char(height);
            data[i + 7] = char(width >> 8);
            data[i + 8] = char(width);
            break;
        }
    }
    return data;
}

} // namespace HostileImages

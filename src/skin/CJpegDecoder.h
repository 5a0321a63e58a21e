#pragma once
// JPEG pictures of the skin, decoded with libjpeg. A damaged file reports an
// error instead of ending the program.
#include <QByteArray>
#include <QImage>
#include <QString>

// The most pixels a skin picture may have: what a 600 x 450 window could
// ever show, with ample room. Larger pictures are refused before any memory
// is taken for them.
inline constexpr qint64 MaxPicturePixels = 1600 * 1200;

// Decoded straight into Format_RGB32, the format the skin draws from.
// A null image on failure, with the reason in `error` when given.
QImage DecodeJpeg(const QByteArray& data, QString* error = nullptr);

// The size the picture's header gives; empty when it cannot be read.
QSize JpegSize(const QByteArray& data);

#pragma once
// Reads a picture file, the format chosen by the file's extension: bitmap
// (.bmp, .dib), icon (.ico) or JPEG (.jpg, .jpeg, .jpe, .jfif). Paths in the
// program's resources (":/...") work too.
#include <QImage>
#include <QPixmap>
#include <QString>
#include <stdexcept>

class EPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files larger than this are not skin pictures (a picture of the most pixels
// allowed takes about a third of it as a bitmap).
inline constexpr qint64 MaxPictureFileBytes = 24 * 1024 * 1024;

// Throws EPictureError when the file cannot be read or its format is not one
// of the above (metafiles included).
QPixmap LoadPictureFile(const QString& path);

// A bitmap or icon ("BMP", "ICO") from its bytes, refused before decoding
// when its header claims more than MaxPicturePixels. A null image on
// failure, with the reason in `error` when given.
QImage DecodePictureData(const QByteArray& data, const char* format, QString* error = nullptr);

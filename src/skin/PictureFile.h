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

enum class PictureFormat { Bitmap, Icon, Jpeg };

// A picture file's bytes, kept so that its pixels can be decoded whenever
// they are needed without reading the file again.
struct TPictureData {
    QString Path; // named in error messages; its extension gave Format
    PictureFormat Format = PictureFormat::Bitmap;
    QByteArray Bytes;
    QSize Size;
};

// The format the path's extension names; throws EPictureError for
// metafiles and unknown extensions.
PictureFormat PictureFormatOf(const QString& path);

// Reads the file and decodes it once to check it, dropping the pixels:
// throws EPictureError when LoadPictureFile would, with the same message.
TPictureData ReadPictureFile(const QString& path);

// Trusted bytes (the program's own pictures): only the header is read for
// the size.
TPictureData TrustedPictureData(const QString& path, const QByteArray& bytes);

// The pixels of checked data. Throws EPictureError when they cannot be read.
QPixmap DecodePicture(const TPictureData& data);

// Throws EPictureError when the file cannot be read or its format is not one
// of the above (metafiles included).
QPixmap LoadPictureFile(const QString& path);

// A bitmap or icon ("BMP", "ICO") from its bytes, refused before decoding
// when its header claims more than MaxPicturePixels. A null image on
// failure, with the reason in `error` when given.
QImage DecodePictureData(const QByteArray& data, const char* format, QString* error = nullptr);

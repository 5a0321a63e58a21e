/*
 * Turns picture files into bytes and pixels, with the format picked from the path's extension.
 * JPEG goes to DecodeJpeg; bitmaps and icons go to a Qt image reader held to one format.
 * ReadPictureFile and LoadPictureFile read the whole file under a size limit, and ReadPictureFile
 * decodes once only to check the bytes and keep the size. TrustedPictureData reads headers alone.
 * A failed decoding becomes an EPictureError whose message names the kind of picture, the path and
 * the decoder's reason.
 */
#include "PictureFile.h"
#include "CJpegDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EPictureError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()).toStdString());
    // Checked before reading, so an oversized file is refused without its bytes being loaded.
    if (file.size() > MaxPictureFileBytes)
        throw EPictureError(QStringLiteral("Picture file \"%1\" is too large (%2 bytes)").arg(path).arg(file.size()).toStdString());
    return file.readAll();
}

// Only bitmaps and icons reach this, since JPEG has its own decoder, so every format but Icon maps
// to BMP.
const char* ReaderFormat(PictureFormat format) { return format == PictureFormat::Icon ? "ICO" : "BMP"; }

// The explicit format alone chooses the reader: no image plugin is loaded
// to guess it.
void OpenReader(QBuffer& buffer, QImageReader& reader, const QByteArray& data, const char* format)
{
    // The caller owns both the buffer and the reader, so the device the reader points at lives as
    // long as the reader is used.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
}

QImage Decode(const TPictureData& data)
{
    QString reason;
    QImage image = data.Format == PictureFormat::Jpeg ? DecodeJpeg(data.Bytes, &reason)
                                                       : DecodePictureData(data.Bytes, ReaderFormat(data.Format), &reason);
    if (!image.isNull())
        return image;
    const QString what = data.Format == PictureFormat::Jpeg   ? QStringLiteral("JPEG image")
                         : data.Format == PictureFormat::Icon ? QStringLiteral("Icon image")
                                                              : QStringLiteral("Bitmap image");
    // For example: JPEG image "a.jpg" is not valid: Empty JPEG data.
    throw EPictureError(QStringLiteral("%1 \"%2\" is not valid: %3").arg(what, data.Path, reason).toStdString());
}
}

QImage DecodePictureData(const QByteArray& data, const char* format, QString* error)
{
    QBuffer buffer;
    QImageReader reader;
    OpenReader(buffer, reader, data, format);
    // The header's size first; a header that lies meets the allocation limit.
    reader.setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
    // Reads the header only. The limit set above works out to 8 MiB: 1600 x 1200 x 4 bytes is
    // 7,680,000, which the integer division turns into 7, plus one.
    const QSize size = reader.size();
    // An unreadable header gives an invalid, hence empty, size. The product is taken in 64 bits so
    // large claimed sides cannot overflow: 1601 x 1200 is 1,921,200 pixels, over the 1,920,000
    // allowed, and is refused.
    if (size.isEmpty() || qint64(size.width()) * size.height() > MaxPicturePixels) {
        if (error)
            *error = QStringLiteral("picture too large or of no size (%1 x %2)").arg(size.width()).arg(size.height());
        return QImage();
    }
    const QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString().isEmpty() ? QStringLiteral("cannot be read") : reader.errorString();
    // A reader may hand back more than its header said.
    if (qint64(image.width()) * image.height() > MaxPicturePixels) {
        if (error)
            *error = QStringLiteral("picture larger than its header said (%1 x %2)").arg(image.width()).arg(image.height());
        return QImage();
    }
    // A failed read gives a null image of zero pixels, which passes the check above and comes back
    // null with its reason already set.
    return image;
}

PictureFormat PictureFormatOf(const QString& path)
{
    // Lower-cased, so .JPG and .Bmp match. Only the last suffix counts, and a path without one
    // throws as unknown.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("bmp") || ext == QLatin1String("dib"))
        return PictureFormat::Bitmap;
    if (ext == QLatin1String("ico"))
        return PictureFormat::Icon;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe")
        || ext == QLatin1String("jfif"))
        return PictureFormat::Jpeg;
    if (ext == QLatin1String("wmf") || ext == QLatin1String("emf"))
        throw EPictureError(QStringLiteral("Metafile \"%1\" cannot be shown").arg(path).toStdString());
    throw EPictureError(QStringLiteral("Unknown picture file extension (.%1)").arg(ext).toStdString());
}

TPictureData ReadPictureFile(const QString& path)
{
    TPictureData data{path, PictureFormatOf(path), QByteArray(), QSize()};
    data.Bytes = ReadAll(path);
    // Decoding happens here only to check the bytes and learn the size; the pixels are dropped.
    data.Size = Decode(data).size();
    return data;
}

TPictureData TrustedPictureData(const QString& path, const QByteArray& bytes)
{
    TPictureData data{path, PictureFormatOf(path), bytes, QSize()};
    if (data.Format == PictureFormat::Jpeg) {
        data.Size = JpegSize(bytes);
    } else {
        QBuffer buffer;
        QImageReader reader;
        OpenReader(buffer, reader, bytes, ReaderFormat(data.Format));
        // Headers only: damaged pixels go unnoticed here and throw later, when DecodePicture
        // decodes them.
        data.Size = reader.size();
    }
    return data;
}

QPixmap DecodePicture(const TPictureData& data) { return QPixmap::fromImage(Decode(data)); }

QPixmap LoadPictureFile(const QString& path)
{
    TPictureData data{path, PictureFormatOf(path), QByteArray(), QSize()};
    data.Bytes = ReadAll(path);
    return DecodePicture(data);
}

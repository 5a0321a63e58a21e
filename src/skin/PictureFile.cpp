#include "PictureFile.h"
#include "CJpegDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

static QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EPictureError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()).toStdString());
    if (file.size() > MaxPictureFileBytes)
        throw EPictureError(QStringLiteral("Picture file \"%1\" is too large (%2 bytes)").arg(path).arg(file.size()).toStdString());
    return file.readAll();
}

QImage DecodePictureData(const QByteArray& data, const char* format, QString* error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The header's size first; a header that lies meets the allocation limit.
    reader.setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    if (size.isEmpty() || qint64(size.width()) * size.height() > MaxPicturePixels) {
        if (error)
            *error = QStringLiteral("picture too large or of no size (%1 x %2)").arg(size.width()).arg(size.height());
        return QImage();
    }
    const QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString().isEmpty() ? QStringLiteral("cannot be read") : reader.errorString();
    return image;
}

static QPixmap Checked(const QByteArray& data, const char* format, const QString& path, const QString& what)
{
    QString reason;
    const QImage image = DecodePictureData(data, format, &reason);
    if (image.isNull())
        throw EPictureError(QStringLiteral("%1 \"%2\" is not valid: %3").arg(what, path, reason).toStdString());
    return QPixmap::fromImage(image);
}

QPixmap LoadPictureFile(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("bmp") || ext == QLatin1String("dib"))
        return Checked(ReadAll(path), "BMP", path, QStringLiteral("Bitmap image"));
    if (ext == QLatin1String("ico"))
        return Checked(ReadAll(path), "ICO", path, QStringLiteral("Icon image"));
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe")
        || ext == QLatin1String("jfif")) {
        QString reason;
        const QImage image = DecodeJpeg(ReadAll(path), &reason);
        if (image.isNull())
            throw EPictureError(QStringLiteral("JPEG image \"%1\" is not valid: %2").arg(path, reason).toStdString());
        return QPixmap::fromImage(image);
    }
    if (ext == QLatin1String("wmf") || ext == QLatin1String("emf"))
        throw EPictureError(QStringLiteral("Metafile \"%1\" cannot be shown").arg(path).toStdString());
    throw EPictureError(QStringLiteral("Unknown picture file extension (.%1)").arg(ext).toStdString());
}

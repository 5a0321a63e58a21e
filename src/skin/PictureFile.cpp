#include "PictureFile.h"
#include "CJpegDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

static QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EPictureError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

static QPixmap Checked(const QImage& image, const QString& path, const QString& what)
{
    if (image.isNull())
        throw EPictureError(QStringLiteral("%1 \"%2\" is not valid").arg(what, path).toStdString());
    return QPixmap::fromImage(image);
}

QPixmap LoadPictureFile(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("bmp") || ext == QLatin1String("dib"))
        return Checked(QImage::fromData(ReadAll(path), "BMP"), path, QStringLiteral("Bitmap image"));
    if (ext == QLatin1String("ico"))
        return Checked(QImage::fromData(ReadAll(path), "ICO"), path, QStringLiteral("Icon image"));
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

// The skin's JPEG reader: a picture or an error, never one larger than the
// pixel limit.
#include "CJpegDecoder.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    QString error;
    const QImage image = DecodeJpeg(Bytes(data, size), &error);
    Require(!image.isNull() || !error.isEmpty());
    Require(image.isNull() || qint64(image.width()) * image.height() <= MaxPicturePixels);
    Require(image.isNull() || image.format() == QImage::Format_RGB32);
    return 0;
}

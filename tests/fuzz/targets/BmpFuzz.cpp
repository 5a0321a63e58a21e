// The skin's bitmap reader: a picture or an error, never one larger than
// the pixel limit.
#include "CJpegDecoder.h"
#include "FuzzCheck.h"
#include "PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    QString error;
    const QImage image = DecodePictureData(Bytes(data, size), "BMP", &error);
    Require(image.isNull() || qint64(image.width()) * image.height() <= MaxPicturePixels);
    Require(!image.isNull() || !error.isEmpty());
    return 0;
}

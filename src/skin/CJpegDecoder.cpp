#include "CJpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {
// Pictures larger than this are refused before any memory is taken for them.
constexpr JDIMENSION MaxSide = 16384;

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// libjpeg would end the process; jump back to the decoder instead.
[[noreturn]] void OnJpegError(j_common_ptr info)
{
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Jump, 1);
}

// Warnings (such as a file that ends early) leave a usable picture.
void OnJpegMessage(j_common_ptr, int) {}
}

QImage DecodeJpeg(const QByteArray& data, QString* error)
{
    jpeg_decompress_struct info;
    TJpegError jerr;
    info.err = jpeg_std_error(&jerr.Manager);
    jerr.Manager.error_exit = OnJpegError;
    jerr.Manager.emit_message = OnJpegMessage;
    jerr.Message[0] = '\0';
    // Only plain locals that setjmp cannot spoil live across the jump.
    QImage* volatile image = nullptr;

    if (setjmp(jerr.Jump)) {
        jpeg_destroy_decompress(&info);
        delete image;
        if (error)
            *error = QString::fromLatin1(jerr.Message);
        return QImage();
    }
    jpeg_create_decompress(&info);
    if (data.isEmpty()) {
        jpeg_destroy_decompress(&info);
        if (error)
            *error = QStringLiteral("Empty JPEG data");
        return QImage();
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > MaxSide || info.image_height > MaxSide) {
        jpeg_destroy_decompress(&info);
        if (error)
            *error = QStringLiteral("JPEG picture too large (%1 x %2)").arg(info.image_width).arg(info.image_height);
        return QImage();
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = new QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image->isNull() || info.output_components != 3) {
        std::snprintf(jerr.Message, sizeof jerr.Message, "Cannot hold a %ux%u picture",
                      unsigned(info.output_width), unsigned(info.output_height));
        std::longjmp(jerr.Jump, 1);
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage result = image->convertToFormat(QImage::Format_RGB32);
    delete image;
    return result;
}

#include "CJpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <QSysInfo>

namespace {
// A progressive picture keeps all its coefficients; this bounds what the
// library may take for them, and the scans bound the time spent refining.
constexpr long MaxLibraryMemory = 64L * 1024 * 1024;
constexpr int MaxScans = 256;

// Four bytes per pixel in the order Format_RGB32 keeps them in memory.
constexpr J_COLOR_SPACE Rgb32Space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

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

void OnJpegProgress(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > MaxScans) {
        auto* error = reinterpret_cast<TJpegError*>(info->err);
        std::snprintf(error->Message, sizeof error->Message, "JPEG picture has more than %d scans", MaxScans);
        std::longjmp(error->Jump, 1);
    }
}
}

namespace {
// Decodes the picture, or with `headerSize` only reads its size.
QImage Decode(const QByteArray& data, QString* error, QSize* headerSize)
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
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnJpegProgress;
    info.progress = &progress;
    info.mem->max_memory_to_use = MaxLibraryMemory;
    jpeg_read_header(&info, TRUE);
    if (headerSize) {
        *headerSize = QSize(int(info.image_width), int(info.image_height));
        jpeg_destroy_decompress(&info);
        return QImage();
    }
    if (qint64(info.image_width) * info.image_height > MaxPicturePixels) {
        std::snprintf(jerr.Message, sizeof jerr.Message, "JPEG picture too large (%u x %u)",
                      unsigned(info.image_width), unsigned(info.image_height));
        std::longjmp(jerr.Jump, 1);
    }
    info.out_color_space = Rgb32Space;
    jpeg_start_decompress(&info);
    image = new QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image->isNull() || info.output_components != 4) {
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
    QImage result = std::move(*image);
    delete image;
    return result;
}
}

QImage DecodeJpeg(const QByteArray& data, QString* error) { return Decode(data, error, nullptr); }

QSize JpegSize(const QByteArray& data)
{
    QSize size;
    Decode(data, nullptr, &size);
    return size;
}

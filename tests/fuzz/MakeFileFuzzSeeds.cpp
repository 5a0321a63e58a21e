// Writes the seed corpus of one reader's fuzz target: small valid inputs,
// the product's own files, and every input that once found a fault in the
// reader (kept as regression cases).
//   MakeFileFuzzSeeds ini|intlist|rtf|jpeg|bmp|face <seed folder>
#include "HostileFiles.h"
#include "HostileImages.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QList>
#include <cstdio>

namespace {

QByteArray SourceFile(const char* relative)
{
    QFile file(QStringLiteral(KVA_SOURCE_DIR "/") + QLatin1String(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return data;
}

QImage Gradient(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 16, y * 16, (x ^ y) * 8));
    return image.convertToFormat(format);
}

// Width and height (little-endian, taken modulo the largest face), the
// transparent colour, the tolerance, then pixels.
QByteArray Face(int width, int height, QRgb trans, int tolerance, const QByteArray& pixels)
{
    QByteArray face;
    face += char(width & 0xFF);
    face += char(width >> 8);
    face += char(height & 0xFF);
    face += char(height >> 8);
    face += char(qRed(trans));
    face += char(qGreen(trans));
    face += char(qBlue(trans));
    face += char(tolerance);
    return face + pixels;
}

QList<QByteArray> Seeds(const QByteArray& reader)
{
    if (reader == "ini")
        return {SourceFile("disc/kva-setup.ini"), "[A]\nk=v\n", "\xEF\xBB\xBF[Product]\r\nShortName=\" x \"\r\n",
                "[a]\nK=1\n[A]\nk=2\n;c\n x = 'y' \n", "[Caf\xC3\xA9]\nk=\xE9\n",
                // regression: many tiny sections once cost kilobytes each
                HostileFiles::IniOfSections(20000)};
    if (reader == "intlist")
        return {"10,20,30,40", "\"1,2\" 3 , x, 0x1F, -5", " 7 ,, ,8", "\"a\"\"b\",9",
                // regression: values past int once wrapped around
                "2147483648,-2147483649,99999999999999999999"};
    if (reader == "rtf")
        return {SourceFile("disc/License.rtf"), "{\\rtf1\\ansi One\\par Two\\par}",
                "{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4\\uc1\\u8364?{\\*\\x y}{\\fonttbl{\\f0 T;}}\\b b\\b0}",
                "plain text\nsecond line\n", QByteArray("\xA4\xA4\xA4\xE5", 4),
                // regressions: many runs once took quadratic time; long text once froze the layout
                HostileFiles::RtfOfRuns(2000), QByteArray(8000, 'w'), QByteArray("a\n").repeated(4000)};
    if (reader == "jpeg")
        return {Encoded(Gradient(16, 16, QImage::Format_RGB32), "JPG"),
                Encoded(Gradient(24, 8, QImage::Format_RGB32), "JPG", true),
                Encoded(Gradient(9, 7, QImage::Format_Grayscale8), "JPG"),
                // regression: a header claiming a huge picture once took its memory
                HostileImages::JpegClaiming(16000, 16000)};
    if (reader == "bmp") {
        QByteArray huge = Encoded(Gradient(4, 4, QImage::Format_RGB32), "BMP");
        huge[18] = huge[22] = char(0xFF);
        huge[19] = huge[23] = char(0x3F); // claims 16383 x 16383
        // regression: a negative (top-down) height once passed the size check
        QByteArray topDown = huge;
        topDown[25] = char(0xF9);
        const QByteArray found("BMF\0\0\0" "6\0\0\0(\0\0\0\xFF\0\xFF\0\0??\xF9\1\0\x18\0\0\0", 28);
        // regression: a GIF named .bmp once went to the GIF reader, whose
        // picture came out larger than the size it had reported
        const QByteArray gif = QByteArray("GIF89aW\0\0[}\0\0,\0\1\0\2", 18) + QByteArray(91, '\1')
                               + QByteArray("\0\1\0\1\0", 5);
        return {Encoded(Gradient(8, 8, QImage::Format_RGB32), "BMP"), topDown, found, gif,
                Encoded(Gradient(5, 3, QImage::Format_RGB888), "BMP"),
                Encoded(Gradient(7, 5, QImage::Format_Indexed8), "BMP"),
                Encoded(Gradient(9, 2, QImage::Format_Mono), "BMP"), huge};
    }
    if (reader == "face")
        return {Face(20, 10, qRgb(0xFF, 0, 0xFF), 0, QByteArray("\xFF\x00\xFF\x00\x00\x00", 6)),
                Face(85, 21, qRgb(0xFF, 0, 0xFF), 16, QByteArray("\x10\x20\x30\xFE\x01\xFE\xFF\x00\xFF", 9)),
                // regression: a fine checkerboard once took quadratic time
                Face(599, 449, qRgb(0xFF, 0, 0xFF), 0, QByteArray("\xFF\x00\xFF\x00\x00\x00", 6))};
    return {};
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QList<QByteArray> seeds = argc == 3 ? Seeds(argv[1]) : QList<QByteArray>();
    if (seeds.isEmpty()) {
        std::fprintf(stderr, "usage: %s ini|intlist|rtf|jpeg|bmp|face <seed folder>\n", argv[0]);
        return 2;
    }
    for (qsizetype i = 0; i < seeds.size(); ++i)
        if (seeds[i].isEmpty() || !HostileFiles::WriteFile(QStringLiteral("%1/seed%2").arg(argv[2]).arg(i), seeds[i]))
            return 1;
    return 0;
}

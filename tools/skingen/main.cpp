// kva-skingen: draws every built-in picture of the skin into a folder, named
// after the TFormRes members: backgrounds and tutorials as JPEG, button faces
// as bitmaps, survey icons as PNG. The build runs it and embeds the result.
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>

namespace {
// `Name` becomes the output file's base name, and `Ext` both names the extension and chooses the
// writer in Write.
struct TPicture {
    const char* Name;
    const char* Ext;
    std::function<QImage()> Draw;
};

// Pictures are drawn and written in this order, and each Draw is called once.
const TPicture kPictures[] = {
    {"ImgBGMain", "jpg", Skin::BGMain},
    {"ImgFrameBG", "jpg", Skin::FrameBG},
    {"ImgBtnN", "bmp", [] { return Skin::BtnFace(0); }},
    {"ImgBtnH", "bmp", [] { return Skin::BtnFace(1); }},
    {"ImgBtnD", "bmp", [] { return Skin::BtnFace(2); }},
    {"ImgBGProgress", "jpg", Skin::BGProgress},
    {"ImgTutorial", "jpg", Skin::Tutorial},
    {"ImgBGAutorun", "jpg", Skin::BGAutorun},
    {"ImgBtnSetupWizardN", "bmp", [] { return Skin::LauncherButton(0, 32, false); }},
    {"ImgBtnSetupWizardD", "bmp", [] { return Skin::LauncherButton(0, 32, true); }},
    {"ImgBtnUGN", "bmp", [] { return Skin::LauncherButton(1, 31, false); }},
    {"ImgBtnUGD", "bmp", [] { return Skin::LauncherButton(1, 31, true); }},
    {"ImgBtnProductRegN", "bmp", [] { return Skin::LauncherButton(2, 30, false); }},
    {"ImgBtnProductRegD", "bmp", [] { return Skin::LauncherButton(2, 30, true); }},
    {"ImgBtnExitN", "bmp", [] { return Skin::LauncherButton(3, 31, false); }},
    {"ImgBtnExitD", "bmp", [] { return Skin::LauncherButton(3, 31, true); }},
    {"ImgTutorial2", "jpg", Skin::Tutorial2},
    {"ImgBtnUG_UGN", "bmp", [] { return Skin::LauncherSubEntry(0, 30, false); }},
    {"ImgBtnUG_UGD", "bmp", [] { return Skin::LauncherSubEntry(0, 30, true); }},
    {"ImgBtnUG_QIGN", "bmp", [] { return Skin::LauncherSubEntry(1, 21, false); }},
    {"ImgBtnUG_QIGD", "bmp", [] { return Skin::LauncherSubEntry(1, 21, true); }},
    {"IPEditRect_ImgEnableBG", "bmp", [] { return Skin::AddressBoxLook(true); }},
    {"IPEditRect_ImgDisableBG", "bmp", [] { return Skin::AddressBoxLook(false); }},
    {"WlModeSel_Image1", "png", [] { return Skin::ModeSetup(false); }},
    {"WlModeSel_Image2", "png", [] { return Skin::ModeSetup(true); }},
};

bool WriteJpeg(const QImage& image, const QString& path)
{
    // RGB888 rows are packed RGB byte triples, which matches the three components and JCS_RGB set
    // below, so rows can be passed as they are.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 94, with TRUE limiting the quantisation tables to baseline values.
    jpeg_set_quality(&info, 94, TRUE);
    // full colour resolution keeps thin coloured lines and small text crisp
    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    // One scanline is written per call, and the library advances next_scanline after each.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The result of fclose reports whether the buffered data reached the file.
    return std::fclose(out) == 0;
}

bool Write(const QImage& image, const QString& path, const char* ext)
{
    if (qstrcmp(ext, "jpg") == 0)
        return WriteJpeg(image, path);
    // 24-bit bitmaps: the faces' fuchsia must stay exact
    const QImage out = qstrcmp(ext, "bmp") == 0 ? image.convertToFormat(QImage::Format_RGB888) : image;
    // PNGs are saved in the image's own format, so the survey icons keep their transparency.
    return out.save(path, qstrcmp(ext, "bmp") == 0 ? "BMP" : "PNG");
}

// kva-skingen --icon SIZE FILE: the menu icon as a PNG of SIZE x SIZE.
int WriteIcon(const char* sizeText, const char* path)
{
    // atoi gives 0 for text that is not a number, and the range check then rejects it with exit
    // code 2.
    const int size = std::atoi(sizeText);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "kva-skingen: icon size must be 16 to 1024\n");
        return 2;
    }
    if (!Skin::AppIcon(size).save(QString::fromLocal8Bit(path), "PNG")) {
        std::fprintf(stderr, "kva-skingen: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
}

int main(int argc, char** argv)
{
    // The GUI application object must exist before any fonts are used or text is painted.
    QGuiApplication app(argc, argv);
    // The icon mode is checked first because it takes three arguments and would otherwise fail the
    // folder usage check.
    if (argc == 4 && qstrcmp(argv[1], "--icon") == 0)
        return WriteIcon(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kva-skingen <output folder>\n"
                             "       kva-skingen --icon <size> <file.png>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "kva-skingen: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const TPicture& picture : kPictures) {
        const QString path = folder.filePath(QStringLiteral("%1.%2").arg(QLatin1String(picture.Name), QLatin1String(picture.Ext)));
        // Write comes before `&& ok`, so every picture is still attempted after an earlier
        // failure.
        ok = Write(picture.Draw(), path, picture.Ext) && ok;
    }
    // The nine survey icons become ImgsType0.png to ImgsType8.png.
    for (int i = 0; i < 9; ++i)
        ok = Write(Skin::SurveyIcon(i), folder.filePath(QStringLiteral("ImgsType%1.png").arg(i)), "png") && ok;
    if (!ok)
        std::fprintf(stderr, "kva-skingen: could not write every picture to %s\n", argv[1]);
    return ok ? 0 : 1;
}

// The start-up and memory reference: a bare Qt Widgets program that shows
// one 600 x 450 borderless window with one JPEG, decoded by libjpeg as the
// wizard decodes its skin, and one line of text, so that it pays for fonts
// as the wizard does; nothing else. With --no-caption it leaves the text
// out, to tell the cost of text from the rest.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <jpeglib.h>

namespace {
QImage DecodeJpeg(const QByteArray& bytes)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    QImage image(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

class TPictureWindow : public QWidget {
public:
    explicit TPictureWindow(QImage picture) : m_Picture(std::move(picture))
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setFixedSize(600, 450);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_Picture);
    }

private:
    QImage m_Picture;
};
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFile file(QStringLiteral(":/bare/ImgBGAutorun.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kva-bench-bare: the picture is missing\n");
        return 1;
    }
    TPictureWindow window(DecodeJpeg(file.readAll()));
    if (!app.arguments().contains(QStringLiteral("--no-caption"))) {
        auto* caption = new QLabel(QStringLiteral("Setup Wizard"), &window);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        caption->setFont(font);
        caption->move(20, 20);
    }
    window.show();
    return QApplication::exec();
}

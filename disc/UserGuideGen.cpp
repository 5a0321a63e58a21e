// kva-guidegen: renders the user guide (HTML) into the PDF that ships beside
// the program. Run by the build; not shipped.
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kva-guidegen guide.html guide.pdf\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kva-guidegen: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument guide;
    guide.setHtml(QString::fromUtf8(source.readAll()));
    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setTitle(guide.metaInformation(QTextDocument::DocumentTitle));
    pdf.setCreator(QStringLiteral("KVA-410BRX"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                  QPageLayout::Millimeter));
    pdf.setResolution(300);
    // print() keeps a margin of its own around the text.
    guide.print(&pdf);
    return 0;
}

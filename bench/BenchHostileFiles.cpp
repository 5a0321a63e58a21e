// Cost of the hostile files beside the program, one case per run so that
// the peak memory is the case's own:
//   kva-bench-files face <side>      checkerboard button face, shaped and painted
//   kva-bench-files rtf <runs>       RTF licence of many formatted runs, shown
//   kva-bench-files lines <count>    plain licence of many short lines, shown
//   kva-bench-files word <bytes>     plain licence of one long word, shown
//   kva-bench-files ini <MB>         settings file of small sections, one read
//   kva-bench-files jpeg <side>      JPEG whose header claims side x side
//   kva-bench-files ctrlpos <size>   stretched background sized from the settings
//   kva-bench-files wizard <size>    the wizard window, its background sized from the settings, shown
//   kva-bench-files launcher <size>  the launcher likewise
// Prints the case, the time it took and the process's peak resident memory.
#include "CJpegDecoder.h"
#include "CThreadIni.h"
#include "GlobalVar.h"
#include "TFormAutorun.h"
#include "TFormMain.h"
#include "IniFile.h"
#include "Layout.h"
#include "RichText.h"
#include "TImage.h"
#include "TTrifaceBtn.h"
#include "HostileFiles.h"
#include "HostileImages.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <cstdio>
#include <sys/resource.h>

namespace {

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QElapsedTimer g_Clock;
long g_PeakBefore = 0;

// After what the case only prepares.
void Restart()
{
    g_PeakBefore = PeakKb();
    g_Clock.restart();
}

// The first frame, then the rest of the layout, which the box does bit by
// bit while the page goes on: how long until done, and the longest time the
// event loop was held up meanwhile.
void ShowLicence(const QByteArray& data)
{
    QTextEdit box;
    box.setReadOnly(true);
    box.resize(513, 194);
    auto* document = new QTextDocument(&box); // as the licence page does
    LoadRichText(document, data);
    box.setDocument(document);
    box.show();
    box.grab();
    std::printf("first frame after %lld ms\n", g_Clock.elapsed());
    QElapsedTimer sinceChange, sinceTick;
    sinceChange.start();
    sinceTick.start();
    qint64 longestStall = 0;
    QSizeF last = document->documentLayout()->documentSize();
    while (sinceChange.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QSizeF now = document->documentLayout()->documentSize();
        longestStall = qMax(longestStall, sinceTick.restart());
        if (now != last) {
            last = now;
            sinceChange.restart();
        }
    }
    std::printf("laid out after %lld ms (less the last second), longest stall %lld ms\n",
                g_Clock.elapsed() - 1000, longestStall);
}

// The real window with one settings line for its background, shown until
// its first frames are painted.
template <typename Window>
void ShowWindow(const char* section, qint64 side)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kva-setup.ini");
    HostileFiles::WriteFile(path, QStringLiteral("[%1_CtrlPos]\nImgBG=0,0,%2,%2\n").arg(QLatin1String(section)).arg(side).toUtf8());
    g_Var.Ini = std::make_unique<CThreadIni>(path);
    Restart();
    Window window;
    window.show();
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("window %d x %d\n", window.width(), window.height());
}

void Run(const QString& kind, qint64 n)
{
    if (kind == QLatin1String("face")) {
        TTrifaceBtn button;
        button.SetFace(HostileImages::CheckerFace(int(n)));
        button.SetAutoShape(true);
        button.show();
        button.grab();
    } else if (kind == QLatin1String("rtf")) {
        ShowLicence(HostileFiles::RtfOfRuns(int(n)));
    } else if (kind == QLatin1String("lines")) {
        ShowLicence(QByteArray("a\n").repeated(n));
    } else if (kind == QLatin1String("word")) {
        ShowLicence(QByteArray(n, 'w'));
    } else if (kind == QLatin1String("ini")) {
        QTemporaryDir dir;
        const QString path = dir.filePath("many.ini");
        HostileFiles::WriteFile(path, HostileFiles::IniOfSections(n * 1024 * 1024));
        Restart();
        IniFile(path).ReadString("Product", "ShortName", QString());
    } else if (kind == QLatin1String("jpeg")) {
        DecodeJpeg(HostileImages::JpegClaiming(int(n), int(n)));
    } else if (kind == QLatin1String("ctrlpos")) {
        QTemporaryDir dir;
        const QString path = dir.filePath("pos.ini");
        HostileFiles::WriteFile(path, QStringLiteral("[Form_CtrlPos]\nImgBG=0,0,%1,%1\n").arg(n).toUtf8());
        QWidget window;
        MarkComponentOwner(&window);
        window.resize(600, 450);
        auto* image = new TImage(&window);
        image->setObjectName("ImgBG");
        image->SetStretch(true);
        image->SetPicture(HostileImages::CheckerFace(600));
        IniFile ini(path);
        ApplyCtrlPos(&window, "Form", ini);
        window.show();
        window.grab();
    } else if (kind == QLatin1String("wizard")) {
        ShowWindow<TFormMain>("FormMain", n);
    } else if (kind == QLatin1String("launcher")) {
        ShowWindow<TFormAutorun>("FormAutorun", n);
    }
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s face|rtf|lines|word|ini|jpeg|ctrlpos|wizard|launcher <n>\n", argv[0]);
        return 2;
    }
    g_Clock.start();
    Restart();
    Run(QString::fromLatin1(argv[1]), QByteArray(argv[2]).toLongLong());
    std::printf("%s %s: %lld ms, peak %ld MB (%ld MB before)\n", argv[1], argv[2], g_Clock.elapsed(),
                PeakKb() / 1024, g_PeakBefore / 1024);
    return 0;
}

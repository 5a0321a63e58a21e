// kva-skin-demo: the skin and the controls as the user sees them, for a
// look under Xvfb. Shows a wizard page with every button state and a
// sorted list, the launcher with its guide entries unfolded, and the two
// tutorial pictures. With an output folder it also saves each window.
#include "FormFonts.h"
#include "TFormRes.h"
#include "TGWImage.h"
#include "TSortListView.h"
#include "TTrifaceBtn.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
// Fonts are sized in pixels rather than points, so text takes the same space whatever the screen's
// DPI.
QFont FormFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Copies a shared FormRes picture into a new child sized to it; callers get it back to move it, as
// TutorialWindow does.
TImage* Background(QWidget* parent, TImage* source, int top = 0)
{
    auto* image = new TImage(parent);
    image->SetAutoSize(true);
    image->Assign(source);
    image->move(0, top);
    return image;
}

// Each button takes its normal, mouse-over and pressed faces from FormRes, so FormRes must exist
// before any page is built, as main ensures.
TTrifaceBtn* PageButton(QWidget* parent, const QString& caption, int left, int top)
{
    auto* btn = new TTrifaceBtn(parent);
    btn->setText(caption);
    btn->setFont(FormFont(11));
    btn->SetFace(FormRes->ImgBtnN->Picture());
    btn->SetFaceOver(FormRes->ImgBtnH->Picture());
    btn->SetFaceDown(FormRes->ImgBtnD->Picture());
    btn->SetAutoShape(true);
    btn->move(left, top);
    return btn;
}

// Sends a mouse move and then an enter event at the control's centre, so it shows its mouse-over
// face without a real pointer, for example under Xvfb.
void Hover(QWidget* w)
{
    const QPoint at(w->width() / 2, w->height() / 2);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QEnterEvent enter(at, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &enter);
}

// Draws a 9 by 5 triangle, pointing up or down on a transparent ground, that the list uses as its
// sort arrows.
QPixmap Arrow(bool up)
{
    QPixmap arrow(9, 5);
    arrow.fill(Qt::transparent);
    QPainter p(&arrow);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x15, 0x65, 0xC0));
    p.drawPolygon(up ? QPolygonF({QPointF(0, 5), QPointF(4.5, 0), QPointF(9, 5)})
                     : QPolygonF({QPointF(0, 0), QPointF(4.5, 5), QPointF(9, 0)}));
    return arrow;
}

QWidget* WizardWindow()
{
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("FormMain"));
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->setFixedSize(600, 450);
    window->setFont(FormFont(11));
    Background(window, FormRes->ImgBGMain);
    auto* page = new QWidget(window);
    // The page fills the 323 pixels below the top 105 of the 600 by 450 window.
    page->setGeometry(0, 105, 600, 323);
    Background(page, FormRes->ImgFrameBG);

    auto* group = new QGroupBox(QStringLiteral(" Device List "), page);
    group->setGeometry(24, 16, 553, 257);
    group->setStyleSheet(QStringLiteral("QGroupBox { background: white; border: 1px solid #C9D5E3; border-radius: 4px;"
                                        " margin-top: 7px; } QGroupBox::title { subcontrol-origin: margin; left: 10px; }"));
    auto* info = new QLabel(QStringLiteral("Search for device on the network"), group);
    info->setGeometry(8, 12, 489, 16);
    auto* list = new TSortListView(group);
    list->setGeometry(8, 31, 489, 162);
    list->setRootIsDecorated(false);
    list->setFont(FormFont(13));
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("MAC Address")});
    list->setColumnWidth(0, 300);
    list->setColumnWidth(1, 168);
    list->SetIncBMP(Arrow(true));
    list->SetDecBMP(Arrow(false));
    const char* const devices[][2] = {{"KVA-410BRX Living room", "00:1A:2B:3C:4D:5E"},
                                      {"KVA-410BRX Office", "00:1A:2B:00:0F:07"},
                                      {"KVA-410BRX", "00:1A:2B:91:AC:10"}};
    for (const auto& d : devices)
        new QTreeWidgetItem(list, {QString::fromLatin1(d[0]), QString::fromLatin1(d[1])});
    // Selecting and focusing the second row puts both the selection and the focus drawing in the
    // picture.
    list->setCurrentItem(list->topLevelItem(1));
    list->setFocus();

    // one of each state: normal, disabled, mouse over, pressed
    auto* refresh = PageButton(group, QStringLiteral("Refresh"), 412, 199);
    // The four buttons show one state each: Refresh disabled, Exit normal, Back mouse-over and
    // Configure pressed.
    refresh->setEnabled(false);
    PageButton(page, QStringLiteral("Exit"), 24, 288);
    auto* back = PageButton(page, QStringLiteral("Back"), 389, 288);
    auto* next = PageButton(page, QStringLiteral("Configure"), 492, 288);
    // A zero-delay timer runs only once the event loop starts, after main has shown the windows,
    // so the hover and the pressed state reach visible buttons.
    QTimer::singleShot(0, [back, next] {
        Hover(back);
        next->setDown(true);
    });
    return window;
}

// Every launcher button sits at x 356, and its hot picture serves as both the mouse-over and the
// pressed face.
TTrifaceBtn* LauncherButton(QWidget* parent, TImage* normal, TImage* hot, int top)
{
    auto* btn = new TTrifaceBtn(parent);
    btn->SetFace(normal->Picture());
    btn->SetFaceOver(hot->Picture());
    btn->SetFaceDown(hot->Picture());
    btn->SetAutoShape(true);
    btn->move(356, top);
    return btn;
}

// Each entry is 197 by 21 and holds two images: index 0 normal and index 1 shown on mouse-over.
TGWImage* SubEntry(QWidget* parent, TImage* normal, TImage* hover, int top)
{
    auto* entry = new TGWImage(parent);
    entry->setGeometry(356, top, 197, 21);
    entry->SetMouseOverEffect(true);
    entry->SetImageSource(gsrcImage);
    entry->SetImage(0, normal);
    entry->SetImage(1, hover);
    return entry;
}

QWidget* LauncherWindow()
{
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("FormAutorun"));
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->setFixedSize(600, 450);
    Background(window, FormRes->ImgBGAutorun);
    LauncherButton(window, FormRes->ImgBtnSetupWizardN, FormRes->ImgBtnSetupWizardD, 94);
    auto* guide = LauncherButton(window, FormRes->ImgBtnUGN, FormRes->ImgBtnUGD, 143);
    SubEntry(window, FormRes->ImgBtnUG_UGN, FormRes->ImgBtnUG_UGD, 175);
    auto* quick = SubEntry(window, FormRes->ImgBtnUG_QIGN, FormRes->ImgBtnUG_QIGD, 195);
    LauncherButton(window, FormRes->ImgBtnProductRegN, FormRes->ImgBtnProductRegD, 237 + 48);
    LauncherButton(window, FormRes->ImgBtnExitN, FormRes->ImgBtnExitD, 284 + 48);
    // Hovering the guide button and its second entry makes the picture show both in their hot
    // state.
    QTimer::singleShot(0, [guide, quick] {
        Hover(guide);
        Hover(quick);
    });
    return window;
}

QWidget* TutorialWindow()
{
    auto* window = new QWidget;
    window->setWindowFlag(Qt::FramelessWindowHint);
    // The window stacks the two 323-pixel tutorial pages, each with its picture and the Exit, Back
    // and Next buttons.
    window->setFixedSize(600, 323 * 2);
    auto* first = new QWidget(window);
    first->setGeometry(0, 0, 600, 323);
    Background(first, FormRes->ImgFrameBG);
    Background(first, FormRes->ImgTutorial)->move(42, 10);
    auto* second = new QWidget(window);
    second->setGeometry(0, 323, 600, 323);
    Background(second, FormRes->ImgFrameBG);
    Background(second, FormRes->ImgTutorial2)->move(16, 24);
    for (QWidget* page : {first, second}) {
        PageButton(page, QStringLiteral("Exit"), 24, 288);
        PageButton(page, QStringLiteral("Back"), 389, 288);
        PageButton(page, QStringLiteral("Next"), 492, 288);
    }
    return window;
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterFormFonts();
    // FormRes is created before any window, since every builder reads its pictures.
    FormRes = new TFormRes;
    const QList<QWidget*> windows = {WizardWindow(), LauncherWindow(), TutorialWindow()};
    const QPoint places[] = {{0, 0}, {610, 0}, {0, 460}};
    // Any argument is taken as the folder to save the windows' pictures in; without one the demo
    // runs until the user quits it.
    const bool save = argc > 1;
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->move(places[i]);
        windows[i]->show();
    }
    if (save) {
        // The half-second delay lets the deferred hover and press states and the first painting
        // happen before grab; capturing by reference is sound because exec returns only after this
        // handler calls quit.
        QTimer::singleShot(500, [&] {
            const QDir folder(QString::fromLocal8Bit(argv[1]));
            const char* const names[] = {"wizard.png", "launcher.png", "tutorials.png"};
            for (int i = 0; i < windows.size(); ++i)
                windows[i]->grab().save(folder.filePath(QLatin1String(names[i])));
            app.quit();
        });
    }
    const int result = app.exec();
    // The windows have no parent, so they are deleted here, before the FormRes whose pictures they
    // were built from.
    qDeleteAll(windows);
    delete FormRes;
    return result;
}

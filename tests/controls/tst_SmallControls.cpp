// TGWImage (picture choice, hover, tab groups, enabling), TEllipsisLabel,
// TPaintPanel, TCenterEdit.
#include "TCenterEdit.h"
#include "TEllipsisLabel.h"
#include "TGWImage.h"
#include "TImageList.h"
#include "TPaintPanel.h"

#include <QLineEdit>
#include <QPainter>
#include <QtTest>

namespace {
// A 4 x 4 single-colour pixmap, so any one pixel tells which picture is shown.
QPixmap Solid(const QColor& colour)
{
    QPixmap p(4, 4);
    p.fill(colour);
    return p;
}

// Samples pixel (0,0) of the picture the image holds now; matching it against the solid colours
// tells normal, hover and disabled apart.
QColor Shown(const TImage& image) { return image.Picture().toImage().pixelColor(0, 0); }

// Sends the enter event straight to the widget, so hover handling runs without moving the real
// cursor.
void Enter(QWidget& w)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&w, &enter);
}

void Leave(QWidget& w)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &leave);
}

// Red normal, green hover and grey disabled pictures, as the skin gives them.
struct TPictures {
    TImage Normal, Hover, Disabled;
    TPictures()
    {
        Normal.SetPicture(Solid(Qt::red));
        Hover.SetPicture(Solid(Qt::green));
        Disabled.SetPicture(Solid(Qt::gray));
    }
    // Slots 0, 1 and 3 take the normal, hover and disabled pictures, and slot 2 is never set.
    // gsrcImage makes the image take its pictures from these slots rather than from an image list.
    void Attach(TGWImage& image, bool withHover = true, bool withDisabled = false)
    {
        image.SetImageSource(gsrcImage);
        image.SetImage(0, &Normal);
        if (withHover)
            image.SetImage(1, &Hover);
        if (withDisabled)
            image.SetImage(3, &Disabled);
    }
};
}

// Each slot checks one behaviour of TGWImage, TEllipsisLabel, TPaintPanel or TCenterEdit, building
// its widgets from scratch.
class TstSmallControls : public QObject {
    Q_OBJECT
private slots:
    void ImageSourceShowsNormalThenHover();
    void NoHoverPictureKeepsNormal();
    void HoverNeedsMouseOverEffect();
    void EnablingChoosesPicture();
    void ImageListSource();
    void PushButtonPressAndRelease();
    void TabGroupReleasesSameTagOnly();
    void EllipsisLabel_data();
    void EllipsisLabel();
    void PaintPanelCallsOnPaint();
    void CenterEditCentres();
    void ImageButtonKeys_data();
    void ImageButtonKeys();
    void ImageButtonHoverResetWhenHidden();
};

// With the mouse-over effect on, entering shows slot 1 and sets ImageIndex to 1, and leaving
// brings red back; each handler must fire exactly once.
void TstSmallControls::ImageSourceShowsNormalThenHover()
{
    TPictures pictures;
    TGWImage image;
    image.SetMouseOverEffect(true);
    pictures.Attach(image); // Image0 shows at once
    QCOMPARE(Shown(image), QColor(Qt::red));
    int entered = 0, left = 0;
    image.OnMouseEnter = [&](TGWImage*) { ++entered; };
    image.OnMouseLeave = [&](TGWImage*) { ++left; };
    Enter(image);
    QVERIFY(image.MouseInside());
    QCOMPARE(Shown(image), QColor(Qt::green));
    QCOMPARE(image.ImageIndex(), 1);
    Leave(image);
    QCOMPARE(Shown(image), QColor(Qt::red));
    QCOMPARE(entered, 1);
    QCOMPARE(left, 1);
}

// With slot 1 empty, hovering keeps index 0 and the red picture.
void TstSmallControls::NoHoverPictureKeepsNormal()
{
    TPictures pictures;
    TGWImage image;
    image.SetMouseOverEffect(true);
    pictures.Attach(image, false);
    Enter(image);
    QCOMPARE(Shown(image), QColor(Qt::red));
    QCOMPARE(image.ImageIndex(), 0);
}

// The mouse-over effect is off unless set: the hover picture is not shown, yet OnMouseEnter still
// fires.
void TstSmallControls::HoverNeedsMouseOverEffect()
{
    TPictures pictures;
    TGWImage image;
    pictures.Attach(image);
    int entered = 0;
    image.OnMouseEnter = [&](TGWImage*) { ++entered; };
    Enter(image);
    QCOMPARE(Shown(image), QColor(Qt::red));
    QCOMPARE(entered, 1);
}

// The disabled picture wins over the others. Entering while disabled neither swaps the picture nor
// calls the handler, but it is remembered, so enabling again shows the hover picture at once.
void TstSmallControls::EnablingChoosesPicture()
{
    TPictures pictures;
    TGWImage image;
    image.SetMouseOverEffect(true);
    pictures.Attach(image, true, true);
    image.setEnabled(false);
    QCOMPARE(Shown(image), QColor(Qt::gray));
    int entered = 0;
    image.OnMouseEnter = [&](TGWImage*) { ++entered; };
    Enter(image); // disabled: no hover, no handler
    QCOMPARE(Shown(image), QColor(Qt::gray));
    QCOMPARE(entered, 0);
    image.setEnabled(true); // mouse still inside
    QCOMPARE(Shown(image), QColor(Qt::green));
    Leave(image);
    // After leaving, a disable and enable cycle must land on the normal picture, not a stale hover
    // one.
    image.setEnabled(false);
    image.setEnabled(true);
    QCOMPARE(Shown(image), QColor(Qt::red));
}

// An index set before any list exists gives an empty picture. The index is set again once the list
// is attached, and index 3 of a two-entry list gives an empty picture rather than a failure.
void TstSmallControls::ImageListSource()
{
    TImageList list(4, 4);
    list.Add(Solid(Qt::red));
    list.Add(Solid(Qt::green));
    TGWImage image;
    image.SetImageIndex(1); // no list yet: nothing
    QVERIFY(image.Picture().isNull());
    image.SetImageList(&list);
    image.SetImageIndex(1);
    QCOMPARE(Shown(image), QColor(Qt::green));
    image.SetImageIndex(3); // beyond the list: an empty picture
    QVERIFY(image.Picture().isNull());
}

// As gsPushButton, the image shows slot 1 while the button is held, goes back to red on release
// and emits Clicked once.
void TstSmallControls::PushButtonPressAndRelease()
{
    TPictures pictures;
    TGWImage image;
    image.resize(4, 4);
    image.SetImageStyle(gsPushButton);
    pictures.Attach(image);
    QSignalSpy clicked(&image, &TImage::Clicked);
    QTest::mousePress(&image, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QCOMPARE(Shown(image), QColor(Qt::green));
    QTest::mouseRelease(&image, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QCOMPARE(Shown(image), QColor(Qt::red));
    QCOMPARE(clicked.size(), 1);
}

// Pressing tab b releases every gsTabButton with the same Tag under the same grandparent,
// including a in the other panel. c with tag 2 and plain, a gsButton, keep their down picture.
void TstSmallControls::TabGroupReleasesSameTagOnly()
{
    TPictures pictures;
    // grandparent > two panels > tabs; tags 1, 1, 2 and one plain image
    QWidget grandparent;
    auto* left = new QWidget(&grandparent);
    auto* right = new QWidget(&grandparent);
    auto make = [&](QWidget* parent, int tag, TGWImageStyle style) {
        auto* tab = new TGWImage(parent);
        tab->resize(4, 4);
        tab->Tag = tag;
        tab->SetImageStyle(style);
        pictures.Attach(*tab);
        return tab;
    };
    TGWImage* a = make(left, 1, gsTabButton);
    TGWImage* b = make(right, 1, gsTabButton);
    TGWImage* c = make(right, 2, gsTabButton);
    TGWImage* plain = make(left, 1, gsButton);
    // Puts a, c and plain into the down picture first, so it can be seen which of them are
    // released and which are kept.
    for (TGWImage* tab : {a, c, plain})
        tab->SetImageIndex(1);
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QCOMPARE(Shown(*b), QColor(Qt::green));
    QCOMPARE(Shown(*a), QColor(Qt::red));      // same tag: released
    QCOMPARE(Shown(*c), QColor(Qt::green));    // other tag: kept
    QCOMPARE(Shown(*plain), QColor(Qt::green)); // not a tab: kept
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QCOMPARE(Shown(*b), QColor(Qt::green)); // a tab stays down
}

// Flags choose end (E), word (W) or path (P) shortening; expectStart and expectEnd are the prefix
// and suffix the shown text must keep. With W the text is cut after a word that ends in 'a', and
// with P the head "/usr" and the file name both survive.
void TstSmallControls::EllipsisLabel_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectStart");
    QTest::addColumn<QString>("expectEnd");
    const QString ellipsis(QChar(0x2026));
    const QString words = "alpha beta gamma delta epsilon zeta eta theta";
    const QString path = "/usr/share/doc/kva/manuals/english/UserGuide.pdf";
    QTest::newRow("none") << "" << words << words << words;
    QTest::newRow("end") << "E" << words << "alpha" << ellipsis;
    QTest::newRow("word") << "W" << words << "alpha" << "a" + ellipsis; // cut after a whole word
    QTest::newRow("path") << "P" << path << "/usr" << "UserGuide.pdf";
}

void TstSmallControls::EllipsisLabel()
{
    QFETCH(QString, flags);
    QFETCH(QString, text);
    QFETCH(QString, expectStart);
    QFETCH(QString, expectEnd);
    TEllipsisLabel label;
    label.setText(text);
    label.SetEllipsisEnd(flags.contains('E'));
    label.SetEllipsisWord(flags.contains('W'));
    label.SetEllipsisPath(flags.contains('P'));
    // Two thirds of the full width forces shortening; for example, a 300-pixel text gets 200
    // pixels.
    const int width = label.fontMetrics().horizontalAdvance(text) * 2 / 3;
    const QString shown = label.ShownText(width);
    QVERIFY2(shown.startsWith(expectStart), qPrintable(shown));
    QVERIFY2(shown.endsWith(expectEnd), qPrintable(shown));
    // With no flag the text may overflow, so the fit and ellipsis checks apply only to the
    // shortening modes.
    if (!flags.isEmpty()) {
        QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= width);
        QVERIFY(shown.contains(QChar(0x2026)));
    }
    QCOMPARE(label.ShownText(10000), text); // room enough: unchanged
}

// caption is a Qt property readable by name and returned again by Caption(). One grab() paints
// once, so OnPaint must run exactly once, and its magenta fill shows at (10,5), the centre of the
// 20 x 10 panel.
void TstSmallControls::PaintPanelCallsOnPaint()
{
    TPaintPanel panel;
    panel.resize(20, 10);
    QCOMPARE(panel.property("caption").toString(), QString());
    panel.setProperty("caption", "Searching...");
    QCOMPARE(panel.Caption(), QString("Searching..."));
    int calls = 0;
    panel.OnPaint = [&](TPaintPanel*, QPainter& p) {
        ++calls;
        p.fillRect(0, 0, 20, 10, Qt::magenta);
    };
    const QImage shot = panel.grab().toImage();
    QCOMPARE(calls, 1);
    QCOMPARE(shot.pixelColor(10, 5), QColor(Qt::magenta));
}

void TstSmallControls::CenterEditCentres()
{
    TCenterEdit edit;
    // Only the horizontal alignment bits are compared, so any vertical alignment passes.
    QCOMPARE(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// The launcher's entries: reachable by keyboard, they act on Space and
// Enter and show a focus ring.
void TstSmallControls::ImageButtonKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("another key") << int(Qt::Key_Down) << 0;
}

// Tab moves the focus from the line edit to the image; focus given by keyboard must draw a ring
// that changes pixel (3,10), which was red before. The row's key is then sent and the clicks are
// counted.
void TstSmallControls::ImageButtonKeys()
{
    QFETCH(int, key);
    QFETCH(int, clicks);
    TPictures pictures;
    QWidget window;
    window.resize(40, 40);
    auto* other = new QLineEdit(&window); // holds the focus first
    other->setGeometry(0, 25, 40, 14);
    auto* image = new TGWImage(&window);
    image->setGeometry(0, 0, 20, 20);
    // Stretch makes the 4 x 4 picture fill the 20 x 20 widget, so pixel (3,10) is red before the
    // ring is drawn.
    image->SetStretch(true);
    pictures.Attach(*image);
    image->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    // Key focus needs an active window; QVERIFY ends the test here if the window never becomes
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const QImage before = image->grab().toImage();
    QTest::keyClick(other, Qt::Key_Tab); // brought by the keyboard, the focus shows a ring
    QVERIFY(image->hasFocus());
    QCOMPARE(before.pixelColor(3, 10), QColor(Qt::red));
    QVERIFY(image->grab().toImage().pixelColor(3, 10) != QColor(Qt::red)); // the ring
    int clicked = 0;
    QObject::connect(image, &TGWImage::Clicked, [&] { ++clicked; });
    QTest::keyClick(image, Qt::Key(key));
    QCOMPARE(clicked, clicks);
}

// Hiding the image while the mouse is over it must clear MouseInside and bring back the normal
// picture.
void TstSmallControls::ImageButtonHoverResetWhenHidden()
{
    TPictures pictures;
    QWidget window;
    TGWImage image(&window);
    pictures.Attach(image);
    image.SetMouseOverEffect(true);
    window.show();
    Enter(image);
    QCOMPARE(Shown(image), QColor(Qt::green));
    image.hide();
    QVERIFY(!image.MouseInside());
    QCOMPARE(Shown(image), QColor(Qt::red));
}

QTEST_MAIN(TstSmallControls)
#include "tst_SmallControls.moc"

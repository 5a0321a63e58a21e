// The skinned buttons: face choice, shaping, property interplay, mouse.
#include "ButtonShape.h"
#include "HostileImages.h"
#include "Dialogs.h"
#include "TBitmapBtn.h"
#include "TTrifaceBtn.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Framed faces rely on this colour being cut without any SetTransColor call, so it serves as the
// button's default transparent colour in these tests.
const QColor Fuchsia(0xFF, 0x00, 0xFF);

// The default size is the 85 x 21 the button tests resize to.
QPixmap Solid(const QColor& colour, QSize size = QSize(85, 21))
{
    QPixmap p(size);
    p.fill(colour);
    return p;
}

// A face with a fuchsia border of `margin` pixels around an opaque block.
QPixmap Framed(const QColor& inside, int margin, QSize size = QSize(20, 10))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Fuchsia);
    // For margin 2 on 20 x 10 the opaque block is QRect(2,2,16,6).
    QPainter(&image).fillRect(QRect(QPoint(margin, margin), size - QSize(2 * margin, 2 * margin)), inside);
    return QPixmap::fromImage(image);
}

// grab() paints through the widget's paint path, so the centre pixel shows the face drawn for the
// current state.
QColor CentrePixel(QWidget& w)
{
    const QImage shot = w.grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++Count;
        // Returning false lets the paint event go on to the widget.
        return false;
    }
};

// A move with no buttons held; the button counts it as the mouse being inside, with no separate
// enter event.
void MoveMouse(QWidget& w, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, w.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
}
}

// Groups TTrifaceBtn face choice, auto-shaping, property interplay and mouse and key handling,
// plus TBitmapBtn's face strip.
class TstTrifaceBtn : public QObject {
    Q_OBJECT
private slots:
    void FaceChoice_data();
    void FaceChoice();
    void ShiftedFaceIsDrawnUpAndLeft();
    void NoFaceAtAllPaintsAsColorBtn();
    void DisabledButtonShowsDisableFace();

    void EmptyFaceTurnsAutoShapeOff();
    void ClearingFaceSwitchesAutoShapeOff();
    void AutoShapeAndFocusRectNeverBothOn();
    void ToleranceDecidesWhatIsCut_data();
    void ToleranceDecidesWhatIsCut();
    void OutlineFollowsOpaquePixels();
    void ManyRunsGiveOneOutline();
    void FaceSizeDecidesShaping_data();
    void FaceSizeDecidesShaping();
    void EqualRowsShareOneRectangle();
    void FullyTransparentFaceStaysRectangular();
    void AutoShapeForcesFaceSize();

    void MouseRepaintsOnlyOnChange();
    void DoubleClickIsTwoClicks();
    void HoverFaceResetWhenHidden();
    void EnterPressesFocusedButton_data();
    void EnterPressesFocusedButton();

    void BitmapBtnFaceRect_data();
    void BitmapBtnFaceRect();
    void BitmapBtnShapesOnFirstFace();
};

// faces lists which of normal (N), over (O), down (D) and disable (X) are set; expect is the face
// ChooseFace returns and shifted whether it is drawn offset. Disabled beats pressed, and pressed
// beats over; a missing face falls back to normal, and with no normal face the choice is null even
// if the over face exists. The shift applies only to the over state, even when it falls back to
// normal.
void TstTrifaceBtn::FaceChoice_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("faces");  // which of N, O, D, X are set
    QTest::addColumn<QString>("expect"); // face shown, '-' = none
    QTest::addColumn<bool>("shifted");

    QTest::newRow("normal") << false << false << false << false << "NODX" << "N" << false;
    QTest::newRow("over") << false << false << true << false << "NODX" << "O" << false;
    QTest::newRow("over without over face") << false << false << true << false << "NDX" << "N" << false;
    QTest::newRow("over shifted") << false << false << true << true << "NODX" << "O" << true;
    QTest::newRow("over shifted without over face") << false << false << true << true << "NDX" << "N" << true;
    QTest::newRow("pressed") << false << true << true << true << "NODX" << "D" << false;
    QTest::newRow("pressed without down face") << false << true << false << false << "NOX" << "N" << false;
    QTest::newRow("disabled") << true << false << false << false << "NODX" << "X" << false;
    QTest::newRow("disabled wins over pressed and over") << true << true << true << true << "NODX" << "X" << false;
    QTest::newRow("disabled without disable face") << true << false << false << false << "NOD" << "N" << false;
    QTest::newRow("only over face, normal state") << false << false << false << false << "O" << "-" << false;
    QTest::newRow("nothing set") << false << false << true << false << "" << "-" << false;
}

void TstTrifaceBtn::FaceChoice()
{
    QFETCH(bool, disabled);
    QFETCH(bool, pressed);
    QFETCH(bool, inside);
    QFETCH(bool, shift);
    QFETCH(QString, faces);
    QFETCH(QString, expect);
    QFETCH(bool, shifted);

    TTrifaceBtn btn;
    btn.resize(85, 21);
    btn.show();
    if (faces.contains('N')) btn.SetFace(Solid(Qt::red));
    if (faces.contains('O')) btn.SetFaceOver(Solid(Qt::green));
    if (faces.contains('D')) btn.SetFaceDown(Solid(Qt::blue));
    if (faces.contains('X')) btn.SetFaceDisable(Solid(Qt::gray));
    btn.SetShiftOnOver(shift);
    btn.setDown(pressed);
    btn.setEnabled(!disabled);
    if (inside)
        MoveMouse(btn, QPoint(10, 10));
    // A disabled button must not report the mouse inside, even after a move.
    QCOMPARE(btn.MouseInside(), inside && !disabled);

    // ChooseFace works from a DrawState snapshot and returns a pointer to one of the face members,
    // so addresses are compared, not pixels.
    const TTrifaceBtn::TFaceChoice choice = btn.ChooseFace(btn.DrawState());
    const QHash<QChar, const QPixmap*> faceOf = {
        {'N', &btn.Face()}, {'O', &btn.FaceOver()}, {'D', &btn.FaceDown()}, {'X', &btn.FaceDisable()}};
    if (expect == "-")
        QVERIFY(choice.Picture == nullptr);
    else
        QCOMPARE(choice.Picture, faceOf.value(expect.at(0)));
    QCOMPARE(choice.Shifted, shifted);
}

// The red block spans x 2..17 and y 2..6, as (2,2) red and (1,1) fuchsia show. Drawn one pixel up
// and left it spans x 1..16 and y 1..6, so (1,1) turns red and (16,7), red before, becomes
// fuchsia.
void TstTrifaceBtn::ShiftedFaceIsDrawnUpAndLeft()
{
    TTrifaceBtn btn;
    btn.resize(20, 10);
    btn.SetFace(Framed(Qt::red, 2));
    btn.SetShiftOnOver(true);
    btn.show();
    QImage before = btn.grab().toImage();
    QCOMPARE(before.pixelColor(2, 2), QColor(Qt::red));
    QCOMPARE(before.pixelColor(1, 1), Fuchsia);
    MoveMouse(btn, QPoint(5, 5));
    const QImage after = btn.grab().toImage();
    QCOMPARE(after.pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(after.pixelColor(16, 7), Fuchsia); // was red, the face moved away
}

// With no face the button fills with its SetColor colour; a face set later covers it.
void TstTrifaceBtn::NoFaceAtAllPaintsAsColorBtn()
{
    TTrifaceBtn btn;
    btn.resize(85, 21);
    btn.SetColor(QColor(10, 200, 30));
    QCOMPARE(CentrePixel(btn), QColor(10, 200, 30));
    btn.SetFace(Solid(Qt::red));
    QCOMPARE(CentrePixel(btn), QColor(Qt::red));
}

// Disabled with no disable face falls back to red; setting the disable face while disabled shows
// grey at once, and enabling brings red back.
void TstTrifaceBtn::DisabledButtonShowsDisableFace()
{
    TTrifaceBtn btn;
    btn.resize(85, 21);
    btn.SetFace(Solid(Qt::red));
    btn.setEnabled(false);
    QCOMPARE(CentrePixel(btn), QColor(Qt::red));
    btn.SetFaceDisable(Solid(Qt::gray));
    QCOMPARE(CentrePixel(btn), QColor(Qt::gray));
    btn.setEnabled(true);
    QCOMPARE(CentrePixel(btn), QColor(Qt::red));
}

// With no face, SetAutoShape(true) is refused: AutoShape stays off, the focus rectangle stays on
// and no outline is built.
void TstTrifaceBtn::EmptyFaceTurnsAutoShapeOff()
{
    TTrifaceBtn btn;
    btn.SetAutoShape(true);
    QVERIFY(!btn.AutoShape());
    QVERIFY(btn.FocusRect());
    QVERIFY(btn.Outline().isEmpty());
}

// Clearing the face of a shaped button turns AutoShape off and drops the outline.
void TstTrifaceBtn::ClearingFaceSwitchesAutoShapeOff()
{
    TTrifaceBtn btn;
    btn.SetFace(Framed(Qt::red, 2));
    btn.SetAutoShape(true);
    QVERIFY(btn.AutoShape());
    QVERIFY(!btn.Outline().isEmpty());
    btn.SetFace(QPixmap());
    QVERIFY(!btn.AutoShape());
    QVERIFY(btn.Outline().isEmpty());
}

// AutoShape and FocusRect exclude each other: turning one on turns the other off, and the outline
// goes with AutoShape.
void TstTrifaceBtn::AutoShapeAndFocusRectNeverBothOn()
{
    TTrifaceBtn btn;
    btn.SetFace(Framed(Qt::red, 2));
    QVERIFY(btn.FocusRect());
    btn.SetAutoShape(true);
    QVERIFY(btn.AutoShape());
    QVERIFY(!btn.FocusRect());
    btn.SetFocusRect(true);
    QVERIFY(btn.FocusRect());
    QVERIFY(!btn.AutoShape());
    QVERIFY(btn.Outline().isEmpty());
    btn.SetFocusRect(false);
    QVERIFY(!btn.AutoShape()); // switching the marks off does not bring the outline back
}

// A pixel is cut when its straight-line RGB distance to the transparent colour is within the
// tolerance. For (0xFF,0x03,0xFB) the differences are 0, 3 and 4, giving sqrt(9 + 16) = 5: cut at
// 5 but not at 4. A negative tolerance cuts even the exact colour.
void TstTrifaceBtn::ToleranceDecidesWhatIsCut_data()
{
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QColor>("pixel");
    QTest::addColumn<bool>("cut");
    QTest::newRow("exact colour, 0") << 0 << Fuchsia << true;
    QTest::newRow("one step off, 0") << 0 << QColor(0xFE, 0x00, 0xFF) << false;
    QTest::newRow("one step off, 1") << 1 << QColor(0xFE, 0x00, 0xFF) << true;
    QTest::newRow("distance 5, tolerance 5") << 5 << QColor(0xFF, 0x03, 0xFB) << true;   // 3-4-5
    QTest::newRow("distance 5, tolerance 4") << 4 << QColor(0xFF, 0x03, 0xFB) << false;
    QTest::newRow("negative tolerance cuts nothing") << -1 << Fuchsia << false;
}

// Only (0,0) carries the test colour; (1,0) is white, 255 away from fuchsia, so it always stays in
// and shows that an outline was built.
void TstTrifaceBtn::ToleranceDecidesWhatIsCut()
{
    QFETCH(int, tolerance);
    QFETCH(QColor, pixel);
    QFETCH(bool, cut);
    // one test pixel at (0,0) of an otherwise opaque face
    QImage face(8, 4, QImage::Format_RGB32);
    face.fill(Qt::white);
    face.setPixelColor(0, 0, pixel);
    TTrifaceBtn btn;
    btn.SetFace(QPixmap::fromImage(face));
    // SetTransTolerance takes a qint16, so the -1 row reaches it unchanged.
    btn.SetTransTolerance(qint16(tolerance));
    btn.SetAutoShape(true);
    QCOMPARE(btn.Outline().contains(QPoint(0, 0)), !cut);
    QVERIFY(btn.Outline().contains(QPoint(1, 0)));
}

// A 3-pixel frame on 20 x 10 leaves x 3..16 and y 3..6 opaque, a bounding box of QRect(3,3,14,4).
void TstTrifaceBtn::OutlineFollowsOpaquePixels()
{
    TTrifaceBtn btn;
    btn.SetFace(Framed(Qt::red, 3));
    btn.SetAutoShape(true);
    const QRegion outline = btn.Outline();
    QCOMPARE(outline.boundingRect(), QRect(3, 3, 14, 4));
    QVERIFY(!outline.contains(QPoint(2, 3)));
    // the transparent colour can change: white now cut, fuchsia kept
    btn.SetTransColor(Qt::red);
    QCOMPARE(btn.Outline().boundingRect(), QRect(0, 0, 20, 10));
    QVERIFY(!btn.Outline().contains(QPoint(5, 5)));
}

void TstTrifaceBtn::ManyRunsGiveOneOutline()
{
    // a checkerboard of 100 x 60: 50 runs per row, 3000 runs in all
    QImage face(100, 60, QImage::Format_RGB32);
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            face.setPixelColor(x, y, (x + y) % 2 ? QColor(Qt::black) : Fuchsia);
    // Each 100-pixel row has 50 single-pixel opaque runs, 50 x 60 = 3000 in all, which must become
    // one region.
    QCOMPARE(ButtonShape::OpaqueRuns(face, Fuchsia, 0).size(), 3000);
    TTrifaceBtn btn;
    btn.SetFace(QPixmap::fromImage(face));
    btn.SetAutoShape(true);
    const QRegion outline = btn.Outline();
    int opaque = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const bool inside = outline.contains(QPoint(x, y));
            // Odd x + y is black, so those pixels must be inside and all others outside.
            QCOMPARE(inside, (x + y) % 2 == 1);
            opaque += inside;
        }
    QCOMPARE(opaque, 3000);
}

// A fine pattern is the worst case of runs; faces larger than the window are
// refused with the outline error and the button stays rectangular.
void TstTrifaceBtn::FaceSizeDecidesShaping_data()
{
    // MaxFaceSize is accepted exactly, and one more column or row is refused.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shaped");
    QTest::newRow("window-sized checkerboard") << ButtonShape::MaxFaceSize << true;
    QTest::newRow("one column too wide") << ButtonShape::MaxFaceSize + QSize(1, 0) << false;
    QTest::newRow("one row too high") << ButtonShape::MaxFaceSize + QSize(0, 1) << false;
    QTest::newRow("1800 x 1800") << QSize(1800, 1800) << false;
}

// A refused face leaves the outline empty and records exactly one dialog carrying ErrDIBSection,
// read back through TDialogRecorder.
void TstTrifaceBtn::FaceSizeDecidesShaping()
{
    QFETCH(QSize, size);
    QFETCH(bool, shaped);
    TDialogRecorder dialogs;
    // A square checkerboard as large as the bigger side, cropped to the row's size.
    const QImage face = HostileImages::CheckerImage(qMax(size.width(), size.height())).copy(QRect(QPoint(), size));
    TTrifaceBtn btn;
    btn.SetFace(QPixmap::fromImage(face));
    btn.SetAutoShape(true);
    QCOMPARE(!btn.Outline().isEmpty(), shaped);
    QCOMPARE(dialogs.Records.size(), shaped ? 0 : 1);
    if (!shaped) {
        QCOMPARE(dialogs.Records[0].Text, QString(ButtonShape::ErrDIBSection));
        return;
    }
    // The rectangles must cover exactly half the pixels (integer division); (0,0) is opaque and
    // (1,0) is cut.
    qint64 area = 0;
    for (const QRect& r : btn.Outline())
        area += qint64(r.width()) * r.height();
    QCOMPARE(area, qint64(size.width()) * size.height() / 2);
    QVERIFY(btn.Outline().contains(QPoint(0, 0)));
    QVERIFY(!btn.Outline().contains(QPoint(1, 0)));
}

void TstTrifaceBtn::EqualRowsShareOneRectangle()
{
    // Two bands: rows 2-5 with one run, rows 6-7 with two; nothing else.
    QImage face(12, 10, QImage::Format_RGB32);
    face.fill(Fuchsia);
    QPainter painter(&face);
    painter.fillRect(QRect(1, 2, 10, 4), Qt::black);
    painter.fillRect(QRect(1, 6, 3, 2), Qt::black);
    painter.fillRect(QRect(6, 6, 5, 2), Qt::black);
    painter.end();
    // Rows with identical runs must share one rectangle: rows 2-5 give QRect(1,2,10,4), not four
    // one-row rectangles, and the rectangles come in the listed order.
    const QRegion outline = ButtonShape::RegionFromRuns(ButtonShape::OpaqueRuns(face, Fuchsia, 0));
    const QList<QRect> expected{QRect(1, 2, 10, 4), QRect(1, 6, 3, 2), QRect(6, 6, 5, 2)};
    QCOMPARE(QList<QRect>(outline.begin(), outline.end()), expected);
}

// An all-fuchsia face has no opaque run. The button stays unshaped and records one exception
// dialog with ErrRegion, while calling DoShapeButton directly throws EInvalidGraphicOperation.
void TstTrifaceBtn::FullyTransparentFaceStaysRectangular()
{
    TDialogRecorder dialogs;
    TTrifaceBtn btn;
    btn.SetFace(Solid(Fuchsia, QSize(10, 6)));
    btn.SetAutoShape(true);
    QVERIFY(btn.Outline().isEmpty());
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Kind, DialogKind::Exception);
    QCOMPARE(dialogs.Records[0].Text, QString(ButtonShape::ErrRegion));
    QVERIFY_THROWS_EXCEPTION(EInvalidGraphicOperation, btn.DoShapeButton());
}

// While AutoShape is on, SetBounds keeps the position but takes the face's 20 x 10 size, and
// setGeometry cannot resize either; with AutoShape off, SetBounds sizes the button freely again.
void TstTrifaceBtn::AutoShapeForcesFaceSize()
{
    QWidget page;
    auto& btn = *new TTrifaceBtn(&page);
    page.show(); // a hidden widget learns its new size only when shown
    btn.SetBounds(5, 6, 120, 40);
    QCOMPARE(btn.geometry(), QRect(5, 6, 120, 40));
    btn.SetFace(Framed(Qt::red, 2));
    btn.SetAutoShape(true);
    QCOMPARE(btn.size(), QSize(20, 10));
    btn.SetBounds(7, 8, 200, 50);
    QCOMPARE(btn.geometry(), QRect(7, 8, 20, 10));
    btn.setGeometry(1, 2, 90, 90); // as the layout settings would
    QCOMPARE(btn.size(), QSize(20, 10));
    btn.SetAutoShape(false);
    btn.SetBounds(7, 8, 200, 50);
    QCOMPARE(btn.size(), QSize(200, 50));
}

// The counter is installed after exposure, and pending paints are drained before it is zeroed. The
// first move inside repaints once; later moves inside repaint no more.
void TstTrifaceBtn::MouseRepaintsOnlyOnChange()
{
    TTrifaceBtn btn;
    btn.resize(85, 21);
    btn.SetFace(Solid(Qt::red));
    btn.SetFaceOver(Solid(Qt::green));
    btn.show();
    QVERIFY(QTest::qWaitForWindowExposed(&btn));
    PaintCounter counter;
    btn.installEventFilter(&counter);
    QCoreApplication::processEvents();
    counter.Count = 0;

    MoveMouse(btn, QPoint(10, 10));
    QCoreApplication::processEvents();
    QCOMPARE(counter.Count, 1);
    QVERIFY(btn.MouseInside());
    for (int x = 11; x < 20; ++x)
        MoveMouse(btn, QPoint(x, 10));
    QCoreApplication::processEvents();
    QCOMPARE(counter.Count, 1);
    QCOMPARE(CentrePixel(btn), QColor(Qt::green));
    counter.Count = 1; // the grab painted once more

    // The first Leave repaints once; a second Leave while already outside must not.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&btn, &leave);
    QCoreApplication::processEvents();
    QCOMPARE(counter.Count, 2);
    QVERIFY(!btn.MouseInside());
    QCoreApplication::sendEvent(&btn, &leave); // already outside: no repaint
    QCoreApplication::processEvents();
    QCOMPARE(counter.Count, 2);
}

// Press, release, double-click, release: the double-click must act as a second press, so the
// second release completes a second click.
void TstTrifaceBtn::DoubleClickIsTwoClicks()
{
    TTrifaceBtn btn;
    btn.resize(85, 21);
    btn.show();
    QSignalSpy clicks(&btn, &QAbstractButton::clicked);
    const QPoint at(10, 10);
    QTest::mousePress(&btn, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&btn, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, btn.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(&btn, &dbl);
    QTest::mouseRelease(&btn, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(clicks.size(), 2);
}

void TstTrifaceBtn::BitmapBtnFaceRect_data()
{
    QTest::addColumn<int>("numFaces");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QRect>("expect");
    // strip of 60 x 10
    QTest::newRow("2 faces, normal") << 2 << false << false << QRect(0, 0, 30, 10);
    QTest::newRow("2 faces, pressed") << 2 << true << false << QRect(30, 0, 30, 10);
    QTest::newRow("2 faces, disabled") << 2 << false << true << QRect(0, 0, 30, 10);
    QTest::newRow("3 faces, pressed") << 3 << true << false << QRect(20, 0, 20, 10);
    QTest::newRow("3 faces, disabled") << 3 << false << true << QRect(40, 0, 20, 10);
    QTest::newRow("1 face, pressed") << 1 << true << false << QRect(0, 0, 60, 10);
    QTest::newRow("no faces") << 0 << false << false << QRect();
}

// FaceRect takes a hand-built TButtonDrawState, so no widget state is involved.
void TstTrifaceBtn::BitmapBtnFaceRect()
{
    QFETCH(int, numFaces);
    QFETCH(bool, pressed);
    QFETCH(bool, disabled);
    QFETCH(QRect, expect);
    TBitmapBtn btn;
    btn.SetFaces(Solid(Qt::red, QSize(60, 10)));
    btn.SetNumFaces(numFaces);
    TButtonDrawState state;
    state.Pressed = pressed;
    state.Disabled = disabled;
    QCOMPARE(btn.FaceRect(state), expect);
}

// A 40 x 10 strip holds two 20-pixel faces. Shaping uses the framed first face only, which sizes
// the button 20 x 10 and bounds the outline at QRect(2,2,16,6).
void TstTrifaceBtn::BitmapBtnShapesOnFirstFace()
{
    // first face framed, second solid: the outline is the first face's
    QImage strip(40, 10, QImage::Format_RGB32);
    strip.fill(Qt::blue);
    QPainter(&strip).drawPixmap(0, 0, Framed(Qt::red, 2));
    TBitmapBtn btn;
    btn.SetFaces(QPixmap::fromImage(strip));
    btn.SetAutoShape(true);
    QCOMPARE(btn.size(), QSize(20, 10));
    QCOMPARE(btn.Outline().boundingRect(), QRect(2, 2, 16, 6));
}

// A page left while the mouse was over a button comes back without its
// hover face.
void TstTrifaceBtn::HoverFaceResetWhenHidden()
{
    QWidget page;
    page.resize(100, 30);
    TTrifaceBtn button(&page);
    button.SetFace(Solid(Qt::red));
    button.SetFaceOver(Solid(Qt::blue));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    MoveMouse(button, QPoint(5, 5));
    QVERIFY(button.MouseInside());
    QCOMPARE(CentrePixel(button), QColor(Qt::blue));
    // Hiding and showing the page must clear MouseInside, so the red normal face is painted rather
    // than the blue one.
    page.hide();
    page.show();
    QVERIFY(!button.MouseInside());
    QCOMPARE(CentrePixel(button), QColor(Qt::red));
}

// Return, keypad Enter and Space each click once; a disabled button or any other key gives no
// click.
void TstTrifaceBtn::EnterPressesFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Return") << int(Qt::Key_Return) << true << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << true << 1;
    QTest::newRow("disabled") << int(Qt::Key_Return) << false << 0;
    QTest::newRow("another key") << int(Qt::Key_A) << true << 0;
}

void TstTrifaceBtn::EnterPressesFocusedButton()
{
    QFETCH(int, key);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);
    TTrifaceBtn button;
    button.setEnabled(enabled);
    QSignalSpy clicked(&button, &TTrifaceBtn::clicked);
    // keyClick sends the key straight to the button, which is never shown.
    QTest::keyClick(&button, Qt::Key(key));
    QCOMPARE(clicked.count(), clicks);
}

QTEST_MAIN(TstTrifaceBtn)
#include "tst_TrifaceBtn.moc"

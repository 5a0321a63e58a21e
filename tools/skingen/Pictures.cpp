/*
 * Draws the skin's full-page backgrounds, button faces, tutorials, launcher entries and survey
 * icons. Each public function paints one fixed-size image in order, so later layers cover earlier
 * ones. The page backgrounds share the brand gradient and the fading rings. FrameBG's surface is
 * reused below the banner in BGMain, and Tutorial2 repaints the same 600 x 323 surface at an
 * offset. Faces built with ShapedFace get the colour they usually sit on, either ButtonSurround or
 * CardColour, so their edges blend with that colour.
 */
#include "Pictures.h"
#include "Illustrations.h"
#include "SkinPaint.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace Skin {

namespace {
constexpr int Width = 600;
constexpr int BannerHeight = 105;
// BannerHeight plus FrameBG's 323 rows is 105 + 323 = 428, so the page surface ends exactly where
// the footer starts. The footer is then 450 - 428 = 22 pixels high.
constexpr int FooterTop = 428;
// The launcher's card, on which its buttons and sub-entries sit.
const QRect LauncherCard(336, 70, 236, 318);
// This colour fills the card in BGAutorun and is also the surround for launcher faces and the
// canvas for sub-entries. Keeping one value keeps their edges matching the card.
const QColor CardColour = Qt::white;
// Buttons sit near the bottom of the page, where the surface is this colour.
const QColor ButtonSurround(0xEB, 0xF0, 0xF7);
}

static void PaintBrandGradient(QPainter& p, const QRect& r)
{
    // The gradient runs along the diagonal from top-left to bottom-right: Navy, then Blue at 65 %,
    // then BlueLight in the far corner.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Navy);
    g.setColorAt(0.65, Blue);
    g.setColorAt(1, BlueLight);
    p.fillRect(r, g);
}

// Soft wireless rings behind the brand text.
static void PaintRings(QPainter& p, QPointF centre, int count, qreal step, int alpha)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= count; ++i) {
        // Each ring is fainter than the one inside it. With alpha 60 and count 7, integer division
        // gives 60 - 60/8 = 53 for ring 1 and 60 - 420/8 = 8 for ring 7.
        p.setPen(QPen(QColor(255, 255, 255, alpha - i * alpha / (count + 1)), 1.5));
        // Radii grow by `step`. With step 26 and seven rings, the outermost ring reaches 182
        // pixels from the centre.
        p.drawEllipse(centre, step * i, step * i);
    }
    p.restore();
}

static void PaintBanner(QPainter& p)
{
    const QRect banner(0, 0, Width, BannerHeight);
    PaintBrandGradient(p, banner);
    p.save();
    // The rings are centred 52 pixels down and reach 182 pixels. The clip keeps them inside the
    // banner's 105 rows.
    p.setClipRect(banner);
    PaintRings(p, QPointF(520, 52), 7, 26, 60);
    p.restore();
    // the device's own mark: a small white wireless symbol
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(QPointF(44, 64), 4, 4);
    // The dot and the three arcs share one centre. At angle 90 the arcs open upwards with radii 9,
    // 18 and 27.
    PaintWaves(p, QPointF(44, 64), 90, 3, 9, QColor(255, 255, 255, 235), 3);
    p.restore();
    PaintText(p, QRectF(76, 20, 400, 40), QStringLiteral("KVA-410BRX"), Font(30, true), Qt::white,
              Qt::AlignLeft | Qt::AlignVCenter);
    PaintText(p, QRectF(78, 58, 400, 24), QStringLiteral("Setup Wizard"), Font(16), QColor(0xCF, 0xE3, 0xF7),
              Qt::AlignLeft | Qt::AlignVCenter);
    QLinearGradient accent(0, 0, Width, 0);
    accent.setColorAt(0, Sky);
    accent.setColorAt(1, BlueLight);
    // The accent strip covers the banner's last three rows, 102 to 104, and fades across the full
    // width.
    p.fillRect(QRect(0, BannerHeight - 3, Width, 3), accent);
}

QImage FrameBG()
{
    QImage image = Canvas(Width, 323, PageTop);
    QPainter p(&image);
    PaintPage(p, image.rect());
    return image;
}

QImage BGMain()
{
    QImage image = Canvas(Width, 450, PageTop);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintBanner(p);
    // The banner is painted first, then the page surface directly below it at row 105. The footer
    // is painted last, over the bottom.
    p.drawImage(0, BannerHeight, FrameBG());
    const QRect footer(0, FooterTop, Width, 450 - FooterTop);
    p.fillRect(footer, QColor(0xE1, 0xE8, 0xF1));
    // A one-pixel line on the footer's top row separates it from the page surface.
    p.fillRect(QRect(0, FooterTop, Width, 1), Line);
    PaintText(p, QRectF(footer.adjusted(24, 0, -24, 0)), QStringLiteral("KVA-410BRX Setup Wizard"), Font(11),
              InkSoft, Qt::AlignRight | Qt::AlignVCenter);
    return image;
}

QImage BtnFace(int state)
{
    // The half-pixel origin puts the 1-pixel border on pixel centres inside the 85 x 21 face.
    const QRectF r(0.5, 0.5, 84, 20);
    const QPainterPath shape = RoundedRect(r, 4);
    struct Look {
        QColor Top, Bottom, Border;
    };
    const Look looks[] = {
        {Qt::white, QColor(0xD9, 0xE3, 0xEF), QColor(0x7A, 0x93, 0xB2)},
        {QColor(0xF0, 0xF8, 0xFF), QColor(0xC2, 0xDC, 0xF5), QColor(0x2F, 0x7B, 0xC2)},
        {QColor(0xB5, 0xCF, 0xEB), QColor(0xD2, 0xE3, 0xF5), QColor(0x24, 0x5E, 0x9C)},
    };
    // qBound clamps the index to 0..2, so a negative state falls back to the normal look.
    const Look& look = looks[qBound(0, state, 2)];
    // The shape is both the clip for painting and the outline that decides which pixels become
    // fuchsia. ButtonSurround is blended only into the antialiased edge.
    return ShapedFace(85, 21, shape, ButtonSurround, [&](QPainter& p) {
        // The gradient spans the full 21 rows. The pressed look has a darker top than bottom, so
        // it appears pushed in.
        QLinearGradient g(0, 0, 0, 21);
        g.setColorAt(0, look.Top);
        g.setColorAt(1, look.Bottom);
        p.fillPath(shape, g);
        if (state != 2) { // a thin highlight under the top edge
            p.setPen(QPen(QColor(255, 255, 255, 200), 1));
            p.drawLine(QPointF(4, 1.5), QPointF(81, 1.5));
        }
        p.setPen(QPen(look.Border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    });
}

QImage BGProgress()
{
    QImage image = Canvas(190, 50, Qt::white);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 50);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xEA, 0xF1, 0xF9));
    p.fillRect(image.rect(), g);
    // A 3-pixel Blue strip across the top is drawn before the frame, so the frame's top row lies
    // over it.
    p.fillRect(QRect(0, 0, 190, 3), Blue);
    p.setPen(QColor(0x9D, 0xB4, 0xD0));
    // An aliased 1-pixel outline of a 189 x 49 rectangle covers columns 0 to 189 and rows 0 to 49.
    // That puts it on the outermost pixels of the 190 x 50 image.
    p.drawRect(QRect(0, 0, 189, 49));
    return image;
}

static void PaintPictureFrame(QPainter& p, const QRect& r)
{
    p.fillRect(r, Qt::white);
    p.setPen(Line);
    p.setBrush(Qt::NoBrush);
    // Shrinking by one pixel puts the aliased outline on the last row and column of `r` instead of
    // one past them.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

QImage Tutorial()
{
    QImage image = Canvas(516, 270, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintPictureFrame(p, image.rect());
    PaintText(p, QRectF(18, 10, 480, 22), QStringLiteral("Connect the KVA-410BRX to your computer"), Font(15, true),
              Navy, Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRect(18, 36, 480, 1), Line);

    // Both illustrations return their port positions. The cable is drawn between those points, so
    // its ends follow the drawings when their rectangles change.
    const QPointF pcPort = PaintComputer(p, QRectF(40, 54, 150, 112));
    const QPointF devicePort = PaintDevice(p, QRectF(320, 76, 110, 90));
    PaintCable(p, pcPort, devicePort, 22);
    // The lead ends at (430, 140), on the right edge of the device's rectangle, which spans x 320
    // to 430.
    PaintPowerAdapter(p, QRectF(452, 150, 26, 18), QPointF(430, 140));
    // Markers 1 and 2 sit at the two cable ends and marker 3 beside the adapter. They match the
    // numbered text rows painted below.
    PaintStepNumber(p, QPointF(214, 170), 1);
    PaintStepNumber(p, QPointF(300, 170), 2);
    PaintStepNumber(p, QPointF(488, 134), 3);

    const QString steps[] = {
        QStringLiteral("Plug one end of the Ethernet cable into your computer's network port."),
        QStringLiteral("Plug the other end into the LAN port of the KVA-410BRX."),
        QStringLiteral("Connect the power adapter and wait until the Power light is steady."),
    };
    for (int i = 0; i < 3; ++i) {
        // The rows are 22 pixels apart: y = 196, 218 and 240. Each marker is centred 8 pixels into
        // its 17-pixel text line.
        const qreal y = 196 + i * 22;
        PaintStepNumber(p, QPointF(30, y + 8), i + 1);
        PaintText(p, QRectF(48, y, 456, 17), steps[i], Font(12), Ink, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return image;
}

// One half of the second tutorial: a wired partner, the device, and what
// it talks to over the air.
static void PaintModePanel(QPainter& p, const QRect& r, const QString& title, const QString& note, bool client)
{
    // Save and restore keep this panel's pen and brush from carrying into the second panel.
    p.save();
    p.setPen(Line);
    p.setBrush(QColor(0xF7, 0xF9, 0xFC));
    // Inset by half a pixel so the 1-pixel outline stays inside `r` and on pixel centres.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillRect(QRect(r.left() + 12, r.top() + 36, r.width() - 24, 1), Line);
    PaintText(p, QRectF(r.left() + 14, r.top() + 8, r.width() - 28, 24), title, Font(14, true), Navy,
              Qt::AlignLeft | Qt::AlignVCenter);

    // three columns: the wired partner, the device, the far end of the link
    const qreal base = r.top() + 62;
    // The three column centres are 50, 140 and 228 pixels from the panel's left edge. Each picture
    // and caption below is centred on its column.
    const qreal partnerX = r.left() + 50, deviceX = r.left() + 140, farX = r.left() + 228;
    QPointF wiredPort;
    if (client)
        wiredPort = PaintConsole(p, QRectF(partnerX - 39, base + 18, 78, 56));
    else
        wiredPort = PaintRouter(p, QRectF(partnerX - 35, base + 10, 70, 56));
    const QPointF devicePort = PaintDevice(p, QRectF(deviceX - 37, base, 74, 66));
    // The cable runs from the port the partner reports to the port the device reports, with a
    // 14-pixel sag.
    PaintCable(p, wiredPort, devicePort, 14);
    PaintWaves(p, QPointF(deviceX + 42, base + 34), 0, 3, 6, BlueLight, 2.2);
    if (client)
        PaintRouter(p, QRectF(farX - 28, base + 10, 56, 56));
    else
        PaintLaptop(p, QRectF(farX - 31, base + 26, 62, 40));

    const QString partner = client ? QStringLiteral("Games console") : QStringLiteral("Router / modem");
    const QString far = client ? QStringLiteral("Access point") : QStringLiteral("Wireless clients");
    const QFont small = Font(11);
    PaintText(p, QRectF(partnerX - 44, base + 80, 88, 16), partner, small, InkSoft);
    PaintText(p, QRectF(deviceX - 44, base + 80, 88, 16), QStringLiteral("KVA-410BRX"), Font(11, true), Ink);
    PaintText(p, QRectF(farX - 42, base + 80, 84, 16), far, small, InkSoft);
    // The note fills the bottom 52 pixels of the panel. PaintText wraps it and shrinks it if it
    // would not fit the 44-pixel box.
    PaintText(p, QRectF(r.left() + 14, r.bottom() - 52, r.width() - 28, 44), note, Font(12), Ink,
              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
    p.restore();
}

QImage Tutorial2()
{
    QImage image = Canvas(553, 240, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // the page's own surface around the panels: the picture sits at 16,24
    PaintPage(p, QRect(-16, -24, 600, 323));
    PaintModePanel(p, QRect(0, 0, 272, 240), QStringLiteral("Access Point mode"),
                   QStringLiteral("Cable the device to your router. Computers and phones join its wireless network."),
                   false);
    // 272 + 9 + 272 = 553, so the two panels fill the image width with a 9-pixel gap between them.
    PaintModePanel(p, QRect(281, 0, 272, 240), QStringLiteral("AP Client mode"),
                   QStringLiteral("Cable the device to your games console. It joins your wireless network for it."),
                   true);
    return image;
}

QImage BGAutorun()
{
    QImage image = Canvas(Width, 450, Navy);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient covers the whole canvas, so the Navy fill shows only where the gradient has no
    // effect.
    PaintBrandGradient(p, image.rect());
    // With step 34 the nine rings reach 306 pixels from (150, 330). Their fade uses the same
    // formula as in the banner.
    PaintRings(p, QPointF(150, 330), 9, 34, 46);
    // brand
    PaintText(p, QRectF(36, 74, 290, 44), QStringLiteral("KVA-410BRX"), Font(36, true), Qt::white,
              Qt::AlignLeft | Qt::AlignVCenter);
    PaintText(p, QRectF(38, 120, 290, 24), QStringLiteral("Wireless Access Point and AP Client"), Font(15),
              QColor(0xCF, 0xE3, 0xF7), Qt::AlignLeft | Qt::AlignVCenter);
    QLinearGradient accent(38, 0, 138, 0);
    accent.setColorAt(0, Sky);
    // The end colour is Sky at zero alpha, so the 100-pixel bar fades out without shifting hue.
    accent.setColorAt(1, QColor(0x4F, 0xB3, 0xE8, 0));
    p.fillRect(QRectF(38, 152, 100, 3), accent);
    PaintText(p, QRectF(38, 166, 290, 40),
              QStringLiteral("Set up your device in a few steps,\nor read the guides on this disc."), Font(13),
              QColor(0xE3, 0xEE, 0xFA), Qt::AlignLeft | Qt::AlignTop);
    // the device, large, on a soft glow
    QRadialGradient glow(QPointF(160, 318), 120);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    // Only this rectangle receives the glow. It extends 120 pixels left and right of the centre,
    // which matches the gradient's radius.
    p.fillRect(QRect(40, 200, 240, 220), glow);
    PaintDevice(p, QRectF(90, 232, 140, 124));
    // At angle 60 the arcs open up and to the right, away from the device.
    PaintWaves(p, QPointF(206, 246), 60, 3, 12, QColor(255, 255, 255, 200), 3);
    // the card behind the buttons, with a soft shadow
    for (int i = 6; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 8));
        // Six translucent rounded rectangles, each one pixel larger and all moved 3 pixels down,
        // overlap. Near the card the shadow stacks six layers of alpha 8, while the outermost ring
        // gets only one.
        p.drawRoundedRect(QRectF(LauncherCard).adjusted(-i, -i + 3, i, i + 3), 12 + i, 12 + i);
    }
    p.setBrush(CardColour);
    p.drawRoundedRect(QRectF(LauncherCard), 12, 12);
    return image;
}

// The glyph is centred on `r`. Kinds 0 to 2 have their own drawing, and any other value draws the
// power symbol.
static void PaintLauncherGlyph(QPainter& p, int kind, const QRectF& r, const QColor& ink)
{
    p.save();
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    switch (kind) {
    case 0: // setup: a wireless symbol
        p.setBrush(ink);
        p.drawEllipse(QPointF(c.x(), c.y() + 4), 1.6, 1.6);
        PaintWaves(p, QPointF(c.x(), c.y() + 4), 90, 2, 4.5, ink, 1.8);
        break;
    case 1: // guide: an open book
        p.drawLine(QPointF(c.x(), c.y() - 4), QPointF(c.x(), c.y() + 5));
        p.drawPolyline(QPolygonF({QPointF(c.x(), c.y() - 4), QPointF(c.x() - 6, c.y() - 5.5),
                                  QPointF(c.x() - 6, c.y() + 3.5), QPointF(c.x(), c.y() + 5)}));
        p.drawPolyline(QPolygonF({QPointF(c.x(), c.y() - 4), QPointF(c.x() + 6, c.y() - 5.5),
                                  QPointF(c.x() + 6, c.y() + 3.5), QPointF(c.x(), c.y() + 5)}));
        break;
    case 2: // registration: a check mark
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(c.x() - 5, c.y()), QPointF(c.x() - 1.5, c.y() + 3.5),
                                  QPointF(c.x() + 5, c.y() - 4)}));
        break;
    default: // exit: the power symbol
        // The arc starts at 120 degrees and sweeps 300, in Qt's sixteenths of a degree. That
        // leaves a 60-degree gap at the top where the vertical stroke goes.
        p.drawArc(QRectF(c.x() - 5.5, c.y() - 4.5, 11, 11), 120 * 16, 300 * 16);
        p.drawLine(QPointF(c.x(), c.y() - 6), QPointF(c.x(), c.y()));
        break;
    }
    p.restore();
}

QImage LauncherButton(int kind, int height, bool hot)
{
    static const char* const captions[] = {"Setup Wizard", "User Guide", "Product Registration", "Exit"};
    // The outline spans height - 1 from a half-pixel origin so it fits within `height` rows.
    const QRectF r(0.5, 0.5, 196, height - 1);
    const QPainterPath shape = RoundedRect(r, 7);
    return ShapedFace(197, height, shape, CardColour, [&](QPainter& p) {
        QLinearGradient g(0, 0, 0, height);
        g.setColorAt(0, hot ? BlueLight : QColor(0xF4, 0xF8, 0xFD));
        g.setColorAt(1, hot ? Blue : QColor(0xE3, 0xEC, 0xF6));
        p.fillPath(shape, g);
        p.setPen(QPen(hot ? QColor(0x0F, 0x4F, 0x98) : QColor(0xC2, 0xD3, 0xE8), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        // The 22-pixel badge is centred vertically. For height 32 its top is (32 - 22) / 2 = 5.
        const QRectF badge(7, (height - 22) / 2.0, 22, 22);
        p.setPen(Qt::NoPen);
        // The hot face swaps the badge and glyph colours: a white badge with a Blue glyph instead
        // of a Blue badge with a white glyph.
        p.setBrush(hot ? QColor(Qt::white) : Blue);
        p.drawEllipse(badge);
        PaintLauncherGlyph(p, kind, badge, hot ? Blue : QColor(Qt::white));
        PaintText(p, QRectF(38, 0, 150, height), QString::fromLatin1(captions[kind]), Font(13, true),
                  hot ? QColor(Qt::white) : Navy, Qt::AlignLeft | Qt::AlignVCenter);
        // a chevron hints that the user guide unfolds
        if (kind == 1) {
            p.setPen(QPen(hot ? QColor(Qt::white) : Blue, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const qreal cy = height / 2.0;
            p.drawPolyline(QPolygonF({QPointF(176, cy - 2), QPointF(180, cy + 2), QPointF(184, cy - 2)}));
        }
    });
}

QImage LauncherSubEntry(int kind, int height, bool hot)
{
    static const char* const captions[] = {"User Guide (PDF)", "Quick Installation Guide"};
    // Sub-entries are plain rectangles on the card, so a CardColour canvas is used here instead of
    // ShapedFace.
    QImage image = Canvas(190, height, CardColour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // the entry's row: the top 20 pixels, which is all a sub-entry shows
    // when the next one follows at once
    const QRectF row(1, 1, 188, 18);
    if (hot) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE3, 0xEF, 0xFB));
        p.drawRoundedRect(row, 5, 5);
    }
    // The chevron points right and spans x 24 to 27.5, centred on the row.
    p.setPen(QPen(hot ? Blue : BlueLight, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal cy = row.center().y();
    p.drawPolyline(QPolygonF({QPointF(24, cy - 3.5), QPointF(27.5, cy), QPointF(24, cy + 3.5)}));
    PaintText(p, QRectF(38, row.top(), 150, row.height()), QString::fromLatin1(captions[kind]), Font(12),
              hot ? Navy : Blue, Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

static void PaintAccessPointIcon(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x3A, 0x4A));
    // The dark mast stands on the box's top edge. The waves drawn at the end of this function open
    // upwards from its tip at (10.8, 5.5).
    p.drawRect(QRectF(10, 5.5, 1.6, 5));
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(1, 10, 14, 5), 1.5, 1.5);
    p.setBrush(QColor(0x43, 0xD1, 0x6A));
    p.drawRect(QRectF(3, 12, 1.5, 1.5));
    p.drawRect(QRectF(6, 12, 1.5, 1.5));
    PaintWaves(p, QPointF(10.8, 5.5), 90, 2, 2.4, BlueLight, 1.2);
}

static void PaintAdapterIcon(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8C, 0x9B, 0xAD));
    p.drawRect(QRectF(1, 10, 4, 4)); // plug
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(5, 9, 10, 6), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 11.5, 4, 1));
    PaintWaves(p, QPointF(10, 8), 90, 2, 2.6, BlueLight, 1.2);
}

static void PaintPadlock(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x6D, 0x4C, 0x00), 1.3));
    // Angles 0 to 180 give the upper half of the shackle. The two short lines below continue it
    // down to the body's top at 4.5.
    p.drawArc(QRectF(1.6, 0.8, 5, 6), 0, 180 * 16);
    p.drawLine(QPointF(1.6, 3.8), QPointF(1.6, 5));
    p.drawLine(QPointF(6.6, 3.8), QPointF(6.6, 5));
    p.setPen(QPen(QColor(0x8D, 0x64, 0x00), 0.8));
    p.setBrush(QColor(0xF9, 0xB9, 0x1C));
    p.drawRoundedRect(QRectF(0.5, 4.5, 7.5, 5.5), 1, 1);
}

static void PaintSignalIcon(QPainter& p, int steps)
{
    // The colour depends on the bar count: red for 1 bar, amber for 2 or 3, and blue for 4 or 5.
    const QColor colour = steps == 1 ? QColor(0xE5, 0x39, 0x35)
                          : steps <= 3 ? QColor(0xF2, 0xA1, 0x00)
                                       : QColor(0x1E, 0x88, 0xE5);
    // Antialiasing is turned off so the integer bars get hard edges. The caller returns right
    // after this function, so the setting is not restored.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // Heights are 3, 6, 9, 12 and 15. For i = 4 the bar is the rectangle (13, 0, 2, 15), and
        // every bar ends on row 14.
        const int h = 3 + i * 3;
        p.setBrush(i < steps ? colour : QColor(0xCF, 0xD7, 0xE1));
        p.drawRect(QRect(1 + i * 3, 15 - h, 2, h));
    }
}

QImage SurveyIcon(int index)
{
    // The image is ARGB32 filled transparent rather than a Canvas, so the icon keeps its
    // transparent background.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Indices 4 to 8 draw 1 to 5 signal bars. Index 4 gives a single red bar.
    if (index >= 4) {
        PaintSignalIcon(p, index - 3);
        return image;
    }
    // with a padlock the picture shrinks to the top left and the padlock
    // takes the bottom right corner
    if (index >= 2)
        p.scale(0.75, 0.75);
    if (index == 0 || index == 2)
        PaintAccessPointIcon(p);
    else
        PaintAdapterIcon(p);
    if (index >= 2) {
        // Resetting first keeps the padlock at full size. Moved by (8, 6), it covers roughly x 8.5
        // to 16 and y 6.8 to 16.
        p.resetTransform();
        p.translate(8, 6);
        PaintPadlock(p);
    }
    return image;
}
}

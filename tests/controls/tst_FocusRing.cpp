// The focus ring of the skinned buttons and the launcher's picture entries:
// it shows when the keyboard brought the focus, never after a mouse click.
#include "FocusRing.h"
#include "TGWImage.h"
#include "TTrifaceBtn.h"

#include <QLineEdit>
#include <QtTest>

namespace {
const QColor Face(Qt::green);

QPixmap Solid(QSize size)
{
    QPixmap p(size);
    p.fill(Face);
    return p;
}

// How the focus reached the control (or not).
enum class Way { Tab, Click, ClickAfterTab, TabBackAfterClick, SetAfterClick, TabAway };

// A line edit, then the control, in tab order.
struct TWindow {
    QWidget Window;
    QLineEdit* Edit = new QLineEdit(&Window);
    QWidget* Control = nullptr;

    explicit TWindow(const QString& kind)
    {
        Window.resize(120, 60);
        Edit->setGeometry(0, 40, 50, 14);
        if (kind == QLatin1String("skinned button")) {
            auto* button = new TTrifaceBtn(&Window);
            button->SetBounds(0, 0, 85, 21);
            button->SetFace(Solid(QSize(85, 21)));
            Control = button;
        } else {
            auto* entry = new TGWImage(&Window);
            entry->setGeometry(0, 0, 85, 21);
            entry->SetPicture(Solid(QSize(85, 21)));
            entry->setFocusPolicy(Qt::StrongFocus); // as the launcher sets it
            Control = entry;
        }
    }
    void Tab(QWidget* from) { QTest::keyClick(from, Qt::Key_Tab); }
    void Backtab(QWidget* from) { QTest::keyClick(from, Qt::Key_Backtab); }
    void Click(QWidget* on) { QTest::mouseClick(on, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }

    void Go(Way way)
    {
        Edit->setFocus();
        switch (way) {
        case Way::Tab:
            Tab(Edit);
            break;
        case Way::Click:
            Click(Control);
            break;
        case Way::ClickAfterTab: // the keyboard was in use before
            Tab(Edit);
            Backtab(Control);
            Click(Control);
            break;
        case Way::TabBackAfterClick:
            Click(Control);
            Backtab(Control);
            Tab(Edit);
            break;
        case Way::SetAfterClick: // a page moving the focus by itself
            Click(Edit);
            Control->setFocus();
            break;
        case Way::TabAway:
            Tab(Edit);
            Backtab(Control);
            break;
        }
    }
    // Pixels of the ring's top edge that are not the face's.
    int RingPixels() const
    {
        const QImage shot = Control->grab().toImage();
        int other = 0;
        for (int x = 0; x < shot.width(); ++x)
            other += shot.pixelColor(x, 3) != Face;
        return other;
    }
};
}

Q_DECLARE_METATYPE(Way)

class TestFocusRing : public QObject {
    Q_OBJECT
private slots:
    void ringByWayOfFocus_data();
    void ringByWayOfFocus();
};

void TestFocusRing::ringByWayOfFocus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("ring");
    for (const char* kind : {"skinned button", "launcher entry"}) {
        QTest::addRow("%s: Tab onto it", kind) << kind << Way::Tab << true << true;
        QTest::addRow("%s: clicked", kind) << kind << Way::Click << true << false;
        QTest::addRow("%s: clicked after Tab", kind) << kind << Way::ClickAfterTab << true << false;
        QTest::addRow("%s: clicked, away and back by keyboard", kind) << kind << Way::TabBackAfterClick << true << true;
        QTest::addRow("%s: focus set after a click", kind) << kind << Way::SetAfterClick << true << false;
        QTest::addRow("%s: keyboard moved on", kind) << kind << Way::TabAway << false << false;
    }
}

void TestFocusRing::ringByWayOfFocus()
{
    QFETCH(QString, kind);
    QFETCH(Way, way);
    QFETCH(bool, focused);
    QFETCH(bool, ring);
    TWindow w(kind);
    w.Window.show();
    w.Window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.Window));
    w.Go(way);
    QCOMPARE(w.Control->hasFocus(), focused);
    QCOMPARE(w.RingPixels() > w.Control->width() / 2, ring);
    QCOMPARE(w.Control->grab().toImage().pixelColor(1, 1), Face); // the face's edge stays as drawn
}

QTEST_MAIN(TestFocusRing)
#include "tst_FocusRing.moc"

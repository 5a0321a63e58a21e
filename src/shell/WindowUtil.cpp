/*
 * Window and widget helpers shared by the wizard window, the pages and the small dialogs. They
 * cover the design font, sizing a window to its children within its screen, centring, dragging by
 * the background, and keeping keyboard focus on the visible page. They also set a top-to-bottom
 * tab order, give input fields accessible names from nearby labels, apply captions, skin and
 * positions from the settings, and call a function once a window's first frame is painted.
 */
#include "WindowUtil.h"
#include "FormFonts.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "TImage.h"
#include "TTrifaceBtn.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>

QFont DesignFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    // A pixel size, not a point size, keeps text the same number of pixels on any screen
    // resolution setting.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    UseFormFontBitmaps(font);
    return font;
}

static QScreen* WindowScreen(const QWidget* window)
{
    // primaryScreen() can itself be null, so callers check the result.
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

void SizeToContent(QWidget* window, QSize minimum)
{
    // The union starts from the minimum at the origin. With a 190 x 50 minimum and a child at (20,
    // 25, 150 x 17), whose right edge is 169, the content stays 190 x 50.
    QRect content(QPoint(0, 0), minimum);
    for (QObject* child : window->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !w->isHidden())
            content = content.united(w->geometry());
    }
    // No larger than its screen can show: the window's picture holds every
    // pixel of it, and a settings line may make a background 8192 wide.
    QSize size(content.right() + 1, content.bottom() + 1);
    if (const QScreen* screen = WindowScreen(window))
        size = size.boundedTo(screen->availableGeometry().size().expandedTo(minimum));
    window->setFixedSize(size);
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = WindowScreen(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // This uses the window's current size, so it belongs after the window is sized.
    window->move(area.left() + (area.width() - window->width()) / 2,
                 area.top() + (area.height() - window->height()) / 2);
}

void DragWindowBy(QWidget* window, TImage* background)
{
    // Asking again on every move while the window manager already moves the
    // window left it following the mouse after the release.
    auto armed = std::make_shared<bool>(false);
    QObject::connect(background, &TImage::MousePressed, window,
                     [armed](QMouseEvent* e) { *armed = e->button() == Qt::LeftButton; });
    QObject::connect(background, &TImage::MouseMoved, window, [window, armed](QMouseEvent* e) {
        if (!*armed || !(e->buttons() & Qt::LeftButton))
            return;
        *armed = false;
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        if (QWindow* handle = window->window()->windowHandle())
            handle->startSystemMove();
    });
}

void MoveFocusOffHiddenPage(QWidget* page)
{
    // the window's own focus, also while another window is active
    const QWidget* focus = page->window()->focusWidget();
    // Only a focus left on a now hidden widget, such as one on the page just hidden, is moved.
    if (!focus || focus->isVisible())
        return;
    // The walk stops when the chain returns to the page or ends. If no visible, enabled input on
    // the page is found, the page itself takes the focus.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        // Buttons are left out: Enter on a focused Save would not be Connect.
        const bool input = (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<TTrifaceBtn*>(w);
        if (input && page->isAncestorOf(w) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    page->setFocus(Qt::OtherFocusReason);
}

void OrderTabsTopToBottom(QWidget* root)
{
    QList<QWidget*> stops;
    for (QWidget* w : root->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->isWindow() && !w->focusProxy())
            stops.append(w);
    const auto place = [root](const QWidget* w) { return w->mapTo(root, QPoint(0, 0)); };
    // Ordering is by position within root: rows top to bottom, then left to right. A widget at
    // (300, 20) comes before (10, 40), which comes before (200, 40). stable_sort keeps
    // findChildren order for widgets at the same spot.
    std::stable_sort(stops.begin(), stops.end(), [&](const QWidget* a, const QWidget* b) {
        const QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

// The label that names `field`: on its row just left of it, else just above.
static QLabel* LabelOf(QWidget* field)
{
    QLabel* best = nullptr;
    int bestDistance = 0;
    const QRect f = field->geometry();
    for (QLabel* label : field->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect l = label->geometry();
        // Labels with no text, and labels already bound to a different field, never name this one.
        if (label->text().trimmed().isEmpty() || (label->buddy() && label->buddy() != field))
            continue;
        int distance = -1;
        // The label's middle must lie within the field's height, and the label may overlap the
        // field by 2 pixels. A label ending at x = 100 before a field at x = 110 scores 10.
        if (l.center().y() >= f.top() && l.center().y() <= f.bottom() && l.right() <= f.left() + 2)
            distance = f.left() - l.right();
        else if (l.bottom() <= f.top() + 2 && l.left() < f.right() && l.right() > f.left())
            distance = 1000 + f.top() - l.bottom(); // a row label wins over one above
        // The smallest score wins. A label above scores 1000 or more, so any label on the row
        // beats it.
        if (distance >= 0 && (!best || distance < bestDistance)) {
            best = label;
            bestDistance = distance;
        }
    }
    return best;
}

void NameForScreenReaders(QWidget* root)
{
    QList<QWidget*> fields;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w))
            fields.append(w);
    for (QWidget* field : fields) {
        // Fields with a name already, and fields with no parent in which to look for labels, are
        // skipped.
        if (!field->accessibleName().isEmpty() || !field->parentWidget())
            continue;
        if (QLabel* label = LabelOf(field)) {
            QString name = label->text();
            name.remove(QLatin1Char('&'));
            // The mnemonic ampersand is dropped first, then the trailing colon after trimming:
            // "&User name: " becomes "User name".
            field->setAccessibleName(name.trimmed().remove(QRegularExpression(QStringLiteral(":$"))));
        }
    }
}

void ApplyWindowLayout(QWidget* window, TImage* background, const TImage* skinPicture)
{
    // The order is title, then captions, then the skin picture, then control positions from the
    // settings. Each settings step takes its own lock.
    window->setWindowTitle(g_Var.AppTitle);
    if (g_Var.Ini) {
        TIniLock lock(*g_Var.Ini);
        ApplyCaptions(window, window->objectName(), lock.File());
    }
    if (skinPicture)
        background->ShowFrom(skinPicture);
    if (g_Var.Ini) {
        TIniLock lock(*g_Var.Ini);
        ApplyCtrlPos(window, window->objectName(), lock.File());
    }
}

void SetSkinFaces(TTrifaceBtn* button, const QPixmap& face, const QPixmap& over, const QPixmap& down)
{
    button->SetFace(face);
    button->SetFaceOver(over);
    button->SetFaceDown(down);
    // Magenta is the skin pictures' transparent colour.
    button->SetTransColor(QColor(0xFF, 0x00, 0xFF));
    button->SetAutoShape(true); // stays off while the face is empty
}

namespace {
// Waits for the native window (it exists once the widget is shown), then for
// its first exposure: handling that paints the frame, so the call queued
// from here runs after it.
class TFirstFrameWatch : public QObject {
public:
    TFirstFrameWatch(QWidget* window, std::function<void()> then)
        : QObject(window), m_Window(window), m_Then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        QWindow* native = m_Window->windowHandle();
        // If the native window does not exist yet at this Show, the filter stays on the widget and
        // waits for a later one.
        if (watched == m_Window && e->type() == QEvent::Show && native) {
            m_Window->removeEventFilter(this);
            native->installEventFilter(this);
        } else if (watched == native && e->type() == QEvent::Expose && native->isExposed()) {
            native->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [this] {
                // The function is moved out before deleteLater, so it stays alive while it runs.
                // The watcher is only deleted after the event loop regains control.
                const std::function<void()> then = std::move(m_Then);
                deleteLater();
                then();
            }, Qt::QueuedConnection);
        }
        // Events are never consumed; showing and painting proceed as usual.
        return false;
    }

private:
    QWidget* m_Window;
    std::function<void()> m_Then;
};
}

void CallAfterFirstFrame(QWidget* window, std::function<void()> then)
{
    // The watcher owns itself and frees itself after calling `then`.
    new TFirstFrameWatch(window, std::move(then));
}

#include "WindowUtil.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "TImage.h"
#include "TTrifaceBtn.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QFont DesignFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void SizeToContent(QWidget* window, QSize minimum)
{
    QRect content(QPoint(0, 0), minimum);
    for (QObject* child : window->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !w->isHidden())
            content = content.united(w->geometry());
    }
    window->setFixedSize(content.right() + 1, content.bottom() + 1);
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.left() + (area.width() - window->width()) / 2,
                 area.top() + (area.height() - window->height()) / 2);
}

void DragWindowOnMouseMove(QWidget* window, QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow* handle = window->window()->windowHandle())
        handle->startSystemMove();
}

void ApplyWindowLayout(QWidget* window, TImage* background, const TImage* skinPicture)
{
    window->setWindowTitle(g_Var.AppTitle);
    if (g_Var.Ini) {
        TIniLock lock(*g_Var.Ini);
        ApplyCaptions(window, window->objectName(), lock.File());
    }
    if (skinPicture)
        background->Assign(skinPicture);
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
        if (watched == m_Window && e->type() == QEvent::Show && native) {
            m_Window->removeEventFilter(this);
            native->installEventFilter(this);
        } else if (watched == native && e->type() == QEvent::Expose && native->isExposed()) {
            native->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [this] {
                const std::function<void()> then = std::move(m_Then);
                deleteLater();
                then();
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* m_Window;
    std::function<void()> m_Then;
};
}

void CallAfterFirstFrame(QWidget* window, std::function<void()> then)
{
    new TFirstFrameWatch(window, std::move(then));
}

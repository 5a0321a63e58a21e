/*
 * Keeps one global flag that says whether focus rings show. An event filter on the application
 * sets the flag on focus-moving keys and clears it on mouse presses, then repaints the focused
 * widget. DrawFocusRing only reads the flag, so rings stay hidden until FollowFocusCues has
 * installed the filter.
 */
#include "FocusRing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {
bool g_CuesShown = false;

bool MovesFocus(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Alt:
        return true;
    default:
        return false;
    }
}

// Sees every key and mouse press of the application before its widget does.
class TFocusCueFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning false lets every event still reach its own widget.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress && MovesFocus(static_cast<QKeyEvent*>(event)->key()))
            SetShown(true);
        else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            SetShown(false);
        return false;
    }

private:
    // Only the focused widget is repainted on a change; other widgets pick up the new state at
    // their next paint.
    static void SetShown(bool on)
    {
        if (on == g_CuesShown)
            return;
        g_CuesShown = on;
        if (QWidget* focused = QApplication::focusWidget())
            focused->update();
    }
};
}

void FollowFocusCues()
{
    // The QPointer goes null when the filter is destroyed along with qApp, so a later application
    // gets a new filter. Without an application, nothing is installed.
    static QPointer<TFocusCueFilter> filter;
    if (filter || !qApp)
        return;
    filter = new TFocusCueFilter(qApp);
    qApp->installEventFilter(filter);
}

void DrawFocusRing(QPainter& painter, const QWidget& widget)
{
    if (!g_CuesShown)
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // For a 100×30 widget, the ring runs from (3,3) to (95,25).
    const QRect ring = widget.rect().adjusted(3, 3, -4, -4);
    // White under black dots: visible on any face.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(ring);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(ring);
    painter.restore();
}

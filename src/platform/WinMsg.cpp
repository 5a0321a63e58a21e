#include "WinMsg.h"
#include <QCoreApplication>
#include <QPointer>

QEvent::Type TMessageEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostMessage(QObject* target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (target)
        QCoreApplication::postEvent(target, new TMessageEvent(msg, wParam, lParam));
}

LPARAM SendMessage(QObject* target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return 0;
    TMessageEvent e(msg, wParam, lParam);
    QCoreApplication::sendEvent(target, &e);
    return e.Result;
}

static QPointer<QObject> g_MainWindow;

QObject* ApplicationMainWindow() { return g_MainWindow.data(); }
void SetApplicationMainWindow(QObject* window) { g_MainWindow = window; }

bool DispatchMessageEvent(QEvent* e, TMessageHandler& handler)
{
    if (e->type() != TMessageEvent::EventType())
        return false;
    return handler.WndProc(*static_cast<TMessageEvent*>(e));
}

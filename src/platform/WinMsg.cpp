/*
 * Carries window-style messages as one registered QEvent type. Posted events go to Qt's queue,
 * while sent events live on the stack and bring back Result. TLatestPost keeps a shared slot
 * naming its queued event, which TQueuedEvent clears when it is delivered or destroyed.
 */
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

class TLatestPost::TQueuedEvent : public TMessageEvent {
public:
    TQueuedEvent(const std::shared_ptr<TMessageEvent*>& slot, unsigned msg, WPARAM wParam, LPARAM lParam)
        : TMessageEvent(msg, wParam, lParam), m_Slot(slot)
    {
    }
    ~TQueuedEvent() override { Taken(); }
    void Taken() override
    {
        // Clears the slot only if it still names this event, because a newer post may have
        // replaced it.
        if (const auto slot = m_Slot.lock(); slot && *slot == this)
            *slot = nullptr;
    }

private:
    std::weak_ptr<TMessageEvent*> m_Slot; // the poster may go first
};

void TLatestPost::Post(QObject* target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return;
    // Two posts of UM_UDP_EVENT to the same window before delivery give one event carrying the
    // second post's parameters; a different target or message queues a new event.
    if (TMessageEvent* queued = *m_Queued; queued && target == m_Target && msg == queued->Msg) {
        queued->WParam = wParam;
        queued->LParam = lParam;
        return;
    }
    auto* e = new TQueuedEvent(m_Queued, msg, wParam, lParam);
    *m_Queued = e;
    m_Target = target;
    QCoreApplication::postEvent(target, e);
}

// The QPointer becomes null when the window is destroyed, so later posts to it are dropped.
static QPointer<QObject> g_MainWindow;

QObject* ApplicationMainWindow() { return g_MainWindow.data(); }
void SetApplicationMainWindow(QObject* window) { g_MainWindow = window; }

bool DispatchMessageEvent(QEvent* e, TMessageHandler& handler)
{
    if (e->type() != TMessageEvent::EventType())
        return false;
    auto& msg = *static_cast<TMessageEvent*>(e);
    // Taken runs first, so a post made while WndProc runs queues a new event instead of changing
    // this one.
    msg.Taken();
    return handler.WndProc(msg);
}

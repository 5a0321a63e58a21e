#pragma once
// Window messages, carried by one QEvent type. Posting and sending keep the
// message values, so every window, page and the engine handle them in one
// WndProc.
#include <QEvent>
#include <QObject>
#include <cstdint>
#include <memory>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

constexpr unsigned WM_APP = 0x8000;
constexpr unsigned UM_SOCKET = WM_APP + 1;          // 0x8001
constexpr unsigned UM_WIZARD_CMD = WM_APP + 100;    // 0x8064
constexpr unsigned UM_SOCKET_NOTIFY = WM_APP + 101; // 0x8065
constexpr unsigned UM_UDP_REPLY = WM_APP + 102;     // 0x8066
constexpr unsigned UM_UDP_TIMEOUT = WM_APP + 103;   // 0x8067
constexpr unsigned UM_UDP_EVENT = WM_APP + 104;     // 0x8068

// UM_WIZARD_CMD commands
constexpr WPARAM WIZ_EXIT = 1;
constexpr WPARAM WIZ_NEXT = 2;
constexpr WPARAM WIZ_BACK = 3;

class TMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    TMessageEvent(unsigned msg, WPARAM wParam, LPARAM lParam)
        : QEvent(EventType()), Msg(msg), WParam(wParam), LParam(lParam) {}
    unsigned Msg;
    WPARAM WParam;
    LPARAM LParam;
    LPARAM Result = 0;
    // Called as delivery starts, before the receiver reads the parameters.
    virtual void Taken() {}
};

// Posts a message of which at most one waits in the receiver's queue: while
// one waits, posting again only replaces its parameters. The latest wins, and
// a flood of posts costs one queued event.
class TLatestPost {
public:
    void Post(QObject* target, unsigned msg, WPARAM wParam, LPARAM lParam);
    bool Waiting() const { return *m_Queued != nullptr; }

private:
    class TQueuedEvent;
    // The event still in the queue; cleared when it is taken or discarded.
    std::shared_ptr<TMessageEvent*> m_Queued = std::make_shared<TMessageEvent*>(nullptr);
    QObject* m_Target = nullptr; // of the queued event, compared only
};

// Queues the message; it is handled later by the receiver's event loop.
void PostMessage(QObject* target, unsigned msg, WPARAM wParam, LPARAM lParam);
// Handles the message at once and returns the receiver's result.
LPARAM SendMessage(QObject* target, unsigned msg, WPARAM wParam, LPARAM lParam);

// The application's main window (the launcher): the target of every message
// that pages and the engine post "to the application".
QObject* ApplicationMainWindow();
void SetApplicationMainWindow(QObject* window);

// Base for classes that handle window messages: override WndProc and
// return false for a message it does not handle.
class TMessageHandler {
public:
    virtual ~TMessageHandler() = default;
    virtual bool WndProc(TMessageEvent& msg) = 0;
};

// Routes our message event to WndProc; true when WndProc handled it.
bool DispatchMessageEvent(QEvent* e, TMessageHandler& handler);

// A Qt class whose message events go to WndProc; what WndProc leaves goes on
// to the Qt class's own event handling.
template <typename QtBase>
class TMessageWindow : public QtBase, public TMessageHandler {
public:
    using QtBase::QtBase;

protected:
    bool event(QEvent* e) override { return DispatchMessageEvent(e, *this) || QtBase::event(e); }
};

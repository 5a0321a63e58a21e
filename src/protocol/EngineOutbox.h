#pragma once
// The engine's messages to the pages (replies, time-outs, WPS statuses), in
// the order they happened. A device may send several statuses in one
// datagram or in one burst; each reaches the page. The queue is bounded: a
// flood of statuses cannot make it grow without end. When it is full the
// oldest progress statuses go first; a start and the ends of a run stay.
#include "WinMsg.h"
#include <cstddef>
#include <deque>

struct TEngineMessage {
    unsigned Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

class CEngineOutbox {
public:
    // Far above any real run: a WPS run reports a few dozen statuses.
    static constexpr std::size_t Capacity = 512;

    // Returns how many statuses were dropped to make room (or the new one).
    std::size_t Push(const TEngineMessage& message);
    bool Empty() const { return m_Queue.empty(); }
    std::size_t Size() const { return m_Queue.size(); }
    TEngineMessage Pop();

    // A start (3) and the ends (1 "Idle", 2 fail, 34 "Configured") decide a run.
    static bool IsDecidingStatus(LPARAM status);

private:
    static bool IsDroppable(const TEngineMessage& message);
    std::deque<TEngineMessage> m_Queue;
};

/*
 * Push keeps the queue within Capacity by dropping the oldest non-deciding WPS status. Pop takes
 * messages from the front in arrival order.
 */
#include "EngineOutbox.h"
#include "TFormUDP.h"
#include <algorithm>

bool CEngineOutbox::IsDecidingStatus(LPARAM status)
{
    return status == 1 || status == 2 || status == 3 || status == 34;
}

bool CEngineOutbox::IsDroppable(const TEngineMessage& message)
{
    return message.Msg == UM_UDP_EVENT && message.WParam == UDP_EVENT_WPS_STATUS &&
           !IsDecidingStatus(message.LParam);
}

std::size_t CEngineOutbox::Push(const TEngineMessage& message)
{
    if (m_Queue.size() < Capacity) {
        m_Queue.push_back(message);
        return 0;
    }
    // The queue is in arrival order, so the first droppable entry is the oldest. 1 is returned
    // even when the new message is not itself a status.
    const auto oldest = std::find_if(m_Queue.begin(), m_Queue.end(), IsDroppable);
    if (oldest != m_Queue.end()) {
        m_Queue.erase(oldest);
        m_Queue.push_back(message);
        return 1;
    }
    // Replies and time-outs are one per request: only statuses fill the queue.
    if (message.Msg == UM_UDP_EVENT)
        return 1;
    // Replies and time-outs are never refused: when no status can be dropped, they go past
    // Capacity.
    m_Queue.push_back(message);
    return 0;
}

TEngineMessage CEngineOutbox::Pop()
{
    // Must not be called on an empty queue; DeliverQueued checks Empty first.
    const TEngineMessage message = m_Queue.front();
    m_Queue.pop_front();
    return message;
}

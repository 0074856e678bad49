/*
 * Keeps requests in a deque in send order, oldest in front, so age-out and eviction only pop the
 * front; Add and Take both first drop requests older than kMaxAge.
 */
#include "monitor/net/PendingRequests.h"

void PendingRequests::Add(int64_t version, const QByteArray &community, int64_t requestId, const QByteArray &oid,
                          Clock::time_point now)
{
    forgetOld(now);
    // When 256 are pending, the oldest is dropped to make room.
    if (m_requests.size() == kCapacity)
        m_requests.pop_front();
    m_requests.push_back({version, community, requestId, oid, now});
}

bool PendingRequests::Take(int64_t version, const QByteArray &community, int64_t requestId, const QByteArray &oid,
                           Clock::time_point now)
{
    forgetOld(now);
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        // The first match is erased, so one reply takes one request and a repeated reply finds
        // nothing.
        if (it->requestId == requestId && it->version == version && it->community == community
            && oid.startsWith(it->oid)) {
            m_requests.erase(it);
            return true;
        }
    }
    return false;
}

void PendingRequests::forgetOld(Clock::time_point now)
{
    // Stops at the first young entry, since every later one was sent after it.
    while (!m_requests.empty() && now - m_requests.front().sent > kMaxAge)
        m_requests.pop_front();
}

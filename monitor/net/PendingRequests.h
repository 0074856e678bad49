#pragma once
// The requests a socket sent lately and has not seen answered: a reply is
// taken only when it answers one of them. Bounded in number and age, so a
// silent device costs nothing and a late or forged answer finds no match.
#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <deque>

class PendingRequests
{
public:
    // Every request of one poll through one socket must fit, however late
    // the device answers: a Sorvik 1200 page asks 87 objects in a poll, and
    // its unit discovery six more ahead of them.
    static constexpr size_t kCapacity = 256;
    static constexpr std::chrono::seconds kMaxAge{30};

    using Clock = std::chrono::steady_clock;

    // `oid` is the body asked for, arcs included.
    void Add(int64_t version, const QByteArray &community, int64_t requestId, const QByteArray &oid,
             Clock::time_point now = Clock::now());
    // True, and the request forgotten, when a reply of this version,
    // community and request id, for an OID that begins with the one asked,
    // answers a request still pending.
    bool Take(int64_t version, const QByteArray &community, int64_t requestId, const QByteArray &oid,
              Clock::time_point now = Clock::now());
    void Clear() { m_requests.clear(); }
    size_t Size() const { return m_requests.size(); }

private:
    struct Request
    {
        int64_t version;
        QByteArray community;
        int64_t requestId;
        QByteArray oid;
        Clock::time_point sent;
    };
    void forgetOld(Clock::time_point now);

    std::deque<Request> m_requests;
};

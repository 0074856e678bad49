#pragma once
// The GETs of one poll, sent in order without holding up the user-interface
// thread: a request with a pause before it waits on a timer, so replies and
// clicks are handled meanwhile and a slow agent is not flooded. A new poll,
// or Stop, drops what was left of the previous one.
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

// `Request` carries `pauseBeforeMs`, the pause before it is sent (0 none).
template<typename Request>
class PacedRequests
{
public:
    using Send = std::function<void(const Request &)>;
    // After a pause: false drops the rest, the poll being no longer wanted.
    using Wanted = std::function<bool()>;

    explicit PacedRequests(Send send, Wanted stillWanted = {})
        : m_send(std::move(send)), m_stillWanted(std::move(stillWanted))
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (m_stillWanted && !m_stillWanted())
                m_pending.clear();
            sendNext();
        });
    }

    // Sends up to the first pause now, the rest one pause after another.
    void Start(QList<Request> requests)
    {
        m_timer.stop();
        m_pending = std::move(requests);
        sendNext();
    }
    void Stop()
    {
        m_timer.stop();
        m_pending.clear();
    }
    bool Running() const { return !m_pending.isEmpty(); }
    // What is still to go, the pause before the next already waited.
    const QList<Request> &Remaining() const { return m_pending; }

    // Requests in bursts `pauseMs` apart: the first burst at once.
    static QList<Request> FromBursts(const QList<QList<Request>> &bursts, int pauseMs)
    {
        QList<Request> requests;
        for (const QList<Request> &burst : bursts) {
            const bool later = !requests.isEmpty();
            for (qsizetype i = 0; i < burst.size(); ++i) {
                requests.append(burst[i]);
                requests.last().pauseBeforeMs = later && i == 0 ? pauseMs : 0;
            }
        }
        return requests;
    }

private:
    void sendNext()
    {
        while (!m_pending.isEmpty()) {
            Request &next = m_pending.first();
            if (next.pauseBeforeMs > 0) {
                const int pause = next.pauseBeforeMs;
                next.pauseBeforeMs = 0;
                m_timer.start(pause);
                return;
            }
            const Request request = m_pending.takeFirst();
            m_send(request);
        }
    }

    Send m_send;
    Wanted m_stillWanted;
    QTimer m_timer;
    QList<Request> m_pending;
};

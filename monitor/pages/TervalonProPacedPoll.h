#pragma once
// Sends one poll's requests in bursts a short pause apart without holding up
// the user-interface thread: the pause is a timer, so replies and clicks are
// handled between bursts. A new poll, or Stop, drops what was left of the
// previous one.
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

template<typename Request>
class PacedPoll
{
public:
    using Send = std::function<void(const Request &)>;

    explicit PacedPoll(int pauseMs) { m_timer.setSingleShot(true), m_timer.setInterval(pauseMs); }

    // Sends the first burst now and the others one pause after another.
    void Start(QList<QList<Request>> bursts, Send send)
    {
        Stop();
        m_bursts = std::move(bursts);
        m_send = std::move(send);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { sendNext(); });
        sendNext();
    }
    void Stop()
    {
        m_timer.stop();
        QObject::disconnect(&m_timer, nullptr, nullptr, nullptr);
        m_bursts.clear();
    }
    bool Running() const { return !m_bursts.isEmpty(); }

private:
    void sendNext()
    {
        if (m_bursts.isEmpty())
            return;
        const QList<Request> burst = m_bursts.takeFirst();
        for (const Request &request : burst)
            m_send(request);
        if (!m_bursts.isEmpty())
            m_timer.start();
    }

    QTimer m_timer;
    QList<QList<Request>> m_bursts;
    Send m_send;
};

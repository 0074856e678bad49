#pragma once
// The longest stall of the window thread: a timer on it that notes the
// longest gap between two of its ticks, from construction on.
#include <QElapsedTimer>
#include <QTimer>

class WindowWatchdog
{
public:
    explicit WindowWatchdog(int tickMs = 5)
    {
        m_sinceTick.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
        });
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.start(tickMs);
    }
    // Counts the gap still open now.
    qint64 longestStallMs() const { return std::max(m_longest, m_sinceTick.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

#pragma once
// The longest stall of the window thread: a timer on it that notes the
// longest gap between two of its ticks, from construction on, and how much
// of that gap the thread spent running (the rest it waited: for a lock, or
// for a core on a busy machine).
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <time.h>

class WindowWatchdog
{
public:
    explicit WindowWatchdog(int tickMs = 5)
    {
        m_sinceTick.start();
        m_cpuAtTick = threadCpuMs();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 gap = m_sinceTick.restart();
            const double cpu = threadCpuMs();
            if (gap > m_longest) {
                m_longest = gap;
                m_longestRunning = cpu - m_cpuAtTick;
            }
            m_cpuAtTick = cpu;
        });
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.start(tickMs);
    }
    // Counts the gap still open now.
    qint64 longestStallMs() const { return std::max(m_longest, m_sinceTick.elapsed()); }
    // The window thread's own time in the longest closed gap.
    double longestStallRunningMs() const { return m_longestRunning; }

private:
    static double threadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    double m_cpuAtTick = 0;
    double m_longestRunning = 0;
};

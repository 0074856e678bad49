// How long the window thread leaves its events unanswered: a timer on that
// thread ticks every few milliseconds, and the longest gap between two ticks
// beyond that period is the longest stall a person would have felt; with it,
// how much of that gap the thread spent running (the rest it waited: for a
// lock, or for a core on a busy machine). Construct it on the window thread.
// Gaps count from construction on; a benchmark that leaves its own setup
// out calls watch() and rest() around what it measures.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <time.h>

class WindowWatchdog
{
public:
    explicit WindowWatchdog(int periodMs = 5)
        : m_periodMs(periodMs)
    {
        m_clock.start();
        m_cpuAtTick = threadCpuMs();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(periodMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }

    // Starts a span in which gaps count.
    void watch()
    {
        m_lastTick = m_clock.elapsed();
        m_cpuAtTick = threadCpuMs();
        m_watching = true;
    }

    // Ends the span; a gap still open (work that returned without the event
    // loop running since) counts up to now.
    void rest()
    {
        if (m_watching)
            tick();
        m_watching = false;
    }

    // The longest stall in every span so far, the open one included.
    qint64 longestStallMs() const { return m_watching ? std::max(m_longest, gapToNow()) : m_longest; }
    // The window thread's own time in the longest closed gap.
    double longestStallRunningMs() const { return m_longestRunning; }

    void forget()
    {
        m_longest = 0;
        m_longestRunning = 0;
    }

    // Puts the longest stall beside the benchmark's other figures, with how
    // much of it the window thread ran (the rest it waited, mostly for a core).
    void report(benchmark::State &state) const
    {
        state.counters["stall_max_ms"] = double(longestStallMs());
        state.counters["stall_ran_ms"] = longestStallRunningMs();
    }

private:
    static double threadCpuMs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    qint64 gapToNow() const { return std::max<qint64>(0, m_clock.elapsed() - m_lastTick - m_periodMs); }

    void tick()
    {
        if (!m_watching)
            return;
        const double cpu = threadCpuMs();
        if (const qint64 gap = gapToNow(); gap > m_longest) {
            m_longest = gap;
            m_longestRunning = cpu - m_cpuAtTick;
        }
        m_cpuAtTick = cpu;
        m_lastTick = m_clock.elapsed();
    }

    int m_periodMs;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
    double m_cpuAtTick = 0;
    double m_longestRunning = 0;
    bool m_watching = true;
};

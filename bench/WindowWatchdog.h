// How long the window thread leaves its events unanswered: a timer on that
// thread ticks every few milliseconds, and the longest gap between two ticks
// beyond that period is the longest stall a person would have felt.
// Construct it on the window thread; only spans between watch() and rest()
// count, so a benchmark's own setup is left out.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

class WindowWatchdog
{
public:
    explicit WindowWatchdog(int periodMs = 5)
        : m_periodMs(periodMs)
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(periodMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }

    // Starts a span in which gaps count.
    void watch()
    {
        m_lastTick = m_clock.elapsed();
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
    qint64 longestStallMs() const
    {
        return m_watching ? std::max(m_longest, gapToNow()) : m_longest;
    }

    void forget() { m_longest = 0; }

    // Puts the longest stall beside the benchmark's other figures.
    void report(benchmark::State &state) const { state.counters["stall_max_ms"] = double(longestStallMs()); }

private:
    qint64 gapToNow() const { return std::max<qint64>(0, m_clock.elapsed() - m_lastTick - m_periodMs); }

    void tick()
    {
        if (!m_watching)
            return;
        m_longest = std::max(m_longest, gapToNow());
        m_lastTick = m_clock.elapsed();
    }

    int m_periodMs;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
    bool m_watching = false;
};

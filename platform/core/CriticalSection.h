#pragma once
// The program's locks: re-entrant on one thread, as the code that takes one
// lock again inside another call of its own (map loading) relies on.
#include <mutex>

namespace platform {

class CriticalSection
{
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection &) = delete;
    CriticalSection &operator=(const CriticalSection &) = delete;

    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }
    bool TryEnter() { return m_mutex.try_lock(); }

    // So that std::lock_guard and std::unique_lock work too.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds at most one lock at a time and leaves it when it goes out of scope.
class CAutoCriticalSection
{
public:
    explicit CAutoCriticalSection(CriticalSection *lock = nullptr) { Lock(lock); }
    ~CAutoCriticalSection()
    {
        if (m_held)
            m_held->Leave();
    }
    CAutoCriticalSection(const CAutoCriticalSection &) = delete;
    CAutoCriticalSection &operator=(const CAutoCriticalSection &) = delete;

    // Enters `lock` unless a lock is held already; then it does nothing.
    void Lock(CriticalSection *lock)
    {
        if (m_held || !lock)
            return;
        lock->Enter();
        m_held = lock;
    }

private:
    CriticalSection *m_held = nullptr;
};

} // namespace platform

#pragma once
// A value that one thread writes and others read whole: readers get a copy
// taken under the lock, so they never see half of a change.
#include <mutex>
#include <utility>

template<typename T>
class LockedValue
{
public:
    T Get() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }
    void Set(T value)
    {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }
    // Changes part of the value; `change` runs under the lock and must not
    // take another lock.
    template<typename F>
    void Update(F &&change)
    {
        std::lock_guard lock(m_mutex);
        change(m_value);
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};

#pragma once
// Holds one thread of another process still while its other threads run
// on, as a busy machine may leave one thread without the CPU: a ptrace stop
// of that thread alone. Needs the right to trace the process (root).
#include <atomic>
#include <future>
#include <string>
#include <sys/types.h>
#include <thread>

namespace harness {

class ThreadHold
{
public:
    // Returns once the thread is held, or could not be.
    explicit ThreadHold(pid_t tid);
    // Lets it go.
    ~ThreadHold();
    ThreadHold(const ThreadHold &) = delete;
    ThreadHold &operator=(const ThreadHold &) = delete;

    // Empty when the thread is held.
    const std::string &error() const { return m_error; }
    // Lets it go; from any thread.
    void release();

private:
    std::promise<void> m_release;
    std::atomic<bool> m_released{false};
    std::string m_error;
    // ptrace answers only the thread that attached: it holds and lets go.
    std::thread m_tracer;
};

// Whether a thread of `pid` bears `name` (as the thread set it).
bool hasThreadNamed(pid_t pid, const std::string &name);
// Whether `pid` has the file at `path` open.
bool hasFileOpen(pid_t pid, const std::string &path);

} // namespace harness

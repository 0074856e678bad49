/*
 * Keeps the objects of detached threads in one list for the whole process, and deletes each whose
 * thread has ended whenever another thread is detached and once more when the list is destroyed.
 */
#include "platform/core/DetachThread.h"

#include "platform/core/Thread.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

class Detached
{
public:
    // Made on the first detach, after the thread registry: it goes first.
    ~Detached()
    {
        std::lock_guard lock(m_mutex);
        freeEnded();
    }

    void add(CWinThread *thread)
    {
        std::lock_guard lock(m_mutex);
        freeEnded();
        m_threads.push_back(thread);
    }

private:
    void freeEnded()
    {
        std::erase_if(m_threads, [](CWinThread *thread) {
            // Polls without waiting: an object whose thread still runs stays in the list for a
            // later pass.
            if (!thread->WaitForExit(0))
                return false;
            delete thread;
            return true;
        });
    }

    std::mutex m_mutex;
    std::vector<CWinThread *> m_threads;
};

} // namespace

void DetachThread(CWinThread *thread)
{
    static Detached detached;
    if (thread)
        detached.add(thread);
}

} // namespace platform

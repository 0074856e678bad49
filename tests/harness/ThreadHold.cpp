/*
 * Stops one thread of another process with ptrace and keeps it stopped until released. The
 * constructor starts a tracer thread, which seizes and interrupts the target and reports through a
 * promise. The constructor waits for that report, so error() is settled when it returns. The
 * tracer then blocks on m_release and detaches. release() fulfils m_release at most once, and the
 * destructor releases and joins. Two helpers read /proc to find a thread by name or an open file
 * by path.
 */
#include "tests/harness/ThreadHold.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/ptrace.h>
#include <sys/wait.h>

namespace harness {

ThreadHold::ThreadHold(pid_t tid)
{
    std::promise<std::string> ready;
    std::future<std::string> answer = ready.get_future();
    std::future<void> released = m_release.get_future();
    m_tracer = std::thread([tid, ready = std::move(ready), released = std::move(released)]() mutable {
        if (ptrace(PTRACE_SEIZE, tid, nullptr, nullptr) != 0) {
            ready.set_value(std::string("cannot trace the thread: ") + std::strerror(errno));
            return;
        }
        int status = 0;
        // __WALL lets waitpid wait for a thread that is not a child of this process.
        if (ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) != 0 || waitpid(tid, &status, __WALL) != tid
            || !WIFSTOPPED(status)) {
            ready.set_value(std::string("the thread did not stop: ") + std::strerror(errno));
            return;
        }
        // A signal that stopped it first is handed on when it goes.
        const int signal = (status >> 16) == 0 ? WSTOPSIG(status) : 0;
        ready.set_value({});
        released.wait();
        ptrace(PTRACE_DETACH, tid, nullptr, reinterpret_cast<void *>(long(signal)));
    });
    m_error = answer.get();
}

ThreadHold::~ThreadHold()
{
    release();
    m_tracer.join();
}

void ThreadHold::release()
{
    // The exchange makes a second call do nothing, since setting the promise twice would throw.
    if (!m_released.exchange(true))
        m_release.set_value();
}

bool hasThreadNamed(pid_t pid, const std::string &name)
{
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            return true;
    }
    return false;
}

bool hasFileOpen(pid_t pid, const std::string &path)
{
    std::error_code error;
    for (const auto &fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (std::filesystem::read_symlink(fd.path(), error) == path)
            return true;
    return false;
}

} // namespace harness

#pragma once
// For a call that may block or run for ever when broken (an open of a pipe
// without a writer, a read of /dev/zero): while a guard lives, a call that
// has not returned after `limit` ends the test program as failed, so a
// fault fails the run instead of hanging it.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace hangguard {

class HangGuard
{
public:
    explicit HangGuard(std::string what, std::chrono::seconds limit = std::chrono::seconds(60))
        : m_watch([this, what = std::move(what), limit] {
              std::unique_lock lock(m_mutex);
              if (m_returned.wait_for(lock, limit, [this] { return m_done; }))
                  return;
              std::fprintf(stderr, "FAILED: %s did not return within %lld s\n", what.c_str(),
                           static_cast<long long>(limit.count()));
              std::fflush(stderr);
              std::_Exit(EXIT_FAILURE);
          })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_returned.notify_all();
        m_watch.join();
    }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_returned;
    bool m_done = false;
    std::thread m_watch;
};

} // namespace hangguard

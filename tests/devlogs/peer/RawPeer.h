/*
 * Listens on port 80 of the given address from the constructor on, and serves that socket from one
 * background thread until the destructor. For each accepted connection, the thread counts it,
 * takes one read as the request, and writes the pieces in order. It then closes the socket or
 * parks it in m_clients. The destructor stops the loop, joins the thread and only then closes the
 * parked sockets, so while the thread runs, only it touches m_clients.
 */
#pragma once
// A device that speaks raw TCP on port 80: it answers each connection with
// fixed bytes, then hangs up or stays silent, as a broken or stalled device
// would. Runs in the test's namespace.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace devlogstest {

class RawPeer
{
public:
    // A single piece, so the zero pause is never slept.
    RawPeer(std::string reply, bool keepOpen, const char *address = "127.0.0.5")
        : RawPeer(std::vector<std::string>{std::move(reply)}, std::chrono::milliseconds(0), keepOpen, address)
    {
    }
    // The reply in pieces, `pause` apart, as a slow device writes its page.
    RawPeer(std::vector<std::string> pieces, std::chrono::milliseconds pause, bool keepOpen,
            const char *address = "127.0.0.5")
        : m_pieces(std::move(pieces)), m_pause(pause), m_keepOpen(keepOpen)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in socketAddress{};
        socketAddress.sin_family = AF_INET;
        socketAddress.sin_port = htons(80);
        inet_pton(AF_INET, address, &socketAddress.sin_addr);
        const int on = 1;
        // Lets a new peer bind port 80 at once, while sockets of an earlier test still linger in
        // TIME_WAIT.
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // A failure here only marks the test failed; the thread still starts, and its first accept
        // fails, so serve returns at once.
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&socketAddress), sizeof socketAddress) != 0 || ::listen(m_fd, 8) != 0)
            ADD_FAILURE() << "cannot listen on " << address << ":80";
        m_thread = std::thread([this] { serve(); });
    }
    int connections() const { return m_connections; }

    ~RawPeer()
    {
        // Setting the flag alone would not wake a blocked accept; the shutdown makes accept fail,
        // which ends serve.
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        // Safe to walk only after join, since serve appends to this vector.
        for (int client : m_clients)
            ::close(client);
        ::close(m_fd);
    }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_fd, nullptr, nullptr);
            // Also the normal exit after the destructor's shutdown.
            if (client < 0)
                return;
            ++m_connections;
            // One recv with its result ignored: the request is never parsed, and the reply goes
            // out even if the client sent nothing.
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            // Sleeps only between pieces, so three pieces with a 100 ms pause take about 200 ms.
            // MSG_NOSIGNAL turns a client that already hung up into a failed send, not a SIGPIPE.
            for (size_t i = 0; i < m_pieces.size(); ++i) {
                if (i > 0)
                    std::this_thread::sleep_for(m_pause);
                (void)::send(client, m_pieces[i].data(), m_pieces[i].size(), MSG_NOSIGNAL);
            }
            // Kept sockets get no more data, like a device that stalls after its reply.
            if (m_keepOpen)
                m_clients.push_back(client);
            else
                ::close(client);
        }
    }

    std::vector<std::string> m_pieces;
    std::chrono::milliseconds m_pause;
    bool m_keepOpen;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    // Atomic because the test thread reads it while serve increments it.
    std::atomic<int> m_connections{0};
    std::vector<int> m_clients;
    std::thread m_thread;
};

} // namespace devlogstest

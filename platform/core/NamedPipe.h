#pragma once
// A message-mode named pipe between two programs of one user: an AF_UNIX
// SOCK_SEQPACKET socket in the user's runtime folder. One write is one
// message. The server end takes one client of its own user at a time, and
// the next one only once that one has gone; clients of other users are
// turned away. While a server lives it holds "<name>.lock" beside the
// socket, so a later server can tell a socket file left by a dead one
// (replaced) from a live one (left alone), and a client that finds no pipe
// can tell that the server is busy with another client.
#include <QString>
#include <atomic>
#include <cstddef>
#include <mutex>

namespace platform {

class NamedPipe
{
public:
    NamedPipe() = default;
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;
    ~NamedPipe();

    // Server: makes the pipe `name` and listens. False when the runtime
    // folder is unusable, another live server holds the name, or the socket
    // cannot be made.
    bool create(const QString &name);
    // Server: waits for the first client of this user, then closes the
    // listening end so no other client can come. False when the pipe is not
    // listening or disconnect() ended the wait.
    bool connect();
    // Server: after the client has gone, makes the pipe again for the next
    // one, which connect() then waits for. False when disconnect() ended
    // the link or the pipe cannot be made.
    bool listenAgain();
    // Client: opens the pipe of a live server of this user.
    bool open(const QString &name);
    // True when a live server of this user holds the pipe `name`, whether
    // or not it takes a client now.
    static bool serverLives(const QString &name);

    // Waits for one message and copies at most `size` bytes of it; the rest
    // of a longer one is dropped. The byte count; 0 when the peer is gone or
    // the pipe was disconnected; -1 when there is no connection.
    long read(void *buffer, size_t size);
    // Sends one message. False when it is lost: no peer, peer gone, or the
    // peer has taken nothing for too long. A peer that stops reading costs
    // one such wait; later writes fail at once until it reads again.
    bool write(const void *data, size_t size);
    // Ends the connection and wakes a waiting connect() or read().
    void disconnect();

private:
    // A socket listening under m_path, made under a passing name first so
    // that a client that sees the pipe can always connect to it; -1 on failure.
    int listenOnPath() const;

    std::mutex m_mutex; // guards the descriptors against disconnect() and listenAgain()
    int m_listen = -1;
    int m_lock = -1;
    std::atomic<int> m_conn {-1};
    std::atomic<bool> m_disconnected {false};
    std::atomic<bool> m_stalled {false};
    QString m_path;
};

} // namespace platform

/*
 * A one-client local pipe over a Unix SOCK_SEQPACKET socket in the runtime folder, so each send
 * arrives as one message. create takes an exclusive flock on "<name>.lock", clears a socket file
 * left by a dead server and listens; connect accepts one client of the same user, then removes and
 * closes the listening socket so others find no pipe until listenAgain makes it again. The lock
 * descriptor stays open while the server lives, which is what serverLives tests. write and every
 * change of descriptors hold m_mutex; read does not, and disconnect shuts the sockets down so a
 * thread blocked in accept or recv returns.
 */
#include "platform/core/NamedPipe.h"

#include "platform/core/RuntimeFolder.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// How long a write waits for a peer that takes nothing.
constexpr auto kWriteWait = std::chrono::milliseconds(1000);

bool socketAddress(const QByteArray &path, sockaddr_un *address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // sun_path must keep a terminating zero, so a path that fills it is refused, not cut; memset
    // already zeroed the rest.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

bool peerIsThisUser(int fd)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    // The peer's credentials are compared with this process's effective uid.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

} // namespace

NamedPipe::~NamedPipe()
{
    if (m_listen >= 0) {
        // Still ours: the lock is held until below.
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_listen);
    }
    if (m_conn >= 0)
        ::close(m_conn);
    if (m_lock >= 0)
        ::close(m_lock);
}

bool NamedPipe::create(const QString &name)
{
    // An object takes one role, once.
    if (m_listen >= 0 || m_conn >= 0 || m_lock >= 0)
        return false;
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return false;
    const QString path = folder + name;
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un bindingAddress;
    // The longer ".binding" path is checked first, before any lock file is made.
    if (!socketAddress(encoded + ".binding", &bindingAddress))
        return false;

    const int lock = ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0)
        return false;
    // LOCK_NB makes a second server fail at once instead of waiting for the first to end.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock); // another server lives
        return false;
    }
    // A socket file here was left by a server that has died; anything else
    // is not ours to remove.
    struct stat info {};
    // lstat does not follow a symbolic link, so one at the path counts as not a socket and stops
    // create. When nothing is there, create goes on.
    if (::lstat(encoded.constData(), &info) == 0 && (!S_ISSOCK(info.st_mode) || ::unlink(encoded.constData()) != 0)) {
        ::close(lock);
        return false;
    }
    std::lock_guard guard(m_mutex);
    m_path = path;
    // listenOnPath reads m_path, so the path is set first, under the mutex.
    const int fd = listenOnPath();
    if (fd < 0) {
        ::close(lock);
        return false;
    }
    m_listen = fd;
    m_lock = lock;
    return true;
}

int NamedPipe::listenOnPath() const
{
    const QByteArray encoded = QFile::encodeName(m_path);
    const QByteArray binding = encoded + ".binding";
    sockaddr_un bindingAddress;
    if (!socketAddress(binding, &bindingAddress))
        return -1;
    ::unlink(binding.constData());
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    // Bound and listening under a side name, then renamed into place, so a client never finds the
    // final path bound but not yet listening.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&bindingAddress), sizeof bindingAddress) != 0
        || ::listen(fd, 4) != 0 || ::rename(binding.constData(), encoded.constData()) != 0) {
        ::unlink(binding.constData());
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

bool NamedPipe::listenAgain()
{
    std::lock_guard guard(m_mutex);
    // Only a created server that has taken a client and is not disconnected listens again.
    if (m_disconnected || m_lock < 0 || m_listen >= 0)
        return false;
    // The old client's connection goes first: a write still under way
    // holds the mutex, so none uses the descriptor after it is closed.
    if (const int old = m_conn.exchange(-1); old >= 0)
        ::close(old);
    const int fd = listenOnPath();
    if (fd < 0)
        return false;
    m_listen = fd;
    return true;
}

bool NamedPipe::connect()
{
    for (;;) {
        int listenFd;
        {
            std::lock_guard guard(m_mutex);
            // The descriptor is copied under the mutex and accept runs without it, so write and
            // disconnect are not kept waiting; disconnect's shutdown ends the accept.
            if (m_disconnected || m_listen < 0)
                return false;
            listenFd = m_listen;
        }
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // ECONNABORTED is a client that left before it was taken; the wait goes on.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return false;
        }
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        std::lock_guard guard(m_mutex);
        // A disconnect during accept wins: the new client is dropped.
        if (m_disconnected) {
            ::close(fd);
            return false;
        }
        m_conn = fd;
        // One client at a time: others find no pipe until it has gone.
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_listen);
        m_listen = -1;
        return true;
    }
}

bool NamedPipe::open(const QString &name)
{
    // The client side takes no lock; it only connects to the path.
    if (m_listen >= 0 || m_conn >= 0)
        return false;
    const QString folder = runtimeFolder();
    sockaddr_un address;
    if (folder.isEmpty() || !socketAddress(QFile::encodeName(folder + name), &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    int rc;
    do
        rc = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    while (rc != 0 && errno == EINTR);
    if (rc != 0 || !peerIsThisUser(fd)) {
        ::close(fd);
        return false;
    }
    m_conn = fd;
    return true;
}

bool NamedPipe::serverLives(const QString &name)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return false;
    const int lock = ::open(QFile::encodeName(folder + name + QStringLiteral(".lock")).constData(),
                            O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0)
        return false;
    // A shared lock fails with EWOULDBLOCK only while a server holds the exclusive one; no lock
    // file or any other error reads as no server.
    const bool held = ::flock(lock, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(lock);
    return held;
}

long NamedPipe::read(void *buffer, size_t size)
{
    const int fd = m_conn;
    if (fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // A recv error reads as the end (0), as does an empty result after disconnect.
        if (n != 0 || m_disconnected)
            return n < 0 ? 0 : long(n);
        // An empty message reads like the end; the peer's hang-up tells them apart.
        pollfd probe {fd, POLLRDHUP, 0};
        // When the peer is still there, the empty message is passed over and recv waits for the
        // next one.
        if (::poll(&probe, 1, 0) != 0)
            return 0;
    }
}

bool NamedPipe::write(const void *data, size_t size)
{
    std::lock_guard guard(m_mutex);
    const int fd = m_conn;
    if (fd < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kWriteWait;
    for (;;) {
        // MSG_DONTWAIT keeps a full peer from blocking while the mutex is held; MSG_NOSIGNAL turns
        // a gone peer into an error instead of SIGPIPE.
        const ssize_t n = ::send(fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n == ssize_t(size)) {
            m_stalled = false;
            return true;
        }
        // A partial send fails. Once a write has timed out, m_stalled makes later writes that
        // cannot send at once fail without waiting, until a write succeeds whole.
        if (n >= 0 || (errno != EAGAIN && errno != EINTR) || m_stalled)
            return false;
        // The wait is bounded by kWriteWait in total over all retries, not per retry.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            m_stalled = true;
            return false;
        }
        pollfd room {fd, POLLOUT, 0};
        ::poll(&room, 1, int(left.count()));
    }
}

void NamedPipe::disconnect()
{
    std::lock_guard guard(m_mutex);
    // Shut down, not closed, so a thread still inside accept or recv holds a valid descriptor,
    // returns, and sees m_disconnected.
    m_disconnected = true;
    if (m_listen >= 0)
        ::shutdown(m_listen, SHUT_RDWR);
    if (m_conn >= 0)
        ::shutdown(m_conn, SHUT_RDWR);
}

} // namespace platform

#include "RawConsole.h"

#include "tests/harness/TimeScale.h"
#include "tests/pipe/PipeTestSupport.h"

#include <QFile>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

RawServer::RawServer(const QString &path)
{
    // SEQPACKET keeps message boundaries, so each receive returns exactly one packet the peer
    // sent.
    m_listen = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(m_listen, 1);
}

RawServer::~RawServer()
{
    hangUp();
    ::close(m_listen);
}

bool RawServer::accept(int timeoutMs)
{
    pollfd p {m_listen, POLLIN, 0};
    // The timeout is scaled by harness::stretched for slow machines. Any poll result but 1,
    // whether a timeout or an error, fails the accept.
    if (::poll(&p, 1, int(harness::stretched(std::chrono::milliseconds(timeoutMs)).count())) != 1)
        return false;
    m_peer = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    return m_peer >= 0;
}

bool RawServer::send(const std::string &bytes)
{
    // MSG_NOSIGNAL makes a gone peer return an error instead of raising SIGPIPE. A partial send
    // counts as failure.
    return ::send(m_peer, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

bool RawServer::receive(std::string *message, int timeoutMs)
{
    pollfd p {m_peer, POLLIN, 0};
    if (::poll(&p, 1, int(harness::stretched(std::chrono::milliseconds(timeoutMs)).count())) != 1)
        return false;
    char buffer[2048];
    const ssize_t n = ::recv(m_peer, buffer, sizeof buffer, 0);
    // Zero means the peer closed; that and errors both fail and leave message as it was.
    if (n <= 0)
        return false;
    message->assign(buffer, size_t(n));
    return true;
}

void RawServer::hangUp()
{
    if (m_peer >= 0)
        ::close(m_peer);
    // Resetting to -1 keeps the destructor's hangUp from closing the peer a second time.
    m_peer = -1;
}

std::string consoleDevice(const std::string &name, const std::string &ip, uint32_t type)
{
    pipetest::DeviceFields f;
    f.name = name;
    f.ip = ip;
    f.type = type;
    f.readCommunity = "public";
    return pipetest::deviceRecord(f);
}

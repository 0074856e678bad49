/*
 * Holds the helpers the pipe tests share. RuntimeFolderScope points XDG_RUNTIME_DIR at a temporary
 * folder and puts the old value back. RawClient talks to the link on a SOCK_SEQPACKET socket, so
 * each send and each receive is one whole message. The le32 and field family spells wire bytes by
 * hand. BoxRecorder stands in as the message-box service while it lives.
 */
#include "PipeTestSupport.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pipetest {

RuntimeFolderScope::RuntimeFolderScope()
    : m_old(qgetenv("XDG_RUNTIME_DIR")), m_hadOld(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
}

RuntimeFolderScope::~RuntimeFolderScope()
{
    // Runs before m_dir is destroyed, so the variable is put back before the folder is removed.
    if (m_hadOld)
        qputenv("XDG_RUNTIME_DIR", m_old);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

RawClient::~RawClient()
{
    close();
}

bool RawClient::connectTo(const QString &path)
{
    // Any earlier socket is closed first, so calling this again leaks no descriptor.
    close();
    // SOCK_SEQPACKET keeps message boundaries, so each send arrives as one message on the other
    // side.
    m_fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // The address was zeroed, so a path shorter than sun_path ends with a NUL.
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}

bool RawClient::send(const std::string &bytes)
{
    // MSG_NOSIGNAL makes a send to a peer that has gone fail with an error instead of raising
    // SIGPIPE. A partial send counts as failure.
    return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

bool RawClient::receive(std::string *message, int timeoutMs)
{
    pollfd ready {m_fd, POLLIN, 0};
    // A timeout and an error both give false.
    if (::poll(&ready, 1, timeoutMs) != 1)
        return false;
    char buffer[70000];
    // MSG_DONTWAIT because poll has already reported data. 0, as when the peer closed, and errors
    // both give false.
    const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0)
        return false;
    message->assign(buffer, size_t(n));
    return true;
}

void RawClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset, so a second close, as from the destructor after an explicit close, does nothing.
    m_fd = -1;
}

std::string le32(uint32_t value)
{
    std::string bytes(4, '\0');
    // Lowest byte first: 300 gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string field(const std::string &text, size_t size)
{
    // Keeps at most size - 1 characters, so for any size above 0 the last byte is NUL: 40 'N' in
    // 32 bytes gives 31 'N' and a NUL.
    std::string bytes = text.substr(0, size - 1);
    bytes.resize(size, '\0');
    return bytes;
}

std::string statusRecord(const std::string &ip, uint8_t status)
{
    // 4 + 40 + 1 + 3 = 48 bytes, with 48 written as its own length.
    return le32(48) + field(ip, 40) + char(status) + std::string(3, '\0');
}

std::string addressRecord(const std::string &ip, uint32_t length)
{
    // The length word is set apart from the bytes: a length of 48 still gives only 44 bytes here.
    return le32(length) + field(ip, 40);
}

std::string deviceRecord(const DeviceFields &f)
{
    // Adds up to 300 bytes; the le32(0) after the interface index is a word the fields do not
    // cover.
    return le32(300) + field(f.group, 32) + field(f.name, 32) + field(f.ip, 40) + le32(f.type)
           + field(f.readCommunity, 32) + field(f.v3User, 32) + field(f.authPassword, 32) + field(f.privPassword, 32)
           + le32(f.securityLevel) + le32(f.authProtocol) + le32(f.v3Option) + le32(f.snmpVersion)
           + le32(f.interfaceIndex) + le32(0) + field(f.writeCommunity, 32) + char(f.status) + std::string(3, '\0');
}

std::string message(const std::string &word, const std::string &record)
{
    return word + '\0' + record;
}

BoxRecorder::BoxRecorder()
{
    // Registers itself, so each box shown while it lives comes here.
    platform::setMessageBoxService(this);
}

BoxRecorder::~BoxRecorder()
{
    platform::setMessageBoxService(nullptr);
}

int BoxRecorder::show(HWND, const QString &text, const QString &, UINT style)
{
    // Boxes can be shown from a link's own thread, so both lists change under the lock.
    std::lock_guard lock(m_mutex);
    m_texts.push_back(text);
    m_styles.push_back(style);
    return IDOK;
}

std::vector<QString> BoxRecorder::texts()
{
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so the caller can read it while boxes keep coming.
    return m_texts;
}

std::vector<UINT> BoxRecorder::styles()
{
    std::lock_guard lock(m_mutex);
    return m_styles;
}

} // namespace pipetest

#include "platform/core/ReceiveBuffer.h"

#include <QFile>
#include <QList>

#include <linux/sock_diag.h>
#include <sys/socket.h>

namespace platform {

namespace {

void enlarge(int socket, int option, int forced, int bytes)
{
    int current = 0;
    socklen_t size = sizeof current;
    // The system reports twice what was asked for.
    if (::getsockopt(socket, SOL_SOCKET, option, &current, &size) == 0 && current / 2 >= bytes)
        return;
    if (::setsockopt(socket, SOL_SOCKET, forced, &bytes, sizeof bytes) != 0)
        ::setsockopt(socket, SOL_SOCKET, option, &bytes, sizeof bytes);
}

} // namespace

void EnlargeReceiveBuffer(int socket, int bytes)
{
    enlarge(socket, SO_RCVBUF, SO_RCVBUFFORCE, bytes);
}

void EnlargeSendBuffer(int socket, int bytes)
{
    enlarge(socket, SO_SNDBUF, SO_SNDBUFFORCE, bytes);
}

uint32_t DroppedDatagrams(int socket)
{
    // Read at any time, unlike the count SO_RXQ_OVFL hands out with each
    // datagram, which tells of a loss only once a later datagram comes.
    uint32_t memory[SK_MEMINFO_VARS] = {};
    socklen_t size = sizeof memory;
    if (::getsockopt(socket, SOL_SOCKET, SO_MEMINFO, memory, &size) != 0 || size <= SK_MEMINFO_DROPS * sizeof *memory)
        return 0;
    return memory[SK_MEMINFO_DROPS];
}

std::optional<uint64_t> UdpDropsForRoom()
{
    // Two lines "Udp:": the counters' names, then their values.
    QFile table(QStringLiteral("/proc/thread-self/net/snmp"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Its size is told as 0: read to its end.
    const QList<QByteArray> lines = table.readAll().split('\n');
    QList<QByteArray> names;
    for (const QByteArray &line : lines) {
        if (!line.startsWith("Udp:"))
            continue;
        if (names.isEmpty()) {
            names = line.trimmed().split(' ');
            continue;
        }
        const QList<QByteArray> values = line.trimmed().split(' ');
        auto value = [&](const char *name) -> std::optional<uint64_t> {
            const qsizetype at = names.indexOf(name);
            bool ok = false;
            const uint64_t v = at > 0 && at < values.size() ? values[at].toULongLong(&ok) : 0;
            return ok ? std::optional(v) : std::nullopt;
        };
        const auto buffer = value("RcvbufErrors"), memory = value("MemErrors");
        if (!buffer || !memory)
            return std::nullopt;
        return *buffer + *memory;
    }
    return std::nullopt;
}

} // namespace platform

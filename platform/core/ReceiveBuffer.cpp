#include "platform/core/ReceiveBuffer.h"

#include "platform/core/UniqueFd.h"

#include <fcntl.h>
#include <linux/sock_diag.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <vector>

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

// The non-empty parts of `text` between `separator`s.
std::vector<std::string_view> fields(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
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

namespace {

// More than a datagram is charged with once reassembled: a sender's smallest
// fragments make one of the largest size cost megabytes, as much as the host
// lets reassembly hold (ipfrag_high_thresh, 4 MiB by default).
constexpr uint64_t kLargestCharge = 8 * 1024 * 1024;

} // namespace

bool ReceiveQueue::full() const
{
    // An empty queue takes any datagram.
    return charged > 0 && charged + kLargestCharge > limit;
}

bool ReceiveQueue::fullBeforeAGiveBack() const
{
    return charged > 0 && charged + limit / 4 + kLargestCharge > limit;
}

ReceiveQueue ReceiveQueueOf(int socket)
{
    // Read at any time, unlike the count SO_RXQ_OVFL hands out with each
    // datagram, which tells of a loss only once a later datagram comes.
    uint32_t memory[SK_MEMINFO_VARS] = {};
    socklen_t size = sizeof memory;
    if (::getsockopt(socket, SOL_SOCKET, SO_MEMINFO, memory, &size) != 0 || size <= SK_MEMINFO_DROPS * sizeof *memory)
        return {};
    return {memory[SK_MEMINFO_DROPS], memory[SK_MEMINFO_RMEM_ALLOC], memory[SK_MEMINFO_RCVBUF]};
}

std::optional<UdpDrops> UdpDropCounts()
{
    // Read around the reads of a trap port in a storm: kept to plain calls.
    const UniqueFd table(::open("/proc/thread-self/net/snmp", O_RDONLY | O_CLOEXEC));
    if (!table.valid())
        return std::nullopt;
    char text[8192];
    size_t size = 0;
    for (ssize_t got = 1; got != 0 && size < sizeof text;) {
        got = ::read(table.get(), text + size, sizeof text - size);
        if (got < 0 && errno != EINTR)
            break;
        size += size_t(std::max<ssize_t>(got, 0));
    }

    // Two lines "Udp:": the counters' names, then their values.
    const std::vector<std::string_view> lines = fields({text, size}, '\n');
    const auto names =
        std::find_if(lines.begin(), lines.end(), [](std::string_view line) { return line.starts_with("Udp: "); });
    if (names == lines.end() || names + 1 == lines.end() || !names[1].starts_with("Udp: "))
        return std::nullopt;
    const std::vector<std::string_view> counters = fields(*names, ' '), values = fields(names[1], ' ');
    auto counter = [&](std::string_view name) -> std::optional<uint64_t> {
        const size_t at = size_t(std::find(counters.begin(), counters.end(), name) - counters.begin());
        if (at >= values.size())
            return std::nullopt;
        uint64_t count = 0;
        const std::string_view value = values[at];
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
        if (error != std::errc() || end != value.data() + value.size())
            return std::nullopt;
        return count;
    };
    const std::optional<uint64_t> damaged = counter("InCsumErrors"), queueFull = counter("RcvbufErrors"),
                                  noMemory = counter("MemErrors"), any = counter("InErrors");
    if (!damaged || !queueFull || !noMemory || !any)
        return std::nullopt;
    return UdpDrops{*damaged, *queueFull, *noMemory, *any};
}

} // namespace platform

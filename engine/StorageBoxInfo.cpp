/*
 * Asks a storage server for its details over TCP on kNasPort. It connects to up to three candidate
 * addresses at once and keeps the first established connection, in slot order. It then sends a
 * find packet with this host's name and first IPv4 address, waits 2 s for one reply, unpacks the
 * reply into a record and answers with an acknowledgment packet. Header numbers are little-endian,
 * while the reply's address lists are read in network order. The Sockets holder closes every
 * socket of the exchange however it ends, and any failure returns -1.
 */
#include "engine/StorageBoxInfo.h"

#include "platform/core/LocalAddresses.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The eight bytes every packet starts with; TestRes requires a reply to begin with them as well.
constexpr char kSignature[8] = {'M', 'O', 'R', 'V', 'A', 'N', 'T', 'A'};
// The find packet's type at offset 20; a reply still carrying this type there is refused by
// TestRes.
constexpr uint32_t kRequestType = 36;
constexpr int kConnectWaitMs = 2000;
constexpr int kReplyWaitMs = 2000;

// Little-endian write: putU16(p, 0x0100) stores 0x00 then 0x01.
void putU16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void putU32(uint8_t *p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = uint8_t(v >> (8 * k));
}
uint16_t u16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
// Big-endian read, used for the address lists of the reply.
uint32_t netU32(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The header that the console's two packets share.
void putHeader(uint8_t *p, uint16_t field18, uint32_t type, uint16_t command)
{
    // The header is 32 bytes; offset 12 holds the current time in seconds.
    std::memset(p, 0, 32);
    std::memcpy(p, kSignature, 8);
    putU16(p + 8, 0x0100);
    putU32(p + 12, uint32_t(std::time(nullptr)));
    putU16(p + 18, field18);
    putU32(p + 20, type);
    putU16(p + 24, command);
    putU16(p + 26, 1);
}

// Closes every socket of one exchange when it ends.
struct Sockets
{
    std::vector<int> fds;
    ~Sockets()
    {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
};

bool connected(int fd)
{
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// Waits up to 2 s for the first candidate, in slot order, whose connection
// is established; a refused one does not end the wait.
int firstConnected(const std::vector<int> &fds)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kConnectWaitMs);
    // A slot whose connection failed is left out of later polls, so one refusal does not end the
    // wait for the others.
    std::vector<bool> failed(fds.size(), false);
    for (;;) {
        std::vector<pollfd> waiting;
        std::vector<size_t> slotOf;
        for (size_t k = 0; k < fds.size(); ++k)
            if (fds[k] >= 0 && !failed[k]) {
                waiting.push_back({fds[k], POLLOUT, 0});
                slotOf.push_back(k);
            }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return -1;
        if (waiting.empty()) {
            // Every attempt failed: the wait runs out as for silent boxes.
            struct timespec pause{time_t(left / 1000), long(left % 1000) * 1000000L};
            nanosleep(&pause, nullptr);
            return -1;
        }
        // On a timeout or an interrupted poll the loop recomputes the time left, and the check
        // above ends it once the deadline passes.
        if (::poll(waiting.data(), waiting.size(), int(left)) <= 0)
            continue;
        int found = -1;
        for (size_t w = 0; w < waiting.size(); ++w) {
            if (!waiting[w].revents)
                continue;
            if (connected(waiting[w].fd)) {
                // When several slots connect in the same poll, the lowest slot wins: slots 0 and 2
                // both ready gives slot 0.
                if (found < 0 || slotOf[w] < size_t(found))
                    found = int(slotOf[w]);
            } else {
                failed[slotOf[w]] = true;
            }
        }
        if (found >= 0)
            return fds[size_t(found)];
    }
}

} // namespace

void CRemoteNasInfo::PrepareFindPacket(uint8_t packet[kNasRequestSize])
{
    std::memset(packet, 0, kNasRequestSize);
    putHeader(packet, 1, kRequestType, 1);
    // The host name goes at 48, cut to 16 bytes with no terminator when it is that long. The
    // address goes at 64 in network order, or 0 when there is none.
    putU32(packet + 36, 28);
    char host[128] = {};
    if (::gethostname(host, sizeof host - 1) == 0)
        std::memcpy(packet + 48, host, strnlen(host, 16));
    // GetHostIP returns host order, and htonl turns it back into the network order the packet
    // carries.
    const uint32_t address = htonl(GetHostIP());
    std::memcpy(packet + 64, &address, 4);
}

void CRemoteNasInfo::PrepareAckPacket(uint8_t packet[kNasAckSize])
{
    putHeader(packet, 0, 0, 2);
}

bool CRemoteNasInfo::TestRes(const uint8_t reply[kNasReplySize])
{
    return std::memcmp(reply, kSignature, 8) == 0 && u16(reply + 8) == 0x0100 && u32(reply + 20) != kRequestType;
}

void CRemoteNasInfo::pResToInfo(const uint8_t reply[kNasReplySize], NAS_REC_IPV4_SVR_INFO &record)
{
    std::memcpy(record.name, reply + 236, 16);
    std::memcpy(record.text16First, reply + 252, 16);
    std::memcpy(record.text32, reply + 168, 32);
    std::memcpy(record.text16Second, reply + 268, 16);
    for (int k = 0; k < 3; ++k) {
        record.interfaceAddress[k] = netU32(reply + 200 + 4 * k);
        record.thirdList[k] = netU32(reply + 224 + 4 * k);
        record.secondList[k] = netU32(reply + 212 + 4 * k);
    }
    std::memcpy(record.mac, reply + 112, 18);
    record.afterMac = u16(reply + 130);
    record.firmwareMajor = u16(reply + 56);
    record.firmwareMinor = u16(reply + 58);
    record.pair[0] = u16(reply + 60);
    record.pair[1] = u16(reply + 62);
    std::memcpy(record.block, reply + 64, 16);
    record.valueA = u32(reply + 140);
    record.valueB = u32(reply + 144);
    record.status = u32(reply + 152);
    record.flags = u32(reply + 132);
    // Bit 0 of the word at 52 sets flag bit 0 only when that word's top bit is clear.
    if (int32_t(u32(reply + 52)) >= 0 && (u32(reply + 52) & 1))
        record.flags |= 1;
    record.valueC = u32(reply + 148);
    record.valueD = u16(reply + 160);
    record.valueE = u16(reply + 162);
    record.valueF = u32(reply + 164);
    record.productId = u32(reply + 40);
    std::memcpy(record.finalText, reply + 284, 63);
}

uint32_t CRemoteNasInfo::GetHostIP()
{
    // Takes the first of the platform's host IPv4 addresses, and 0 when there is none or it does
    // not parse.
    const std::vector<QString> addresses = platform::hostIPv4Addresses(platform::interfaceAddresses());
    in_addr address{};
    if (addresses.empty() || inet_pton(AF_INET, addresses.front().toLatin1().constData(), &address) != 1)
        return 0;
    return ntohl(address.s_addr);
}

bool CRemoteNasInfo::ReadReply(const uint8_t *data, size_t size, NAS_REC_IPV4_SVR_INFO &record, int &result)
{
    // Bytes a short reply does not cover read as zero.
    uint8_t reply[kNasReceiveSize] = {};
    std::memcpy(reply, data, std::min(size, kNasReceiveSize));
    // When a reply is exactly kNasReplySize bytes, its word at 40 becomes 2 unless it is 3, and
    // that word ends up as productId.
    if (size == kNasReplySize && u32(reply + 40) != 3)
        putU32(reply + 40, 2);
    if (!TestRes(reply))
        return false;
    pResToInfo(reply, record);
    // The result is the signed 16-bit value at 30, so bytes FF FF give -1.
    result = int16_t(u16(reply + 30));
    return true;
}

int CRemoteNasInfo::NasApiGetRemoteInfo(const uint32_t candidates[3], NAS_REC_IPV4_SVR_INFO &record)
{
    Sockets sockets;
    for (int slot = 0; slot < 3; ++slot) {
        // An empty candidate gets a -1 placeholder, so each slot index stays equal to its fds
        // index.
        if (candidates[slot] == 0) {
            sockets.fds.push_back(-1);
            continue;
        }
        // Non-blocking, so all three connects run at the same time; firstConnected reads their
        // outcome.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        sockets.fds.push_back(fd);
        sockaddr_in box{};
        box.sin_family = AF_INET;
        box.sin_port = htons(kNasPort);
        box.sin_addr.s_addr = htonl(candidates[slot]);
        ::connect(fd, reinterpret_cast<const sockaddr *>(&box), sizeof box);
    }
    const int fd = firstConnected(sockets.fds);
    if (fd < 0)
        return -1;
    uint8_t request[kNasRequestSize];
    PrepareFindPacket(request);
    if (::send(fd, request, sizeof request, MSG_NOSIGNAL) < 1)
        return -1;
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, kReplyWaitMs) <= 0)
        return -1;
    uint8_t received[kNasReceiveSize];
    // A single recv is made, and whatever arrived, short or not, goes to ReadReply.
    const ssize_t n = ::recv(fd, received, sizeof received, 0);
    if (n < 0)
        return -1;
    int result = -1;
    if (!ReadReply(received, size_t(n), record, result))
        return -1;
    // The acknowledgment is sent after the record is filled, and whether its send succeeds does
    // not change the returned result.
    uint8_t ack[kNasAckSize];
    PrepareAckPacket(ack);
    ::send(fd, ack, sizeof ack, MSG_NOSIGNAL);
    return result;
}

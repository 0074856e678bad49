/*
 * Runs discovery in two phases. BroadcastSysinfoRead opens one UDP socket per local address and
 * sends a TFTP read request from each. It then collects answers until the sockets stay quiet for
 * limits.quietMs or limits.capMs has passed, and acknowledges each answer that DiscoveryReplyText
 * accepts. DiscoveryCandidates turns those texts into Nodes, skipping addresses already known or
 * already found, and names each one. RunTftpDiscovery runs the network phase under g_csSnmp and
 * the naming phase outside it, updating the shared progress record between them.
 */
#include "engine/TftpDiscovery.h"

#include "engine/AppGlobals.h"
#include "engine/DiscoveryReply.h"
#include "engine/NodeNameRule.h"
#include "engine/OrbaMap.h"
#include "engine/SnmpRequests.h"
#include "platform/core/LocalAddresses.h"
#include "platform/core/Trace.h"
#include "platform/core/UniqueFd.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <array>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace {

constexpr uint16_t kTftpPort = 69;
constexpr int kMaxLocalAddresses = 30;
constexpr size_t kReceiveSize = 1599;

// TFTP read request: opcode 1, file name "sysinfo", mode "octet", each NUL-terminated; the
// acknowledgement is opcode 4 for block 1.
const uint8_t kReadRequest[16] = {0x00, 0x01, 's', 'y', 's', 'i', 'n', 'f', 'o', 0x00, 'o', 'c', 't', 'e', 't', 0x00};
const uint8_t kAcknowledge[4] = {0x00, 0x04, 0x00, 0x01};

// The interface that carries `address`, for the scope of ff02::1; 0 when
// none of this computer's interfaces has it.
unsigned interfaceOf(const QString &address)
{
    // The match is case-insensitive text, so `address` must be written the same way the interface
    // list writes it. if_nametoindex gives 0 for an unknown name.
    for (const platform::InterfaceAddress &entry : platform::interfaceAddresses())
        if (entry.ipv6 && entry.address.compare(address, Qt::CaseInsensitive) == 0)
            return if_nametoindex(entry.interfaceName.toLocal8Bit().constData());
    return 0;
}

struct Endpoint
{
    // `length` is the size of the family's sockaddr and serves both bind and sendto. The local
    // port stays 0, so the system picks one.
    sockaddr_storage local{};
    sockaddr_storage destination{};
    socklen_t length = 0;
};

// The bind and destination addresses of one local address; the fault text
// when there are none.
QString endpointOf(const QString &localAddress, bool ipv4Map, Endpoint &endpoint, bool &silent)
{
    const QByteArray text = localAddress.toLatin1();
    if (ipv4Map) {
        auto *local = reinterpret_cast<sockaddr_in *>(&endpoint.local);
        auto *destination = reinterpret_cast<sockaddr_in *>(&endpoint.destination);
        local->sin_family = destination->sin_family = AF_INET;
        destination->sin_port = htons(kTftpPort);
        // The limited broadcast address, which a socket may only send to once SO_BROADCAST is set
        // below.
        destination->sin_addr.s_addr = htonl(INADDR_BROADCAST);
        endpoint.length = sizeof(sockaddr_in);
        if (inet_pton(AF_INET, text.constData(), &local->sin_addr) != 1) {
            // An unparsable IPv4 address ends the search with no message shown.
            silent = true;
            return QStringLiteral("bind");
        }
        return {};
    }
    auto *local = reinterpret_cast<sockaddr_in6 *>(&endpoint.local);
    auto *destination = reinterpret_cast<sockaddr_in6 *>(&endpoint.destination);
    local->sin6_family = destination->sin6_family = AF_INET6;
    endpoint.length = sizeof(sockaddr_in6);
    if (inet_pton(AF_INET6, text.constData(), &local->sin6_addr) != 1
        || inet_pton(AF_INET6, "ff02::1", &destination->sin6_addr) != 1)
        return QStringLiteral("IPv6 StringToAddress Fault @ Discover !");
    destination->sin6_port = htons(kTftpPort);
    // ff02::1 names every link: the request goes out on the link of the
    // address it is sent from.
    const unsigned scope = interfaceOf(localAddress);
    destination->sin6_scope_id = scope;
    // Only a link-local source address needs a scope to bind. The multicast destination always
    // gets one, and it is 0 when no interface matched.
    if (IN6_IS_ADDR_LINKLOCAL(&local->sin6_addr))
        local->sin6_scope_id = scope;
    return {};
}

} // namespace

TftpBroadcastResult BroadcastSysinfoRead(const QStringList &localAddresses, bool ipv4Map,
                                         const TftpDiscoveryLimits &limits, TftpDiscoveryProgress *progress)
{
    TftpBroadcastResult result;
    // Held for the whole search, including the wait for answers, so other SNMP requests wait up to
    // limits.capMs.
    platform::CAutoCriticalSection lock(&g_csSnmp);
    std::vector<platform::UniqueFd> sockets;
    std::vector<Endpoint> endpoints;
    const int family = ipv4Map ? AF_INET : AF_INET6;
    // sockets and endpoints grow in step, so index i refers to the same local address in both. The
    // first failure at any step ends the search with no texts.
    for (int i = 0; i < std::min<int>(kMaxLocalAddresses, localAddresses.size()); ++i) {
        platform::UniqueFd socket(::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        if (!socket.valid()) {
            result.fault = QStringLiteral("Open Socket Fault @ Discover !");
            return result;
        }
        Endpoint endpoint;
        bool silent = false;
        const QString fault = endpointOf(localAddresses.at(i), ipv4Map, endpoint, silent);
        if (!fault.isEmpty()) {
            if (!silent)
                result.fault = fault;
            return result;
        }
        if (::bind(socket.get(), reinterpret_cast<const sockaddr *>(&endpoint.local), endpoint.length) != 0) {
            // An IPv4 bind failure returns without a fault text, so nothing is shown.
            if (!ipv4Map)
                result.fault = QStringLiteral("IPv6 Bind Fault @ Discover !");
            return result;
        }
        sockets.push_back(std::move(socket));
        endpoints.push_back(endpoint);
    }
    // An IPv6 socket takes no option: one that let its port be shared would
    // let another local user bind it on our address and take the answers.
    const int one = 1;
    for (const platform::UniqueFd &socket : sockets) {
        if (ipv4Map && ::setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0) {
            result.fault = QStringLiteral("Option Fault @ Discover !");
            return result;
        }
    }
    // Send results are ignored; an address whose send fails simply gets no answers.
    for (size_t i = 0; i < sockets.size(); ++i)
        ::sendto(sockets[i].get(), kReadRequest, sizeof kReadRequest, 0,
                 reinterpret_cast<const sockaddr *>(&endpoints[i].destination), endpoints[i].length);

    // The cap counts from after the requests are sent, not from the start of the call.
    QElapsedTimer clock;
    clock.start();
    std::vector<pollfd> waits(sockets.size());
    for (size_t i = 0; i < sockets.size(); ++i)
        waits[i] = {sockets[i].get(), POLLIN, 0};
    std::array<uint8_t, kReceiveSize> datagram{};
    for (;;) {
        // Each answer starts a new quiet window, but never one longer than what is left of the
        // cap. With the defaults, the first window is 2150 ms, while an answer at 9000 ms leaves
        // only a 1000 ms window.
        const qint64 left = limits.capMs - clock.elapsed();
        if (left <= 0) {
            platform::trace(platform::lcTftp, QStringLiteral("discovery cut off after %1 ms").arg(limits.capMs));
            break;
        }
        // Sliced so the watcher sees the time go by.
        int waited = 0;
        int ready = 0;
        const int wait = int(std::min<qint64>(limits.quietMs, left));
        while (waited < wait && ready == 0) {
            // A 2150 ms wait is polled as 21 slices of 100 ms and one of 50 ms, with elapsed time
            // published after each slice.
            const int slice = std::min(100, wait - waited);
            ready = ::poll(waits.data(), waits.size(), slice);
            if (ready < 0)
                break;
            waited += slice;
            if (progress)
                progress->elapsedMs = int(clock.elapsed());
        }
        // Ends on a full quiet window (0) or a poll error (-1).
        if (ready <= 0)
            break;
        // Only one datagram is read per ready socket per round; poll reports any that remain on
        // the next round.
        for (size_t i = 0; i < sockets.size(); ++i) {
            if (!(waits[i].revents & POLLIN))
                continue;
            sockaddr_storage sender{};
            socklen_t senderLength = sizeof sender;
            // A datagram larger than the buffer is cut to its size.
            const ssize_t n = ::recvfrom(sockets[i].get(), datagram.data(), datagram.size(), 0,
                                         reinterpret_cast<sockaddr *>(&sender), &senderLength);
            if (n <= 0)
                continue;
            // A reply that DiscoveryReplyText refuses is neither kept nor acknowledged.
            const std::optional<QByteArray> text = DiscoveryReplyText(datagram.data(), size_t(n));
            if (!text)
                continue;
            // The acknowledgement goes back to the address and port the answer came from, on the
            // socket that received it.
            result.texts << *text;
            ::sendto(sockets[i].get(), kAcknowledge, sizeof kAcknowledge, 0, reinterpret_cast<const sockaddr *>(&sender),
                     senderLength);
        }
    }
    return result;
}

QList<Node> DiscoveryCandidates(const QList<QByteArray> &texts, bool ipv4Map, const QList<Node> &known,
                                const DiscoveryNameLookup &mapName, const DiscoveryNameLookup &deviceName)
{
    QList<Node> found;
    // Checks both the caller's nodes and the candidates already taken, so the first text from an
    // address wins and later ones are dropped.
    const auto listed = [&](const QString &address) {
        const auto same = [&](const Node &node) { return node.m_strIP == address; };
        return std::any_of(known.begin(), known.end(), same) || std::any_of(found.begin(), found.end(), same);
    };
    for (const QByteArray &text : texts) {
        std::optional<Node> candidate = DiscoveryCandidate(text, ipv4Map);
        if (!candidate)
            continue;
        // A device that answered on several of our addresses is asked for its name once.
        if (listed(candidate->m_strIP))
            continue;
        QString name = mapName(candidate->m_strIP, candidate->m_product->m_strModel);
        if (name.isEmpty()) {
            // An address text of two characters or fewer is dropped when the map has no name for
            // it.
            if (candidate->m_strIP.size() <= 2)
                continue;
            // A device's own name is held to the rule of a typed one, so
            // it cannot forge fields of the trap log.
            name = deviceName(candidate->m_strIP, candidate->m_product->m_strModel);
            if (!IsAcceptableNodeName(name))
                name = candidate->m_strIP;
        }
        candidate->m_strName = name;
        found << *candidate;
    }
    return found;
}

TftpDiscoveryResult RunTftpDiscovery(OrbaMap *document, const QList<Node> &known,
                                     const TftpDiscoveryLimits &limits, TftpDiscoveryProgress *progress)
{
    // A nonzero g_nIpMode selects the IPv4 map.
    const bool ipv4Map = g_nIpMode != 0;
    QStringList localAddresses;
    {
        platform::CAutoCriticalSection lock(&g_csSnmp);
        // The addresses are copied under g_csSnmp and the lock is released before
        // BroadcastSysinfoRead takes it again.
        for (int i = 0; i < std::min<int>(g_nLocalAddressCount, kMaxLocalAddresses); ++i)
            localAddresses << g_strLocalAddresses[size_t(i)];
    }
    TftpBroadcastResult network = BroadcastSysinfoRead(localAddresses, ipv4Map, limits, progress);
    // Set before naming, which can take long because each unnamed candidate costs an SNMP request.
    if (progress)
        progress->networkDone = true;
    TftpDiscoveryResult result;
    result.fault = network.fault;
    if (!network.fault.isEmpty())
        return result;
    // Outside the SNMP request lock: the map's name takes the document lock,
    // which is always taken before the SNMP one.
    result.candidates = DiscoveryCandidates(
        network.texts, ipv4Map, known,
        [document](const QString &address, const QString &) {
            // Without a document every candidate falls through to the SNMP name.
            return document ? document->FindNameByAddress(address) : QString();
        },
        [](const QString &address, const QString &model) {
            return SnmpUniCmdGetName(address, QStringLiteral("public"), model, 1);
        });
    return result;
}

#pragma once
// The search behind the Add Device dialog's Discovery: one TFTP read request
// for "sysinfo" from each of this computer's addresses to 255.255.255.255
// (IPv4 map) or ff02::1 (IPv6 map), port 69; every answer is acknowledged
// and the answers of the supported models become candidates. Widget-free:
// the dialog runs it on a worker thread and shows its progress.
#include "engine/Node.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

struct TftpDiscoveryLimits
{
    // The search ends when no datagram came for this long...
    int quietMs = 2150;
    // ...and in any case after this long, so a peer that keeps sending
    // cannot hold it (and the SNMP request lock) for ever.
    int capMs = 10000;
};

// Shared with the thread that watches the search.
struct TftpDiscoveryProgress
{
    std::atomic<int> elapsedMs{0};
    std::atomic<bool> networkDone{false};
};

struct TftpBroadcastResult
{
    QList<QByteArray> texts; // in arrival order
    QString fault;           // the message to show; empty when none
};

// The network phase, from each of `localAddresses` (of the map's family; at
// most 30 are used). Holds the SNMP request lock for its whole run.
TftpBroadcastResult BroadcastSysinfoRead(const QStringList &localAddresses, bool ipv4Map,
                                         const TftpDiscoveryLimits &limits, TftpDiscoveryProgress *progress);

// The candidate phase: the candidates of `texts` that are not already in
// `known` (same address text), each named by `mapName` (the map's name of
// the address, else empty), else by `deviceName` (asked by SNMP), else by
// its address.
using DiscoveryNameLookup = std::function<QString(const QString &address, const QString &modelCode)>;
QList<Node> DiscoveryCandidates(const QList<QByteArray> &texts, bool ipv4Map, const QList<Node> &known,
                                const DiscoveryNameLookup &mapName, const DiscoveryNameLookup &deviceName);

struct TftpDiscoveryResult
{
    QList<Node> candidates;
    QString fault;
};

// Both phases as the console runs them: this computer's addresses as the
// last collection left them, names from `document` (may be null) and by an
// SNMPv1 GET with community "public".
class OrbaMap;
TftpDiscoveryResult RunTftpDiscovery(OrbaMap *document, const QList<Node> &known,
                                     const TftpDiscoveryLimits &limits, TftpDiscoveryProgress *progress);

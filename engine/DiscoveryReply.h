#pragma once
// What the discovery makes of the devices' answers to its broadcast read of
// "sysinfo": the status text of one datagram, and the candidate a text gives.
#include "engine/Node.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>

// The datagram's text: the bytes after its 4 header bytes up to the first
// zero byte. Nothing for a datagram of fewer than 30 bytes and for the
// devices' "Unexpected ACK packet received." (neither is acknowledged).
std::optional<QByteArray> DiscoveryReplyText(const uint8_t *data, size_t size);

// The candidate of one received text, or nothing when the text is shorter
// than 30 or at least 1,500 bytes long, is of a model other than "21010217"
// and "21080117", or claims an address that is no numeric address of the
// map's family (the candidate would be polled at whatever it claims). The
// candidate's name is left to the caller.
std::optional<Node> DiscoveryCandidate(const QByteArray &text, bool ipv4Map);

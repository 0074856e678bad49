#pragma once
// GetRequest and SetRequest messages of SNMPv1 and SNMPv2c as the device
// monitor sends them. Every length is one short-form byte, so a message
// whose content would pass 127 bytes is refused rather than written with a
// length the device would read as a long form.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

// One INTEGER varbind of a SET: the OID's BER body after its first byte 0x2B.
struct SnmpSetVarbind
{
    QByteArray oid;
    int value = 0;
};

// Mode 1 writes version 0 (SNMPv1), mode 2 version 1 (SNMPv2c); any other
// mode, an empty OID or a message too long for one-byte lengths gives none.
// `oid` is the BER body after 0x2B with any appended arcs; the request id is
// written as the two bytes 0x00 `requestId`.
std::optional<QByteArray> BuildSnmpGet(int mode, const QByteArray &community, const QByteArray &oid, uint8_t requestId);
std::optional<QByteArray> BuildSnmpSet(int mode, const QByteArray &community,
                                       const std::array<SnmpSetVarbind, 4> &varbinds, uint8_t requestId);

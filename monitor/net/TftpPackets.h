#pragma once
// The few TFTP packets (RFC 1350) of a state-file read: the read request,
// the first data block and its acknowledgement.
#include <QByteArray>
#include <optional>

// Opcode 1, "fennstate", 0, "octet", 0: 18 bytes.
QByteArray TftpReadRequest();
// Opcode 4 and the block number.
QByteArray TftpAck(quint16 block);

// The largest datagram TFTP sends: a 4-byte header and 512 bytes of data.
constexpr qsizetype kTftpLongestPacket = 516;

// The data of a DATA packet of block 1; none for anything else.
std::optional<QByteArray> TftpFirstBlockData(const QByteArray &packet);

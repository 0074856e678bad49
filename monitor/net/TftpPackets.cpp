/*
 * Builds the read request and the acknowledgement, and unpacks the first DATA block of a reply.
 */
#include "monitor/net/TftpPackets.h"

QByteArray TftpReadRequest()
{
    // The explicit length is needed because the text starts with a zero byte.
    return QByteArray("\x00\x01" "fennstate" "\x00" "octet" "\x00", 18);
}

QByteArray TftpAck(quint16 block)
{
    QByteArray ack("\x00\x04", 2);
    // Block number big-endian: block 1 gives 00 04 00 01.
    ack.append(char(block >> 8));
    ack.append(char(block & 0xFF));
    return ack;
}

std::optional<QByteArray> TftpFirstBlockData(const QByteArray &packet)
{
    if (packet.size() < 4 || packet.size() > kTftpLongestPacket || !packet.startsWith(QByteArray("\x00\x03\x00\x01", 4)))
        return std::nullopt;
    // A bare 4-byte header yields empty data.
    return packet.mid(4);
}

#pragma once
// One answer to a GET or SET of ours, as its owner reads it: the varbind of a
// GetResponse that came from the device's own address and port, matched to a
// request the socket sent.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// BER tags of values the devices answer with.
constexpr uint8_t SNMP_TAG_INTEGER = 0x02;
constexpr uint8_t SNMP_TAG_OCTET_STRING = 0x04;
constexpr uint8_t SNMP_TAG_NULL = 0x05;
constexpr uint8_t SNMP_TAG_COUNTER32 = 0x41;
constexpr uint8_t SNMP_TAG_GAUGE32 = 0x42;
constexpr uint8_t SNMP_TAG_TIMETICKS = 0x43;
// SNMPv2 exceptions: the agent has no value for the OID.
constexpr uint8_t SNMP_TAG_NO_SUCH_OBJECT = 0x80;
constexpr uint8_t SNMP_TAG_NO_SUCH_INSTANCE = 0x81;
constexpr uint8_t SNMP_TAG_END_OF_MIB_VIEW = 0x82;

struct CInfoSnmp
{
    QString address;    // the socket's device address text
    QByteArray oid;     // the OID's BER body after its first byte 0x2B
    uint8_t tag = 0;    // the value's BER tag
    QByteArray value;   // the value's content bytes
    uint8_t requestId = 0; // low byte of the request id (the last appended arc of an indexed GET)

    // The number the value holds: INTEGER as the signed value BER defines;
    // Counter32, Gauge32 and TimeTicks unsigned. NULL, noSuchObject,
    // noSuchInstance, endOfMibView, strings and integers longer than 8 bytes
    // hold none.
    std::optional<int64_t> Number() const;
    // An OCTET STRING's bytes, at most `limit` of them; empty for other tags.
    QByteArray Text(int limit) const;
};

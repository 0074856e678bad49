#pragma once
// Reads an SNMPv1/v2c message by walking its BER elements within the bytes
// received: the header, the PDU's request id and error fields, and the first
// varbind. Nothing is taken at a fixed offset.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>

struct SnmpResponse
{
    int64_t version = 0;
    QByteArray community;
    uint8_t pduTag = 0;
    int64_t requestId = 0;
    int64_t errorStatus = 0;
    QByteArray oid;     // the first varbind's OID body after its first byte 0x2B
    uint8_t tag = 0;    // the first varbind's value tag
    QByteArray value;   // and its content bytes
};

constexpr uint8_t SNMP_PDU_GET_RESPONSE = 0xA2;

// None unless the bytes are exactly one well-formed message with at least
// one varbind whose OID starts 1.3.
std::optional<SnmpResponse> ReadSnmpResponse(const uint8_t *data, size_t size);

// The two's-complement value of 1 to 8 content bytes.
std::optional<int64_t> ReadSnmpSigned(const QByteArray &content);

#pragma once
// The SNMPv1/v2c requests the console sends, built byte by byte: one GET and
// the SETs that write this computer into a device's trap receiver table.
//
// OIDs are given in table form: their BER content bytes without the leading
// 0x2B (1.3); the builders append the index byte as the last arc.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

// SNMP version kinds as the map stores them.
constexpr int SNMP_VERSION_KIND_V1 = 1;
constexpr int SNMP_VERSION_KIND_V2C = 2;

// One OID column in table form.
using OidTable = std::span<const uint8_t>;

// The table form of a dotted OID that begins with 1.3 (for the request
// tables); empty for any other text.
std::vector<uint8_t> OidTableFromText(const char *dotted);

// The builders write one message into `buffer` and return its length. They
// return 0, writing nothing usable, when the message would not fit the buffer,
// when an element would need a long-form length (content over 127 bytes), or
// when the version kind is not 1 or 2: such a message cannot be sent as a
// well-formed request. Communities are written in the ANSI code page; their
// length byte counts the bytes written.
int BuildSnmpGetPdu(std::span<uint8_t> buffer, const QString &community, OidTable oid, uint8_t index,
                    int versionKind);

// SET of the address, type (INTEGER 2) and severity (INTEGER 1) columns of
// trap receiver row `index`; without a severity column, of the first two
// only. The address is `localAddress` as text, except for model "21020001"
// without "v6." in its firmware, which takes an IpAddress.
int BuildTrapReceiverSetPdu(std::span<uint8_t> buffer, const QString &modelCode, const QString &firmware,
                            const QString &community, OidTable addressOid, OidTable typeOid,
                            OidTable severityOid, uint8_t index, int versionKind,
                            const QString &localAddress);

// One-varbind SETs. The model code and firmware are accepted for symmetry with
// the three-varbind SET and do not change the bytes; the address is always text.
int BuildReceiverAddressSetPdu(std::span<uint8_t> buffer, const QString &modelCode, const QString &firmware,
                               const QString &community, OidTable addressOid, uint8_t index,
                               int versionKind, const QString &localAddress);
int BuildReceiverTypeSetPdu(std::span<uint8_t> buffer, const QString &modelCode, const QString &firmware,
                            const QString &community, OidTable typeOid, uint8_t index, int versionKind);
int BuildReceiverSeveritySetPdu(std::span<uint8_t> buffer, const QString &modelCode,
                                const QString &firmware, const QString &community, OidTable severityOid,
                                uint8_t index, int versionKind);

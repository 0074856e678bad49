#pragma once
// The console's own SNMPv1/v2c wire format: the request builders, the reader
// of agents' replies and the IPv6 trap decoder. Every SNMP byte the console
// writes or reads passes through here; nothing here locks or keeps state.
//
// OIDs are given in table form: their BER content bytes without the leading
// 0x2B (1.3); the builders append the index byte as the last arc.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// SNMP version kinds as the map stores them.
constexpr int SNMP_VERSION_KIND_V1 = 1;
constexpr int SNMP_VERSION_KIND_V2C = 2;

// BER tags the console meets.
constexpr uint8_t BER_INTEGER = 0x02;
constexpr uint8_t BER_OCTET_STRING = 0x04;
constexpr uint8_t BER_NULL = 0x05;
constexpr uint8_t BER_OID = 0x06;
constexpr uint8_t BER_SEQUENCE = 0x30;
constexpr uint8_t BER_IPADDRESS = 0x40;
constexpr uint8_t BER_TIMETICKS = 0x43;
constexpr uint8_t SNMP_NO_SUCH_OBJECT = 0x80;
constexpr uint8_t SNMP_NO_SUCH_INSTANCE = 0x81;
constexpr uint8_t SNMP_END_OF_MIB_VIEW = 0x82;
constexpr uint8_t SNMP_PDU_GET = 0xA0;
constexpr uint8_t SNMP_PDU_RESPONSE = 0xA2;
constexpr uint8_t SNMP_PDU_SET = 0xA3;
constexpr uint8_t SNMP_PDU_TRAP_V1 = 0xA4;
constexpr uint8_t SNMP_PDU_INFORM = 0xA6;
constexpr uint8_t SNMP_PDU_TRAP_V2 = 0xA7;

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
// trap receiver row `index`; without a severity column, of the first two only. The address is `localAddress` as text, except for
// model "21020001" without "v6." in its firmware, which takes an IpAddress.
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

// One decoded varbind: the name's OID content bytes (0x2B first), the value's
// tag and its content bytes.
struct SnmpVarbind
{
    QByteArray name;
    uint8_t valueTag = 0;
    QByteArray value;
};

// One decoded SNMP message. For a v1 trap the enterprise, agent address,
// generic and specific numbers and time stamp are filled instead of the
// request id and the two error fields.
struct SnmpMessage
{
    int64_t version = -1;
    QByteArray community;
    uint8_t pduTag = 0;
    int64_t requestId = 0;
    int64_t errorStatus = 0;
    int64_t errorIndex = 0;
    QByteArray enterprise;
    QByteArray agentAddress;
    int64_t genericTrap = 0;
    int64_t specificTrap = 0;
    std::vector<SnmpVarbind> varbinds;
};

// Walks one datagram element by element (short and long BER lengths). Empty
// when anything is malformed or runs past `size`; bytes after the message are
// not looked at.
std::optional<SnmpMessage> ParseSnmpMessage(const uint8_t *data, size_t size);

// True for the values that stand for "no value": NULL and the SNMPv2
// exceptions noSuchObject, noSuchInstance and endOfMibView.
bool IsSnmpNoValue(uint8_t tag);

// A varbind's value as text: its content up to its first NUL, from the ANSI
// code page; empty for a value that stands for none.
QString SnmpValueText(const SnmpVarbind &value);

// The value of a GET reply as text: the first varbind's content up to its
// first NUL, from the ANSI code page. Empty for an error reply (error status
// not 0), a value that stands for none, or a reply without varbinds.
QString SnmpReplyText(const SnmpMessage &reply);

// A reply that reports success: a GetResponse with error status 0 whose
// varbinds all carry a value.
bool IsSnmpSuccessReply(const SnmpMessage &reply);

// The trap text of one trap datagram (the whole datagram, from its first
// byte): OID first, fields joined by "^". Empty when the trap is not one of
// the device families the console knows, or is malformed.
QString DecodeTrapPdu(const uint8_t *data, size_t size);

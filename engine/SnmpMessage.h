#pragma once
// The reader of SNMPv1/v2c messages that reach the console: agents' replies
// and IPv6 traps. Nothing here locks or keeps state.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <array>
#include <optional>
#include <span>
#include <vector>

// SNMP tags beside the BER ones (engine/Ber.h).
constexpr uint8_t SNMP_NO_SUCH_OBJECT = 0x80;
constexpr uint8_t SNMP_NO_SUCH_INSTANCE = 0x81;
constexpr uint8_t SNMP_END_OF_MIB_VIEW = 0x82;
constexpr uint8_t SNMP_PDU_GET = 0xA0;
constexpr uint8_t SNMP_PDU_RESPONSE = 0xA2;
constexpr uint8_t SNMP_PDU_SET = 0xA3;
constexpr uint8_t SNMP_PDU_TRAP_V1 = 0xA4;
constexpr uint8_t SNMP_PDU_INFORM = 0xA6;
constexpr uint8_t SNMP_PDU_TRAP_V2 = 0xA7;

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
    // Content bytes of the varbind list; some trap layouts are told apart by it.
    size_t varbindListLength = 0;
};

// Walks one datagram element by element (short and long BER lengths). Empty
// when anything is malformed or runs past `size`; bytes after the message are
// not looked at.
std::optional<SnmpMessage> ParseSnmpMessage(const uint8_t *data, size_t size);

// The same message read in place, for the paths that read every trap or
// reply: its parts point into the datagram, which must outlive the view, and
// nothing is allocated. The whole varbind list is checked as
// ParseSnmpMessage checks it; the first kLeadingVarbinds are kept at hand,
// which is all any trap family or reply looks at.
using SnmpBytes = std::span<const uint8_t>;

struct SnmpVarbindView
{
    SnmpBytes name;
    uint8_t valueTag = 0;
    SnmpBytes value;
};

struct SnmpMessageView
{
    static constexpr size_t kLeadingVarbinds = 6;

    int64_t version = -1;
    SnmpBytes community;
    uint8_t pduTag = 0;
    int64_t requestId = 0;
    int64_t errorStatus = 0;
    int64_t errorIndex = 0;
    SnmpBytes enterprise;
    SnmpBytes agentAddress;
    int64_t genericTrap = 0;
    int64_t specificTrap = 0;
    SnmpBytes varbindList; // content bytes of the whole list
    size_t varbindCount = 0;
    std::array<SnmpVarbindView, kLeadingVarbinds> leading;
};

// False, with `out` unspecified, where ParseSnmpMessage gives nothing.
bool ReadSnmpMessage(const uint8_t *data, size_t size, SnmpMessageView &out);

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
QString SnmpReplyText(const SnmpMessageView &reply);

// A reply that reports success: a Response with error status 0 none of whose
// varbinds is an SNMPv2 exception (noSuchObject, noSuchInstance,
// endOfMibView). An exception names an object the agent does not have, so a
// SET answered with one wrote nothing, whatever its error status says.
bool IsSnmpSuccessReply(const SnmpMessage &reply);

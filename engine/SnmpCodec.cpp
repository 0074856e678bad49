/*
 * Builds SNMPv1 and v2c get and set requests into a caller's buffer, reads SNMP datagrams into
 * SnmpMessage records, and turns the traps of two device families into caret-separated texts.
 * Encoding assembles each element from the inside out as QByteArrays through appendTlv, so every
 * length is known before it is written. Any element that would need a long-form length makes the
 * builder return 0. Decoding walks the datagram with BerReader, which checks each length against
 * the bytes left. parseMessage serves both the reply readers and DecodeTrapPdu, which also takes
 * the varbind list's length from it to tell one trap layout apart.
 */
#include "engine/SnmpCodec.h"

#include "platform/core/AnsiCodePage.h"

#include <QStringList>

#include <arpa/inet.h>
#include <cstring>

namespace {

// This is the largest content a one-byte length can state. It bounds every element this file
// writes, and a v1 trap whose varbind list is longer is read as the four-field layout.
constexpr int kShortFormLimit = 127;

// ---------------------------------------------------------------- encoding

// Appends tag, short-form length and content; false when the content needs a
// long-form length, which the console never sends.
bool appendTlv(QByteArray &out, uint8_t tag, const QByteArray &content)
{
    if (content.size() > kShortFormLimit)
        return false;
    out.append(char(tag));
    // The size fits in one byte here, so that byte is the whole length field.
    out.append(char(content.size()));
    out.append(content);
    return true;
}

QByteArray oidWithIndex(OidTable table, uint8_t index)
{
    QByteArray name;
    name.append(char(0x2B));
    name.append(reinterpret_cast<const char *>(table.data()), qsizetype(table.size()));
    // The index goes in as one last byte of the name, after the table's bytes.
    name.append(char(index));
    return name;
}

QByteArray integerValue(uint8_t value)
{
    return QByteArray("\x02\x01", 2) + char(value);
}

// One varbind, or empty when it does not fit a short-form length.
QByteArray varbind(OidTable table, uint8_t index, const QByteArray &value)
{
    QByteArray body;
    // An OID over the short-form limit empties the varbind, and writeMessage then writes nothing.
    if (!appendTlv(body, BER_OID, oidWithIndex(table, index)))
        return {};
    body.append(value);
    QByteArray out;
    if (!appendTlv(out, BER_SEQUENCE, body))
        return {};
    return out;
}

int writeMessage(std::span<uint8_t> buffer, int versionKind, const QString &community, uint8_t pduTag,
                 uint8_t index, const std::vector<QByteArray> &varbinds)
{
    // Only the two community versions are built; any other kind gives 0 and leaves `buffer`
    // untouched.
    if (versionKind != SNMP_VERSION_KIND_V1 && versionKind != SNMP_VERSION_KIND_V2C)
        return 0;
    QByteArray list;
    // A single empty varbind, meaning one that did not fit, makes the whole message fail with 0
    // rather than go out without it.
    for (const QByteArray &one : varbinds) {
        if (one.isEmpty())
            return 0;
        list.append(one);
    }
    QByteArray pdu;
    pdu.append(QByteArray("\x02\x02\x00", 3) + char(index));
    pdu.append(QByteArray("\x02\x01\x00\x02\x01\x00", 6));
    if (!appendTlv(pdu, BER_SEQUENCE, list))
        return 0;
    QByteArray message;
    // The version field is the kind minus one.
    message.append(integerValue(uint8_t(versionKind - 1)));
    if (!appendTlv(message, BER_OCTET_STRING, platform::toAnsi(community)) || !appendTlv(message, pduTag, pdu))
        return 0;
    QByteArray whole;
    // The outer sequence must also fit one length byte and the caller's buffer; otherwise the
    // result is 0 and nothing is copied.
    if (!appendTlv(whole, BER_SEQUENCE, message) || size_t(whole.size()) > buffer.size())
        return 0;
    std::memcpy(buffer.data(), whole.constData(), size_t(whole.size()));
    // The result is the number of bytes written, at most 129: one tag byte, one length byte and
    // 127 bytes of content.
    return int(whole.size());
}

QByteArray addressTextValue(const QString &localAddress)
{
    QByteArray value;
    // The address goes out as ANSI text. The result is empty when that text passes the short-form
    // limit.
    if (!appendTlv(value, BER_OCTET_STRING, platform::toAnsi(localAddress)))
        return {};
    return value;
}

// ---------------------------------------------------------------- decoding

struct Tlv
{
    uint8_t tag = 0;
    // `content` points into the bytes being read, so a Tlv is only good while those bytes live.
    const uint8_t *content = nullptr;
    size_t length = 0;

    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char *>(content), qsizetype(length)); }
};

// Reads consecutive elements of one range; never looks past its end.
class BerReader
{
public:
    BerReader(const uint8_t *data, size_t size) : m_p(data), m_end(data + size) {}
    explicit BerReader(const Tlv &outer) : BerReader(outer.content, outer.length) {}

    bool atEnd() const { return m_p == m_end; }

    // Reads one element and moves past it. When it returns false the position is unchanged, so
    // nothing is half consumed.
    bool next(Tlv &out)
    {
        // A tag byte and a length byte must both remain, and tags in the multi-byte tag-number
        // form are refused.
        if (m_end - m_p < 2 || (m_p[0] & 0x1F) == 0x1F)
            return false;
        out.tag = m_p[0];
        size_t length = m_p[1];
        const uint8_t *content = m_p + 2;
        // Long form: the low seven bits count the length bytes that follow, from 1 to 4. For
        // example, 0x82 0x01 0x00 gives a length of 256.
        if (length & 0x80) {
            const size_t count = length & 0x7F;
            if (count == 0 || count > 4 || size_t(m_end - content) < count)
                return false;
            length = 0;
            for (size_t k = 0; k < count; ++k)
                length = (length << 8) | content[k];
            content += count;
        }
        // The content must end within the range, so a claimed length that runs past the datagram
        // fails here.
        if (size_t(m_end - content) < length)
            return false;
        out.content = content;
        out.length = length;
        m_p = content + length;
        return true;
    }

    // This is also false when an element was read but has another tag, and the reader has then
    // already moved past that element.
    bool next(uint8_t tag, Tlv &out) { return next(out) && out.tag == tag; }

private:
    const uint8_t *m_p;
    const uint8_t *m_end;
};

bool readSigned(const Tlv &tlv, int64_t &value)
{
    if (tlv.length == 0 || tlv.length > 8)
        return false;
    // Reads big-endian two's complement of up to eight bytes. A set top bit first fills the value
    // with ones, so FF gives -1 and 00 80 gives 128.
    uint64_t bits = (tlv.content[0] & 0x80) ? ~uint64_t(0) : 0;
    for (size_t k = 0; k < tlv.length; ++k)
        bits = (bits << 8) | tlv.content[k];
    value = int64_t(bits);
    return true;
}

bool readInteger(BerReader &reader, int64_t &value)
{
    Tlv tlv;
    return reader.next(BER_INTEGER, tlv) && readSigned(tlv, value);
}

bool readVarbinds(BerReader &pdu, std::vector<SnmpVarbind> &out)
{
    Tlv list;
    if (!pdu.next(BER_SEQUENCE, list))
        return false;
    BerReader items(list);
    while (!items.atEnd()) {
        Tlv item, name, value;
        if (!items.next(BER_SEQUENCE, item))
            return false;
        BerReader fields(item);
        // Each varbind must hold exactly one OID name and one value of any tag; anything more
        // fails the whole list.
        if (!fields.next(BER_OID, name) || !fields.next(value) || !fields.atEnd())
            return false;
        // The name and value bytes are copied out, so the records outlive the datagram.
        out.push_back({name.bytes(), value.tag, value.bytes()});
    }
    return true;
}

QString textUpToNul(const QByteArray &bytes)
{
    // The text stops at the first NUL, or runs to the end when there is none.
    const QByteArray text = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    // Every ANSI code page is ASCII below 0x80: plain text skips the converter.
    for (const char c : text)
        if (uint8_t(c) >= 0x80)
            return platform::fromAnsi(text);
    return QString::fromLatin1(text);
}

// ---------------------------------------------------------------- traps

const QByteArray kAtsObject("\x2B\x06\x01\x04\x01\x82\xA6\x1E\x01\x02\x02\x01\x02", 13);
const QByteArray kUpsPrefix("\x2B\x06\x01\x02\x01\x21", 6);
// Every ATS text starts with this, followed by its caret-separated fields.
const QString kAtsTrapText = QStringLiteral("1.3.6.1.4.1.37662.1.2.2.1.2.0.");
const QString kUpsText = QStringLiteral("1.3.6.1.2.1.33.");

// The arcs of an OID's content; empty when the encoding is broken.
std::optional<std::vector<uint64_t>> oidArcs(const QByteArray &content)
{
    std::vector<uint64_t> arcs;
    uint64_t arc = 0;
    int septets = 0;
    for (const char c : content) {
        const uint8_t byte = uint8_t(c);
        // An arc of more than nine septets would overflow 64 bits, so such an OID is refused.
        if (++septets > 9)
            return std::nullopt;
        arc = (arc << 7) | (byte & 0x7F);
        // A set top bit means the arc goes on in the next byte.
        if (byte & 0x80)
            continue;
        if (arcs.empty()) {
            // The first encoded value holds two arcs. Below 80 it splits by 40, so 41 gives 1 and
            // 1. From 80 on, the first arc is 2 and the rest goes to the second arc, so 85 gives 2
            // and 5.
            const uint64_t first = arc < 80 ? arc / 40 : 2;
            arcs.push_back(first);
            arcs.push_back(arc - first * 40);
        } else {
            arcs.push_back(arc);
        }
        arc = 0;
        septets = 0;
    }
    // Ending inside an arc, with the last byte's top bit set, is a broken encoding.
    if (septets != 0)
        return std::nullopt;
    return arcs;
}

// The arcs after 1.3.6.1.2.1.33, dotted; the UPS family's texts end so.
std::optional<QString> upsTail(const QByteArray &oid)
{
    const auto arcs = oidArcs(oid);
    if (!arcs)
        return std::nullopt;
    QStringList parts;
    // The first seven arcs are skipped without being compared; the callers choose the family by
    // its leading bytes.
    for (size_t k = 7; k < arcs->size(); ++k)
        parts << QString::number((*arcs)[k]);
    return kUpsText + parts.join(QLatin1Char('.'));
}

// Texts of a trap: cut at the first NUL; a value over its limit stays empty.
QString trapText(const SnmpVarbind &value, qsizetype limit)
{
    // Only this field goes empty when its value is too long; the rest of the trap text is still
    // written.
    return value.value.size() > limit ? QString() : textUpToNul(value.value);
}
QString firstText(const SnmpVarbind &v) { return trapText(v, 100); }
QString secondText(const SnmpVarbind &v) { return trapText(v, 200); }

// The devices put a 16-bit count in the first two bytes of an INTEGER.
int shortNumber(const SnmpVarbind &v)
{
    // One byte is taken as it is. Otherwise the first two bytes are read big-endian, so 01 02 03
    // gives 258 and any further bytes are ignored.
    if (v.value.size() == 1)
        return uint8_t(v.value[0]);
    return (uint8_t(v.value[0]) << 8) | uint8_t(v.value[1]);
}

// The devices send this INTEGER least significant byte first.
std::optional<int> rawNumber(const SnmpVarbind &v)
{
    if (v.value.size() > 4)
        return std::nullopt;
    uint32_t value = 0;
    // For example, the bytes 01 02 give 0x0201, which is 513. Four bytes whose last is 80 or more
    // come out negative through the int cast.
    for (qsizetype k = 0; k < v.value.size(); ++k)
        value |= uint32_t(uint8_t(v.value[k])) << (8 * k);
    return int(value);
}

std::optional<int64_t> number(const SnmpVarbind &v)
{
    if (v.value.isEmpty() || v.value.size() > 4)
        return std::nullopt;
    // INTEGER is read signed, so FF gives -1. Other tags are read unsigned, so FF FF FF FF gives
    // 4294967295.
    if (v.valueTag == BER_INTEGER) {
        int64_t value = 0;
        readSigned(Tlv{v.valueTag, reinterpret_cast<const uint8_t *>(v.value.constData()), size_t(v.value.size())},
                   value);
        return value;
    }
    uint64_t value = 0;
    for (const char c : v.value)
        value = (value << 8) | uint8_t(c);
    return int64_t(value);
}

// Whether varbinds from `first` on carry the value tags `tags`, in order.
bool hasTags(const std::vector<SnmpVarbind> &varbinds, size_t first, std::initializer_list<uint8_t> tags)
{
    if (varbinds.size() < first + tags.size())
        return false;
    size_t k = first;
    for (const uint8_t tag : tags)
        if (varbinds[k++].valueTag != tag)
            return false;
    // An INTEGER with no bytes would leave the number readers nothing to read, so it fails the
    // match too.
    for (size_t j = first; j < k; ++j)
        if (varbinds[j].valueTag == BER_INTEGER && varbinds[j].value.isEmpty())
            return false;
    return true;
}

// ATS text with the short number, the raw number and two texts, from
// varbinds[first] on (tags 02 02 04 04).
QString atsFourFields(int64_t s, const std::vector<SnmpVarbind> &vb, size_t first)
{
    if (!hasTags(vb, first, {BER_INTEGER, BER_INTEGER, BER_OCTET_STRING, BER_OCTET_STRING}))
        return {};
    const auto raw = rawNumber(vb[first + 1]);
    if (!raw)
        return {};
    // The fields are s, the short number, the raw number, the first text (up to 100 bytes) and the
    // second (up to 200 bytes). For example, s 40, short 3 and raw 513 give the prefix, then
    // 40^3^513^, then the two texts joined by a caret.
    return kAtsTrapText + QStringLiteral("%1^%2^%3^").arg(s).arg(shortNumber(vb[first])).arg(*raw)
           + firstText(vb[first + 2]) + QLatin1Char('^') + secondText(vb[first + 3]);
}

// ATS text with the raw number and two texts (tags 02 04 04).
QString atsThreeFields(int64_t s, const std::vector<SnmpVarbind> &vb, size_t first)
{
    if (!hasTags(vb, first, {BER_INTEGER, BER_OCTET_STRING, BER_OCTET_STRING}))
        return {};
    const auto raw = rawNumber(vb[first]);
    if (!raw)
        return {};
    // Like the four-field form without the short number: s^raw^first^second.
    return kAtsTrapText + QStringLiteral("%1^%2^").arg(s).arg(*raw) + firstText(vb[first + 1])
           + QLatin1Char('^') + secondText(vb[first + 2]);
}

QString atsTextOnly(int64_t s, const SnmpVarbind &value)
{
    // Only s and one text, capped at 200 bytes.
    return kAtsTrapText + QStringLiteral("%1^").arg(s) + secondText(value);
}

QString decodeTrapV1(const SnmpMessage &trap, size_t listLength)
{
    const int64_t s = trap.specificTrap;
    const auto &vb = trap.varbinds;
    // A varbind list of more than 127 bytes, which had a long-form length, is taken as the
    // four-field layout whatever s is.
    if (listLength > kShortFormLimit)
        return atsFourFields(s, vb, 0);
    // Specific traps 35 to 38 carry the three-field layout from the first varbind on.
    if (s >= 35 && s <= 38)
        return atsThreeFields(s, vb, 0);
    if (vb.empty())
        return {};
    const QByteArray &name = vb[0].name;
    // A first name that equals the ATS object, or a leading part of it, marks the text-only
    // layout, and its value must be a string.
    if (name.size() <= kAtsObject.size() && kAtsObject.startsWith(name)) {
        if (vb[0].valueTag != BER_OCTET_STRING)
            return {};
        return atsTextOnly(s, vb[0]);
    }
    // Only the UPS layout is left. It needs an INTEGER value named under the UPS prefix, followed
    // by an OID of at most 200 bytes; otherwise the result is empty.
    if (!name.startsWith(kUpsPrefix) || vb[0].valueTag != BER_INTEGER || vb.size() < 2
        || vb[1].valueTag != BER_OID || vb[1].value.size() > 200)
        return {};
    const auto v = number(vb[0]);
    const auto alarm = upsTail(vb[1].value);
    if (!v || !alarm)
        return {};
    // For example, s 5, value 1 and an alarm OID ending 1.6.3 after the prefix give
    // 1.3.6.1.2.1.33.2.0.5^1^1.3.6.1.2.1.33.1.6.3.
    return QStringLiteral("1.3.6.1.2.1.33.2.0.%1^%2^").arg(s).arg(*v) + *alarm;
}

QString decodeTrapV2(const SnmpMessage &trap)
{
    const auto &vb = trap.varbinds;
    // An SNMPv2 trap opens with sysUpTime and snmpTrapOID. Only their tags are checked here, and
    // the trap OID may be at most 100 bytes.
    if (vb.size() < 2 || vb[0].valueTag != BER_TIMETICKS || vb[1].valueTag != BER_OID
        || vb[1].value.size() > 100)
        return {};
    const QByteArray &trapOid = vb[1].value;
    const auto arcs = oidArcs(trapOid);
    if (!arcs || arcs->empty())
        return {};
    // The trap OID's last arc takes the place of the v1 specific trap number.
    const int64_t s = int64_t(arcs->back());
    // The ATS fields start at the third varbind. A string there gives the text-only form, and an
    // INTEGER gives the three- or four-field form, chosen by s.
    if (trapOid.startsWith(kAtsObject)) {
        if (vb.size() < 3)
            return {};
        if (vb[2].valueTag == BER_OCTET_STRING)
            return atsTextOnly(s, vb[2]);
        if (vb[2].valueTag != BER_INTEGER)
            return {};
        if (s >= 35 && s <= 38)
            return atsThreeFields(s, vb, 2);
        return atsFourFields(s, vb, 2);
    }
    // A UPS trap needs its value in the third varbind and the alarm OID in the fourth.
    if (!trapOid.startsWith(kUpsPrefix) || vb.size() < 4 || vb[3].valueTag != BER_OID
        || vb[3].value.size() > 200)
        return {};
    const auto v = number(vb[2]);
    const auto trapTail = upsTail(trapOid);
    const auto alarm = upsTail(vb[3].value);
    if (!v || !trapTail || !alarm)
        return {};
    // Unlike v1, the text opens with the trap OID itself, dotted, rather than a fixed text.
    return *trapTail + QStringLiteral("^%1^").arg(*v) + *alarm;
}

} // namespace

// ---------------------------------------------------------------- builders

std::vector<uint8_t> OidTableFromText(const char *dotted)
{
    const QList<QByteArray> arcs = QByteArray(dotted).split('.');
    // Only names that start 1.3 are taken, and the table holds the arcs from the third on.
    if (arcs.size() < 3 || arcs[0] != "1" || arcs[1] != "3")
        return {};
    std::vector<uint8_t> table;
    for (qsizetype k = 2; k < arcs.size(); ++k) {
        // An arc that is not a number reads as 0.
        uint32_t arc = arcs[k].toUInt();
        uint8_t septets[5];
        int count = 0;
        // Septets are gathered low first and written high first, with the top bit set on all but
        // the last, so 300 gives 0x82 0x2C.
        do {
            septets[count++] = arc & 0x7F;
            arc >>= 7;
        } while (arc);
        while (count > 1)
            table.push_back(septets[--count] | 0x80);
        table.push_back(septets[0]);
    }
    return table;
}

// A result of 0 means the name or community did not fit a short-form length, the version kind was
// not v1 or v2c, or the buffer was too small.
int BuildSnmpGetPdu(std::span<uint8_t> buffer, const QString &community, OidTable oid, uint8_t index,
                    int versionKind)
{
    return writeMessage(buffer, versionKind, community, SNMP_PDU_GET, index,
                        {varbind(oid, index, QByteArray("\x05\x00", 2))});
}

int BuildTrapReceiverSetPdu(std::span<uint8_t> buffer, const QString &modelCode, const QString &firmware,
                            const QString &community, OidTable addressOid, OidTable typeOid,
                            OidTable severityOid, uint8_t index, int versionKind,
                            const QString &localAddress)
{
    QByteArray address;
    // This model code, with firmware text that lacks "v6.", takes the address as four binary
    // bytes. `localAddress` must then be a dotted IPv4 address, or nothing is built.
    if (modelCode == QLatin1String("21020001") && !firmware.contains(QLatin1String("v6."))) {
        in_addr parsed{};
        if (inet_pton(AF_INET, localAddress.toLatin1().constData(), &parsed) != 1)
            return 0;
        address = QByteArray("\x40\x04", 2) + QByteArray(reinterpret_cast<const char *>(&parsed), 4);
    } else {
        address = addressTextValue(localAddress);
    }
    if (address.isEmpty())
        return 0;
    // The address and type go in one request, and the severity only when a severity OID is given.
    std::vector<QByteArray> varbinds{varbind(addressOid, index, address), varbind(typeOid, index, integerValue(2))};
    if (!severityOid.empty())
        varbinds.push_back(varbind(severityOid, index, integerValue(1)));
    return writeMessage(buffer, versionKind, community, SNMP_PDU_SET, index, varbinds);
}

// The two unnamed texts are accepted and ignored.
int BuildReceiverAddressSetPdu(std::span<uint8_t> buffer, const QString &, const QString &,
                               const QString &community, OidTable addressOid, uint8_t index,
                               int versionKind, const QString &localAddress)
{
    const QByteArray address = addressTextValue(localAddress);
    if (address.isEmpty())
        return 0;
    return writeMessage(buffer, versionKind, community, SNMP_PDU_SET, index,
                        {varbind(addressOid, index, address)});
}

int BuildReceiverTypeSetPdu(std::span<uint8_t> buffer, const QString &, const QString &,
                            const QString &community, OidTable typeOid, uint8_t index, int versionKind)
{
    return writeMessage(buffer, versionKind, community, SNMP_PDU_SET, index,
                        {varbind(typeOid, index, integerValue(2))});
}

int BuildReceiverSeveritySetPdu(std::span<uint8_t> buffer, const QString &, const QString &,
                                const QString &community, OidTable severityOid, uint8_t index,
                                int versionKind)
{
    return writeMessage(buffer, versionKind, community, SNMP_PDU_SET, index,
                        {varbind(severityOid, index, integerValue(1))});
}

// ---------------------------------------------------------------- readers

namespace {

std::optional<SnmpMessage> parseMessage(const uint8_t *data, size_t size, size_t *listLength)
{
    BerReader datagram(data, size);
    Tlv whole, community, pdu;
    if (!datagram.next(BER_SEQUENCE, whole))
        return std::nullopt;
    SnmpMessage message;
    BerReader top(whole);
    // Version, community and one PDU must be all the message holds, and the PDU tag must be
    // context-specific and constructed.
    if (!readInteger(top, message.version) || !top.next(BER_OCTET_STRING, community) || !top.next(pdu)
        || !top.atEnd() || (pdu.tag & 0xE0) != 0xA0)
        return std::nullopt;
    message.community = community.bytes();
    message.pduTag = pdu.tag;
    BerReader fields(pdu);
    if (pdu.tag == SNMP_PDU_TRAP_V1) {
        Tlv enterprise, agent, stamp;
        // A v1 trap has its own header: enterprise, a four-byte agent address, the generic and
        // specific numbers, and a timestamp. Other PDUs have a request id, error status and error
        // index.
        if (!fields.next(BER_OID, enterprise) || !fields.next(BER_IPADDRESS, agent) || agent.length != 4
            || !readInteger(fields, message.genericTrap) || !readInteger(fields, message.specificTrap)
            || !fields.next(BER_TIMETICKS, stamp))
            return std::nullopt;
        message.enterprise = enterprise.bytes();
        message.agentAddress = agent.bytes();
    } else if (!readInteger(fields, message.requestId) || !readInteger(fields, message.errorStatus)
               || !readInteger(fields, message.errorIndex)) {
        return std::nullopt;
    }
    // A copy of the reader looks at the varbind list only for its length, while readVarbinds moves
    // the real reader on.
    BerReader listPeek = fields;
    Tlv list;
    // Nothing may follow the varbind list inside the PDU.
    if (!listPeek.next(BER_SEQUENCE, list) || !readVarbinds(fields, message.varbinds) || !fields.atEnd())
        return std::nullopt;
    if (listLength)
        *listLength = list.length;
    return message;
}

} // namespace

std::optional<SnmpMessage> ParseSnmpMessage(const uint8_t *data, size_t size)
{
    return parseMessage(data, size, nullptr);
}

bool IsSnmpNoValue(uint8_t tag)
{
    // Any of these tags means the agent gave no value for the name.
    return tag == BER_NULL || tag == SNMP_NO_SUCH_OBJECT || tag == SNMP_NO_SUCH_INSTANCE
           || tag == SNMP_END_OF_MIB_VIEW;
}

QString SnmpValueText(const SnmpVarbind &value)
{
    return IsSnmpNoValue(value.valueTag) ? QString() : textUpToNul(value.value);
}

QString SnmpReplyText(const SnmpMessage &reply)
{
    // Only the first varbind is read. An error status or an empty list gives empty text, and so
    // does a no-value tag.
    if (reply.errorStatus != 0 || reply.varbinds.empty())
        return {};
    return SnmpValueText(reply.varbinds[0]);
}

bool IsSnmpSuccessReply(const SnmpMessage &reply)
{
    // Any other PDU, or a response that carries an error status, is not a success.
    return reply.pduTag == SNMP_PDU_RESPONSE && reply.errorStatus == 0;
}

QString DecodeTrapPdu(const uint8_t *data, size_t size)
{
    size_t listLength = 0;
    const auto trap = parseMessage(data, size, &listLength);
    if (!trap)
        return {};
    // Version 0 is SNMPv1 and 1 is SNMPv2c, so each trap form is decoded only under its own
    // version; anything else gives empty text.
    if (trap->pduTag == SNMP_PDU_TRAP_V1 && trap->version == 0)
        return decodeTrapV1(*trap, listLength);
    if ((trap->pduTag == SNMP_PDU_TRAP_V2 || trap->pduTag == SNMP_PDU_INFORM) && trap->version == 1)
        return decodeTrapV2(*trap);
    return {};
}

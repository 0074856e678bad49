#include "engine/FamilyTrapText.h"

#include "engine/Ber.h"
#include "engine/SnmpMessage.h"

#include <QStringList>

#include <optional>

namespace {

const QByteArray kAtsObject("\x2B\x06\x01\x04\x01\x82\xA6\x1E\x01\x02\x02\x01\x02", 13);
const QByteArray kUpsPrefix("\x2B\x06\x01\x02\x01\x21", 6);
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
        if (++septets > 9)
            return std::nullopt;
        arc = (arc << 7) | (byte & 0x7F);
        if (byte & 0x80)
            continue;
        if (arcs.empty()) {
            const uint64_t first = arc < 80 ? arc / 40 : 2;
            arcs.push_back(first);
            arcs.push_back(arc - first * 40);
        } else {
            arcs.push_back(arc);
        }
        arc = 0;
        septets = 0;
    }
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
    for (size_t k = 7; k < arcs->size(); ++k)
        parts << QString::number((*arcs)[k]);
    return kUpsText + parts.join(QLatin1Char('.'));
}

// Texts of a trap: cut at the first NUL; a value over its limit stays empty.
// Only OCTET STRINGs reach here.
QString trapText(const SnmpVarbind &value, qsizetype limit)
{
    return value.value.size() > limit ? QString() : SnmpValueText(value);
}
QString firstText(const SnmpVarbind &v) { return trapText(v, 100); }
QString secondText(const SnmpVarbind &v) { return trapText(v, 200); }

// The devices put a 16-bit count in the first two bytes of an INTEGER.
int shortNumber(const SnmpVarbind &v)
{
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
    for (qsizetype k = 0; k < v.value.size(); ++k)
        value |= uint32_t(uint8_t(v.value[k])) << (8 * k);
    return int(value);
}

std::optional<int64_t> number(const SnmpVarbind &v)
{
    if (v.value.isEmpty() || v.value.size() > 4)
        return std::nullopt;
    if (v.valueTag == BER_INTEGER) {
        int64_t value = 0;
        ReadBerSigned(BerElement{v.valueTag, reinterpret_cast<const uint8_t *>(v.value.constData()),
                                 size_t(v.value.size())},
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
    return kAtsTrapText + QStringLiteral("%1^%2^").arg(s).arg(*raw) + firstText(vb[first + 1])
           + QLatin1Char('^') + secondText(vb[first + 2]);
}

QString atsTextOnly(int64_t s, const SnmpVarbind &value)
{
    return kAtsTrapText + QStringLiteral("%1^").arg(s) + secondText(value);
}

QString decodeTrapV1(const SnmpMessage &trap)
{
    const int64_t s = trap.specificTrap;
    const auto &vb = trap.varbinds;
    if (trap.varbindListLength > BER_SHORT_FORM_LIMIT)
        return atsFourFields(s, vb, 0);
    if (s >= 35 && s <= 38)
        return atsThreeFields(s, vb, 0);
    if (vb.empty())
        return {};
    const QByteArray &name = vb[0].name;
    if (name.size() <= kAtsObject.size() && kAtsObject.startsWith(name)) {
        if (vb[0].valueTag != BER_OCTET_STRING)
            return {};
        return atsTextOnly(s, vb[0]);
    }
    if (!name.startsWith(kUpsPrefix) || vb[0].valueTag != BER_INTEGER || vb.size() < 2
        || vb[1].valueTag != BER_OID || vb[1].value.size() > 200)
        return {};
    const auto v = number(vb[0]);
    const auto alarm = upsTail(vb[1].value);
    if (!v || !alarm)
        return {};
    return QStringLiteral("1.3.6.1.2.1.33.2.0.%1^%2^").arg(s).arg(*v) + *alarm;
}

QString decodeTrapV2(const SnmpMessage &trap)
{
    const auto &vb = trap.varbinds;
    if (vb.size() < 2 || vb[0].valueTag != BER_TIMETICKS || vb[1].valueTag != BER_OID
        || vb[1].value.size() > 100)
        return {};
    const QByteArray &trapOid = vb[1].value;
    const auto arcs = oidArcs(trapOid);
    if (!arcs || arcs->empty())
        return {};
    const int64_t s = int64_t(arcs->back());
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
    if (!trapOid.startsWith(kUpsPrefix) || vb.size() < 4 || vb[3].valueTag != BER_OID
        || vb[3].value.size() > 200)
        return {};
    const auto v = number(vb[2]);
    const auto trapTail = upsTail(trapOid);
    const auto alarm = upsTail(vb[3].value);
    if (!v || !trapTail || !alarm)
        return {};
    return *trapTail + QStringLiteral("^%1^").arg(*v) + *alarm;
}

} // namespace

QString DecodeTrapPdu(const uint8_t *data, size_t size)
{
    const auto trap = ParseSnmpMessage(data, size);
    if (!trap)
        return {};
    if (trap->pduTag == SNMP_PDU_TRAP_V1 && trap->version == 0)
        return decodeTrapV1(*trap);
    if ((trap->pduTag == SNMP_PDU_TRAP_V2 || trap->pduTag == SNMP_PDU_INFORM) && trap->version == 1)
        return decodeTrapV2(*trap);
    return {};
}

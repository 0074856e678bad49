#include "engine/FamilyTrapText.h"

#include "engine/Ber.h"
#include "engine/SnmpMessage.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/snmplib/TrapTextBuilder.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

using snmplib::TrapTextBuilder;

namespace {

const QByteArray kAtsObject("\x2B\x06\x01\x04\x01\x82\xA6\x1E\x01\x02\x02\x01\x02", 13);
const QByteArray kUpsPrefix("\x2B\x06\x01\x02\x01\x21", 6);
const std::string kAtsTrapOid = "1.3.6.1.4.1.37662.1.2.2.1.2.0.";
const std::string kUpsText = "1.3.6.1.2.1.33.";

// The arcs after 1.3.6.1.2.1.33, dotted; the UPS family's OIDs end so.
std::optional<std::string> upsTail(const QByteArray &oid)
{
    const auto arcs = ReadBerOid(oid);
    if (!arcs)
        return std::nullopt;
    const std::span<const uint64_t> tail = std::span<const uint64_t>(*arcs).subspan(std::min<size_t>(7, arcs->size()));
    return kUpsText + snmplib::dottedOid(tail);
}

// Texts of a trap (OCTET STRINGs): a value over its limit stays empty.
std::string_view trapText(const SnmpVarbind &value, qsizetype limit)
{
    if (value.value.size() > limit)
        return {};
    return {value.value.constData(), size_t(value.value.size())};
}
std::string_view firstText(const SnmpVarbind &v) { return trapText(v, 100); }
std::string_view secondText(const SnmpVarbind &v) { return trapText(v, 200); }

// The devices put a 16-bit count in the first two bytes of an INTEGER.
int shortNumber(const SnmpVarbind &v)
{
    if (v.value.size() == 1)
        return uint8_t(v.value[0]);
    return (uint8_t(v.value[0]) << 8) | uint8_t(v.value[1]);
}

// The raw number: up to four content bytes, low byte first. The IPv4
// forwarding writes the INTEGER's own value instead; no event reads this field.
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
std::string atsFourFields(int64_t s, const std::vector<SnmpVarbind> &vb, size_t first)
{
    if (!hasTags(vb, first, {BER_INTEGER, BER_INTEGER, BER_OCTET_STRING, BER_OCTET_STRING}))
        return {};
    const auto raw = rawNumber(vb[first + 1]);
    if (!raw)
        return {};
    TrapTextBuilder text(kAtsTrapOid + std::to_string(s));
    text.addNumber(shortNumber(vb[first]));
    text.addNumber(*raw);
    text.addText(firstText(vb[first + 2]));
    text.addText(secondText(vb[first + 3]));
    return text.text();
}

// ATS text with the raw number and two texts (tags 02 04 04).
std::string atsThreeFields(int64_t s, const std::vector<SnmpVarbind> &vb, size_t first)
{
    if (!hasTags(vb, first, {BER_INTEGER, BER_OCTET_STRING, BER_OCTET_STRING}))
        return {};
    const auto raw = rawNumber(vb[first]);
    if (!raw)
        return {};
    TrapTextBuilder text(kAtsTrapOid + std::to_string(s));
    text.addNumber(*raw);
    text.addText(firstText(vb[first + 1]));
    text.addText(secondText(vb[first + 2]));
    return text.text();
}

std::string atsTextOnly(int64_t s, const SnmpVarbind &value)
{
    TrapTextBuilder text(kAtsTrapOid + std::to_string(s));
    text.addText(secondText(value));
    return text.text();
}

// `alarm` is an OID already in its dotted form.
std::string upsText(std::string trapOid, int64_t v, const std::string &alarm)
{
    TrapTextBuilder text(std::move(trapOid));
    text.addNumber(v);
    text.addText(alarm);
    return text.text();
}

std::string decodeTrapV1(const SnmpMessage &trap)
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
    return upsText(kUpsText + "2.0." + std::to_string(s), *v, *alarm);
}

std::string decodeTrapV2(const SnmpMessage &trap)
{
    const auto &vb = trap.varbinds;
    if (vb.size() < 2 || vb[0].valueTag != BER_TIMETICKS || vb[1].valueTag != BER_OID
        || vb[1].value.size() > 100)
        return {};
    const QByteArray &trapOid = vb[1].value;
    const auto arcs = ReadBerOid(trapOid);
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
    return upsText(*trapTail, *v, *alarm);
}

std::string decodeTrap(const SnmpMessage &trap)
{
    if (trap.pduTag == SNMP_PDU_TRAP_V1 && trap.version == 0)
        return decodeTrapV1(trap);
    if ((trap.pduTag == SNMP_PDU_TRAP_V2 || trap.pduTag == SNMP_PDU_INFORM) && trap.version == 1)
        return decodeTrapV2(trap);
    return {};
}

} // namespace

QString DecodeTrapPdu(const uint8_t *data, size_t size)
{
    const auto trap = ParseSnmpMessage(data, size);
    if (!trap)
        return {};
    const std::string text = decodeTrap(*trap);
    // Every ANSI code page is ASCII below 0x80: plain text skips the converter.
    for (const char c : text)
        if (uint8_t(c) >= 0x80)
            return platform::fromAnsi(QByteArray::fromStdString(text));
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

#include "engine/FamilyTrapText.h"

#include "engine/Ber.h"
#include "engine/SnmpMessage.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/snmplib/TrapTextBuilder.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

using snmplib::TrapTextBuilder;

namespace {

// Every trap is read in place and its text built in a buffer that each
// thread keeps from trap to trap: a trap allocates its QString alone.
using Varbinds = std::span<const SnmpVarbindView>;

constexpr uint8_t kAtsObject[] = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0xA6, 0x1E, 0x01, 0x02, 0x02, 0x01, 0x02};
constexpr uint8_t kUpsPrefix[] = {0x2B, 0x06, 0x01, 0x02, 0x01, 0x21};
constexpr std::string_view kAtsTrapOid = "1.3.6.1.4.1.37662.1.2.2.1.2.0.";
constexpr std::string_view kUpsText = "1.3.6.1.2.1.33.";
// Room for the longest text: the OIDs' tails and the texts are bounded below.
constexpr size_t kTextRoom = 512;

bool startsWith(SnmpBytes bytes, std::span<const uint8_t> prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

template<typename Number>
void appendNumber(std::string &text, Number value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, size_t(end - digits));
}

// The buffer of the last trap text, handed back once its text is read.
thread_local std::string t_spareText;

// A text that starts with `head`, with room for the whole trap text.
std::string startText(std::string_view head)
{
    std::string text = std::move(t_spareText);
    text.clear();
    text.reserve(kTextRoom);
    text += head;
    return text;
}

// The arcs after 1.3.6.1.2.1.33, dotted after `head`; the UPS family's OIDs
// end so.
std::optional<std::string> upsTail(SnmpBytes oid, std::string head)
{
    size_t index = 0;
    const bool whole = ForEachBerOidArc(oid.data(), oid.size(), [&](uint64_t arc) {
        if (index++ < 7)
            return;
        if (index > 8)
            head += '.';
        appendNumber(head, arc);
    });
    if (!whole)
        return std::nullopt;
    return head;
}

// Texts of a trap (OCTET STRINGs): a value over its limit stays empty.
std::string_view trapText(const SnmpVarbindView &value, size_t limit)
{
    if (value.value.size() > limit)
        return {};
    return {reinterpret_cast<const char *>(value.value.data()), value.value.size()};
}
std::string_view firstText(const SnmpVarbindView &v) { return trapText(v, 100); }
std::string_view secondText(const SnmpVarbindView &v) { return trapText(v, 200); }

// The devices put a 16-bit count in the first two bytes of an INTEGER.
int shortNumber(const SnmpVarbindView &v)
{
    if (v.value.size() == 1)
        return v.value[0];
    return (v.value[0] << 8) | v.value[1];
}

// The raw number: up to four content bytes, low byte first. The IPv4
// forwarding writes the INTEGER's own value instead; no event reads this field.
std::optional<int> rawNumber(const SnmpVarbindView &v)
{
    if (v.value.size() > 4)
        return std::nullopt;
    uint32_t value = 0;
    for (size_t k = 0; k < v.value.size(); ++k)
        value |= uint32_t(v.value[k]) << (8 * k);
    return int(value);
}

std::optional<int64_t> number(const SnmpVarbindView &v)
{
    if (v.value.empty() || v.value.size() > 4)
        return std::nullopt;
    if (v.valueTag == BER_INTEGER) {
        int64_t value = 0;
        ReadBerSigned(BerElement{v.valueTag, v.value.data(), v.value.size()}, value);
        return value;
    }
    uint64_t value = 0;
    for (const uint8_t c : v.value)
        value = (value << 8) | c;
    return int64_t(value);
}

// Whether varbinds from `first` on carry the value tags `tags`, in order.
bool hasTags(Varbinds varbinds, size_t first, std::initializer_list<uint8_t> tags)
{
    if (varbinds.size() < first + tags.size())
        return false;
    size_t k = first;
    for (const uint8_t tag : tags)
        if (varbinds[k++].valueTag != tag)
            return false;
    for (size_t j = first; j < k; ++j)
        if (varbinds[j].valueTag == BER_INTEGER && varbinds[j].value.empty())
            return false;
    return true;
}

TrapTextBuilder atsText(int64_t s)
{
    std::string oid = startText(kAtsTrapOid);
    appendNumber(oid, s);
    return TrapTextBuilder(std::move(oid));
}

// ATS text with the short number, the raw number and two texts, from
// varbinds[first] on (tags 02 02 04 04).
std::string atsFourFields(int64_t s, Varbinds vb, size_t first)
{
    if (!hasTags(vb, first, {BER_INTEGER, BER_INTEGER, BER_OCTET_STRING, BER_OCTET_STRING}))
        return {};
    const auto raw = rawNumber(vb[first + 1]);
    if (!raw)
        return {};
    TrapTextBuilder text = atsText(s);
    text.addNumber(shortNumber(vb[first]));
    text.addNumber(*raw);
    text.addText(firstText(vb[first + 2]));
    text.addText(secondText(vb[first + 3]));
    return std::move(text).take();
}

// ATS text with the raw number and two texts (tags 02 04 04).
std::string atsThreeFields(int64_t s, Varbinds vb, size_t first)
{
    if (!hasTags(vb, first, {BER_INTEGER, BER_OCTET_STRING, BER_OCTET_STRING}))
        return {};
    const auto raw = rawNumber(vb[first]);
    if (!raw)
        return {};
    TrapTextBuilder text = atsText(s);
    text.addNumber(*raw);
    text.addText(firstText(vb[first + 1]));
    text.addText(secondText(vb[first + 2]));
    return std::move(text).take();
}

std::string atsTextOnly(int64_t s, const SnmpVarbindView &value)
{
    TrapTextBuilder text = atsText(s);
    text.addText(secondText(value));
    return std::move(text).take();
}

// `alarm` is an OID already in its dotted form.
std::string upsText(std::string trapOid, int64_t v, const std::string &alarm)
{
    TrapTextBuilder text(std::move(trapOid));
    text.addNumber(v);
    text.addText(alarm);
    return std::move(text).take();
}

std::string decodeTrapV1(const SnmpMessageView &trap, Varbinds vb)
{
    const int64_t s = trap.specificTrap;
    if (trap.varbindList.size() > size_t(BER_SHORT_FORM_LIMIT))
        return atsFourFields(s, vb, 0);
    if (s >= 35 && s <= 38)
        return atsThreeFields(s, vb, 0);
    if (vb.empty())
        return {};
    const SnmpBytes name = vb[0].name;
    if (name.size() <= sizeof kAtsObject && std::equal(name.begin(), name.end(), kAtsObject)) {
        if (vb[0].valueTag != BER_OCTET_STRING)
            return {};
        return atsTextOnly(s, vb[0]);
    }
    if (!startsWith(name, kUpsPrefix) || vb[0].valueTag != BER_INTEGER || vb.size() < 2
        || vb[1].valueTag != BER_OID || vb[1].value.size() > 200)
        return {};
    const auto v = number(vb[0]);
    const auto alarm = upsTail(vb[1].value, std::string(kUpsText));
    if (!v || !alarm)
        return {};
    std::string trapOid = startText(kUpsText);
    trapOid += "2.0.";
    appendNumber(trapOid, s);
    return upsText(std::move(trapOid), *v, *alarm);
}

std::string decodeTrapV2(Varbinds vb)
{
    if (vb.size() < 2 || vb[0].valueTag != BER_TIMETICKS || vb[1].valueTag != BER_OID
        || vb[1].value.size() > 100)
        return {};
    const SnmpBytes trapOid = vb[1].value;
    uint64_t last = 0;
    if (!LastBerOidArc(trapOid.data(), trapOid.size(), last))
        return {};
    const int64_t s = int64_t(last);
    if (startsWith(trapOid, kAtsObject)) {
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
    if (!startsWith(trapOid, kUpsPrefix) || vb.size() < 4 || vb[3].valueTag != BER_OID
        || vb[3].value.size() > 200)
        return {};
    const auto v = number(vb[2]);
    auto trapTail = upsTail(trapOid, startText(kUpsText));
    const auto alarm = upsTail(vb[3].value, std::string(kUpsText));
    if (!v || !trapTail || !alarm)
        return {};
    return upsText(std::move(*trapTail), *v, *alarm);
}

std::string decodeTrap(const SnmpMessageView &trap)
{
    // No family reads past the leading varbinds; the count still tells the
    // families' "too few" checks the truth.
    const Varbinds vb(trap.leading.data(), std::min(trap.varbindCount, trap.leading.size()));
    if (trap.pduTag == SNMP_PDU_TRAP_V1 && trap.version == 0)
        return decodeTrapV1(trap, vb);
    if ((trap.pduTag == SNMP_PDU_TRAP_V2 || trap.pduTag == SNMP_PDU_INFORM) && trap.version == 1)
        return decodeTrapV2(vb);
    return {};
}

} // namespace

QString DecodeTrapPdu(const uint8_t *data, size_t size)
{
    // Kept per thread: a fresh view's leading varbinds cost more to clear
    // than a trap costs to read, and a read sets all that is read back.
    thread_local SnmpMessageView trap;
    if (!ReadSnmpMessage(data, size, trap))
        return {};
    std::string text = decodeTrap(trap);
    QString result = platform::fromAnsi(text.data(), text.size());
    t_spareText = std::move(text);
    return result;
}

#include "engine/StatusDerivationRules.h"

#include "engine/TrapClassifier.h"
#include "engine/TrapTables.h"

namespace {

// Field positions of a trap-log line.
enum Field { Message = 4, Severity = 5, Source = 6, TrapType = 7, EventKind = 8, EventCode = 9, Acknowledged = 10 };

// A number of `minDigits` to `maxDigits` decimal digits; -1 otherwise.
int digitsValue(const QString &field, int minDigits, int maxDigits)
{
    if (field.size() < minDigits || field.size() > maxDigits)
        return -1;
    int value = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The first character less '0', kept in a byte as the record holds it.
uint8_t firstDigit(const QString &field)
{
    return field.isEmpty() ? 0 : uint8_t(field.at(0).unicode() - u'0');
}

// The leading decimal number of a field, 0 when it has none.
int leadingNumber(const QString &field)
{
    int value = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 100000)
            break;
    }
    return value;
}

// The poller's link event: raised while the device does not answer.
constexpr int kLinkSlot = 98;
// The poller's trap receiver table event.
constexpr int kTableSlot = 99;
constexpr uint8_t kStatusDisconnect = 2;

bool inSlots(int slot)
{
    return slot >= 0 && slot < TrapStatusTally::kSlots;
}

// The fault that a generic-family recovery ends.
int genericFaultOf(int code)
{
    if (code < 13 || (code >= 19 && code <= 38))
        return code + 1;
    return code - 1;
}

} // namespace

void TrapStatusTally::set(int slot, SlotState state, uint8_t severity)
{
    m_state[slot] = state;
    m_severity[slot] = severity;
}

void TrapStatusTally::setSeverity(int slot, uint8_t severity)
{
    m_severity[slot] = severity;
}

void TrapStatusTally::apply(const TrapLogLine &line)
{
    if (line.field(Message) == QStringLiteral("0"))
        return;
    const int source = digitsValue(line.field(Source), 1, 2);
    const int code = digitsValue(line.field(EventCode), 1, 3);
    if (source < 0 || code < 0)
        return;
    if (line.fields.size() > Acknowledged && firstDigit(line.field(Acknowledged)) != 0)
        return;
    const uint8_t severity = firstDigit(line.field(Severity));
    const uint8_t trapType = firstDigit(line.field(TrapType));
    const int kind = leadingNumber(line.field(EventKind));

    switch (source) {
    case kTrapSourceTervalon:
    case kTrapSourceTervalonIo:
    case kTrapSourceTervalonPro:
    case kTrapSourceSorvik8000:
    case kTrapSourceSorvik1200:
    case kTrapSourceTervalonII:
    case kTrapSourceAts: {
        if (code >= kSlots)
            return;
        const int slot = code >= 98 ? code : FindTrapTableEntry(source, code)->nPair;
        const bool alwaysSets = source == kTrapSourceTervalonIo || source == kTrapSourceTervalonPro
                                || source == kTrapSourceAts;
        if (kind == 3)
            m_state[slot] = Raised;
        else if (alwaysSets || kind == 4)
            m_state[slot] = Cleared;
        setSeverity(slot, severity);
        return;
    }
    case kTrapSourceUpsMib:
        if (trapType != kTrapTypeEnterprise)
            return;
        if (kind <= 2 && severity > m_result) {
            m_result = severity;
            return;
        }
        if (!inSlots(code))
            return;
        if (kind == 3)
            m_state[code] = Raised;
        else if (kind == 4) {
            m_state[code] = Cleared;
            if (code == 2 || code == 6)
                m_result = 3;
        }
        setSeverity(code, severity);
        return;
    case kTrapSourceGeneric:
        if (kind == 3) {
            if (inSlots(code))
                set(code, Raised, severity);
        } else if (kind == 4) {
            const int slot = genericFaultOf(code);
            if (inSlots(slot))
                set(slot, Cleared, severity);
        }
        return;
    default:
        return;
    }
}

uint8_t TrapStatusTally::result() const
{
    // A device whose link stands lost is gone from the operator's view
    // whatever it said before: cleared alarms and one-shot events would
    // hide that behind Information. Only an alarm still raised that ranks
    // above Disconnect is worth more.
    if (m_state[kLinkSlot] == Raised) {
        uint8_t result = kStatusDisconnect;
        for (int slot = 0; slot < kSlots; ++slot)
            if (slot != kLinkSlot && m_state[slot] == Raised && m_severity[slot] > result)
                result = m_severity[slot];
        return result;
    }
    uint8_t result = m_result;
    bool anyCleared = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (m_state[slot] == NoEvent)
            continue;
        if (m_severity[slot] > result)
            result = m_severity[slot];
        if (m_state[slot] == Cleared && slot != 0 && slot != kLinkSlot && slot != kTableSlot)
            anyCleared = true;
    }
    if (anyCleared && result < 3)
        result = 3;
    return result;
}

TrapStatusTally TrapStatusTally::pollerLosses() const
{
    TrapStatusTally losses;
    for (const int slot : {kLinkSlot, kTableSlot})
        if (m_state[slot] == Raised)
            losses.set(slot, Raised, m_severity[slot]);
    return losses;
}

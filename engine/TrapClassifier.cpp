#include "engine/TrapClassifier.h"

#include "engine/AtsTrapText.h"
#include "engine/PelwickIds.h"
#include "engine/TrapTables.h"
#include "engine/LangString.h"

#include <QStringView>

#include <climits>

namespace {

// The value that an UPS-MIB alarm trap carries: one of the well-known alarm OIDs.
constexpr QStringView kUpsAlarmFragment = u"1.33.1.6.3";
// From a fragment's first character to the digit or number that follows it.
constexpr qsizetype kUpsKindOffset = 13;
constexpr qsizetype kUpsAlarmOffset = 11;
// A table family's trap number follows the fragment and its arc 0.
constexpr qsizetype kTrapNumberGap = 3;

// The decimal number at `start` (digits up to the first non-digit); 0 when
// none is there. Saturates rather than overflows.
int numberAt(QStringView text, qsizetype start)
{
    long long value = 0;
    for (qsizetype i = start; i >= 0 && i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return int(value);
}

// Field `index` of the "^"-separated text (0 is the OID); empty when missing.
QString fieldAt(QStringView text, qsizetype index)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < index; ++i) {
        const qsizetype caret = text.indexOf(u'^', start);
        if (caret < 0)
            return QString();
        start = caret + 1;
    }
    const qsizetype end = text.indexOf(u'^', start);
    return text.mid(start, end < 0 ? -1 : end - start).toString();
}

// Every value field, separators included.
QString valuesOf(QStringView text)
{
    const qsizetype caret = text.indexOf(u'^');
    return caret < 0 ? QString() : text.mid(caret + 1).toString();
}

std::optional<TrapClassification> classifyUpsMib(QStringView text, QStringView oid, qsizetype fragmentPos)
{
    TrapClassification result;
    result.nSource = kTrapSourceUpsMib;
    const qsizetype kindPos = fragmentPos + kUpsKindOffset;
    if (kindPos >= oid.size())
        return std::nullopt;
    const char16_t digit = oid[kindPos].unicode();
    switch (digit) {
    case u'1':
        result.cEventKind = 1;
        result.strMessage = LoadLangString(IDS_UPS_ON_BATTERY);
        result.cSeverity = kUpsOnBatterySeverity;
        return result;
    case u'2':
        result.cEventKind = 2;
        result.strMessage = LoadLangString(IDS_UPS_SELFTEST_DONE);
        result.cSeverity = kUpsSelftestSeverity;
        return result;
    case u'3':
    case u'4':
        break;
    default:
        return std::nullopt;
    }
    const bool bRemoved = digit == u'4';
    const qsizetype alarmPos = text.indexOf(kUpsAlarmFragment);
    if (alarmPos <= 0)
        return std::nullopt;
    const int nAlarm = numberAt(text, alarmPos + kUpsAlarmOffset);
    const QString strPrefix = bRemoved ? LoadLangString(IDS_UPS_ALARM_REMOVED) : QString();
    const UpsAlarm *alarm = FindUpsAlarm(nAlarm);
    result.cEventKind = bRemoved ? 4 : 3;
    result.nEventCode = nAlarm;
    if (alarm) {
        result.strMessage = strPrefix + LoadLangString(alarm->nStringId);
        result.cSeverity = alarm->nSeverity;
    } else {
        result.strMessage = strPrefix + QStringView(kUnknownUpsAlarmText).toString();
        result.cSeverity = kUnknownUpsAlarmSeverity;
    }
    if (bRemoved)
        result.cSeverity = kUpsAlarmRemovedSeverity;
    return result;
}

// The ATS unit puts its event text in a field that depends on the trap.
qsizetype atsTextField(int nTrap)
{
    if (nTrap >= 35 && nTrap <= 38)
        return 3;
    if (nTrap >= 27 && nTrap <= 34)
        return 4;
    return 1;
}

// A text the units do not send is shown as received, so that the event
// still has a message and stays in the history.
QString atsMessage(QStringView text, int nTrap)
{
    const QString field = fieldAt(text, atsTextField(nTrap));
    if (QString translated = GetAtsTrapText(field); !translated.isEmpty())
        return translated;
    return field.isEmpty() ? text.toString() : field;
}

std::optional<TrapClassification> classifyTabled(QStringView text, QStringView oid, const TrapFamily &family,
                                                 qsizetype fragmentPos)
{
    const int nTrap = numberAt(oid, fragmentPos + family.fragment.size() + kTrapNumberGap);
    const TrapTableEntry *entry = FindTrapTableEntry(family.nSource, nTrap);
    if (!entry)
        return std::nullopt;
    TrapClassification result;
    result.nSource = family.nSource;
    result.nEventCode = nTrap;
    result.cEventKind = entry->bFault ? 3 : 4;
    result.cSeverity = entry->nSeverity;
    switch (family.messageRule) {
    case TrapMessageRule::AfterFirstCaret:
        result.strMessage = valuesOf(text);
        break;
    case TrapMessageRule::SecondField:
        result.strMessage = fieldAt(text, 1);
        break;
    case TrapMessageRule::AtsField:
        result.strMessage = atsMessage(text, nTrap);
        break;
    case TrapMessageRule::UpsMib:
    case TrapMessageRule::None:
        break;
    }
    return result;
}

} // namespace

std::optional<TrapClassification> ClassifyTrapText(const QString &strTrapText)
{
    const QStringView text(strTrapText);
    const qsizetype caret = text.indexOf(u'^');
    const QStringView oid = caret < 0 ? text : text.left(caret);
    for (const TrapFamily &family : g_trapFamilies) {
        const qsizetype pos = oid.indexOf(family.fragment);
        if (pos <= 0)
            continue;
        switch (family.messageRule) {
        case TrapMessageRule::UpsMib:
            return classifyUpsMib(text, oid, pos);
        case TrapMessageRule::None: {
            TrapClassification result;
            result.nSource = family.nSource;
            result.cEventKind = kTrapKindUntabled;
            return result;
        }
        default:
            return classifyTabled(text, oid, family, pos);
        }
    }
    return std::nullopt;
}

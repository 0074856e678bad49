#pragma once
// The meaning of one trap text ("^"-separated, the OID first): its family,
// event kind and code, message and severity.
#include "platform/core/WinTypes.h"

#include <QString>

#include <optional>

// SNMP's generic-trap code of an enterprise-specific trap: every trap event's type.
constexpr BYTE kTrapTypeEnterprise = 6;

// Event kind of the family that carries no meaning of its own.
constexpr BYTE kTrapKindUntabled = 255;

// What one trap sets in the receiver's working record. A member left empty is
// not derived from this trap; the record keeps what it had.
struct TrapClassification {
    int nSource = 0;
    BYTE cTrapType = kTrapTypeEnterprise;
    std::optional<BYTE> cEventKind;
    std::optional<int> nEventCode;
    std::optional<QString> strMessage;
    std::optional<BYTE> cSeverity;
};

// Empty when the trap is to be dropped: an OID of no family, an UPS-MIB trap
// of an unused kind or without its alarm value, a trap number without a table entry.
std::optional<TrapClassification> ClassifyTrapText(const QString &strTrapText);

// Writes the derived members into an event record (a TrapSet).
template <class Record>
void ApplyTrapClassification(const TrapClassification &result, Record &record)
{
    record.m_nSource = result.nSource;
    record.m_cTrapType = result.cTrapType;
    if (result.cEventKind)
        record.m_cEventKind = *result.cEventKind;
    if (result.nEventCode)
        record.m_nEventCode = *result.nEventCode;
    if (result.strMessage)
        record.m_strMessage = *result.strMessage;
    if (result.cSeverity)
        record.m_cSeverity = *result.cSeverity;
}

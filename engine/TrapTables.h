#pragma once
// The constant tables that give a received trap its meaning. Compiled in and
// never changed; read by the trap receiver and by the frame's status roll-up.
#include "platform/core/WinTypes.h"

#include <QStringView>

#include <array>

// How a family's trap text turns into a message.
enum class TrapMessageRule {
    UpsMib,          // fixed texts and the UPS alarm table
    AfterFirstCaret, // every value field, separators included
    SecondField,     // the first value field
    AtsField,        // second, fourth or fifth field through GetAtsTrapText
    None,            // the family carries no message
};

struct TrapFamily {
    QStringView fragment; // searched for in the trap's OID
    int nSource;          // the family number stored in events and the trap log
    TrapMessageRule messageRule;
};

// In search order: the first fragment found at a position greater than 0 decides.
extern const std::array<TrapFamily, 10> g_trapFamilies;

// Family numbers that own a trap table.
constexpr int kTrapSourceUpsMib = 2;
constexpr int kTrapSourceGeneric = 3;
constexpr int kTrapSourceTervalon = 4;
constexpr int kTrapSourceTervalonIo = 7;
constexpr int kTrapSourceTervalonPro = 8;
constexpr int kTrapSourceUntabled = 9;
constexpr int kTrapSourceSorvik8000 = 10;
constexpr int kTrapSourceSorvik1200 = 11;
constexpr int kTrapSourceTervalonII = 12;
constexpr int kTrapSourceAts = 13;

// Severities of the UPS-MIB trap kinds with a fixed text.
constexpr BYTE kUpsOnBatterySeverity = 5;
constexpr BYTE kUpsSelftestSeverity = 3;
constexpr BYTE kUpsAlarmRemovedSeverity = 3;

// An alarm number without a row of the UPS alarm table.
inline constexpr char16_t kUnknownUpsAlarmText[] = u"An Unkown Trap.";
constexpr BYTE kUnknownUpsAlarmSeverity = 3;

struct UpsAlarm {
    int nAlarm;      // the arc after 1.3.6.1.2.1.33.1.6.3
    UINT nStringId;  // text through LoadLangString
    BYTE nSeverity;
};

// Alarms 1 to 24 (RFC 1628's well-known alarms) and 26 to 31 (the maker's EMD alarms).
extern const std::array<UpsAlarm, 30> g_upsAlarms;

// Null when the alarm number has no row.
const UpsAlarm *FindUpsAlarm(int nAlarm);

struct TrapTableEntry {
    BYTE bFault;    // 1: a condition begins (event kind 3); 0: it ends, or a plain event (kind 4)
    BYTE nPair;     // a fault and the recovery that ends it share this number
    BYTE nSeverity;
};

constexpr int kTrapTableSize = 201; // trap numbers 0 to 200

// The entry of (source, trap number); null when the source has no table or
// the number lies outside 0 to 200.
const TrapTableEntry *FindTrapTableEntry(int nSource, int nTrap);

// Whether the family has a trap table (sources 3, 4, 7, 8, 10, 11, 12, 13).
bool HasTrapTable(int nSource);

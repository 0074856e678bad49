/*
 * Holds the compiled-in lookup data for received traps and the searches over it. g_trapFamilies
 * maps an OID fragment to a family number and a message rule, g_upsAlarms gives each UPS-MIB alarm
 * number a string id and a severity, and eight trap tables give each trap number 0 to 200 a fault
 * or recovery flag, a pair number and a severity. makeTrapTable builds the trap tables at compile
 * time from short listed arrays. They are reached only through trapTableOf, so HasTrapTable and
 * FindTrapTableEntry always agree on which families have one.
 */
#include "engine/TrapTables.h"

#include <algorithm>

// The rows are tried in this order. The family number of a row is also the key that trapTableOf
// turns into a trap table, and families 2 and 9 have no case there, so they get none.
const std::array<TrapFamily, 10> g_trapFamilies = {{
    {u"1.2.1.33.2", kTrapSourceUpsMib, TrapMessageRule::UpsMib},
    {u"37662.1.2.1.2", kTrapSourceGeneric, TrapMessageRule::AfterFirstCaret},
    {u"2468.1.4.1.2", kTrapSourceSorvik8000, TrapMessageRule::AfterFirstCaret},
    {u"2468.1.4.2.2", kTrapSourceSorvik1200, TrapMessageRule::AfterFirstCaret},
    {u"2468.1.10.1.2", kTrapSourceUntabled, TrapMessageRule::None},
    {u"2468.1.3.1.2", kTrapSourceTervalon, TrapMessageRule::AfterFirstCaret},
    {u"2468.1.3.5.2", kTrapSourceTervalonII, TrapMessageRule::AfterFirstCaret},
    {u"2468.1.3.4.2", kTrapSourceTervalonIo, TrapMessageRule::SecondField},
    {u"2468.1.3.2.2", kTrapSourceTervalonPro, TrapMessageRule::SecondField},
    {u"37662.1.2.2.1.2", kTrapSourceAts, TrapMessageRule::AtsField},
}};

// Alarm 25 has no row, so FindUpsAlarm(25) is null. The rows are in rising alarm order, but the
// linear search does not rely on that.
const std::array<UpsAlarm, 30> g_upsAlarms = {{
    {1, 60774, 5}, {2, 60775, 4}, {3, 60776, 4}, {4, 60777, 4}, {5, 60778, 4},
    {6, 60779, 4}, {7, 60780, 4}, {8, 60781, 4}, {9, 60782, 3}, {10, 60783, 4},
    {11, 60784, 4}, {12, 60785, 4}, {13, 60786, 5}, {14, 60787, 3}, {15, 60788, 3},
    {16, 60789, 5}, {17, 60790, 5}, {18, 60791, 4}, {19, 60792, 4}, {20, 60793, 3},
    {21, 60794, 3}, {22, 60795, 4}, {23, 60796, 4}, {24, 60797, 3},
    {26, 60799, 4}, {27, 60800, 4}, {28, 60801, 4}, {29, 60802, 4}, {30, 60803, 4},
    {31, 60804, 4},
}};

// Scans all 30 rows and returns a pointer into the static array, valid for the whole run. Alarm 9,
// for example, yields string id 60782 and severity 3.
const UpsAlarm *FindUpsAlarm(int nAlarm)
{
    const auto it = std::find_if(g_upsAlarms.begin(), g_upsAlarms.end(),
                                 [nAlarm](const UpsAlarm &alarm) { return alarm.nAlarm == nAlarm; });
    return it == g_upsAlarms.end() ? nullptr : &*it;
}

namespace {

// F makes a fault entry (bFault 1) and R a recovery or plain entry (bFault 0). Both take the pair
// number first and the severity second, so F(3, 4) is {1, 3, 4}.
constexpr TrapTableEntry F(BYTE nPair, BYTE nSeverity) { return {1, nPair, nSeverity}; }
constexpr TrapTableEntry R(BYTE nPair, BYTE nSeverity) { return {0, nPair, nSeverity}; }

// Each list holds the entries from trap number 1 on; every later entry is R(0, 0).

// "37662.1.2.1.2"
constexpr TrapTableEntry kSource3Listed[] = {
    R(0, 3), F(0, 4), R(1, 3), F(1, 5), R(2, 3), F(2, 5), R(3, 3), F(3, 4), // 1-8
    R(4, 3), F(4, 3), R(5, 3), F(5, 3), F(6, 5), R(6, 3), F(7, 4), R(7, 3), // 9-16
    F(8, 3), R(8, 3), R(9, 3), F(9, 3), R(10, 3), F(10, 5), R(11, 3), F(11, 5), // 17-24
    R(12, 4), F(12, 4), R(13, 3), F(13, 4), R(14, 3), F(14, 4), R(15, 3), F(15, 4), // 25-32
    R(16, 3), F(16, 4), R(17, 3), F(17, 4), R(18, 3), F(19, 4), F(20, 4), R(20, 3), // 33-40
    F(21, 4), R(21, 3), F(22, 4), R(22, 3), F(23, 4), R(23, 3), F(24, 4), R(24, 3), // 41-48
    F(25, 4), R(25, 3), F(26, 4), R(26, 3), F(27, 4), R(27, 3), F(28, 4), R(28, 3), // 49-56
    F(29, 4), R(29, 3), F(30, 4), R(30, 3), F(31, 4), R(31, 3), F(32, 4), R(32, 3), // 57-64
    F(33, 4), R(33, 3), F(34, 4), R(34, 3), F(35, 4), R(35, 3), F(36, 4), R(36, 3), // 65-72
    F(37, 4), R(37, 3), F(38, 4), R(38, 3), F(39, 4), R(39, 3), F(40, 4), R(40, 3), // 73-80
    F(41, 4), R(41, 3), F(42, 4), R(42, 3), F(43, 4), R(43, 3), F(44, 4), R(44, 3), // 81-88
    F(45, 4), R(45, 3), F(46, 4), R(46, 3), F(47, 4), R(47, 3), F(48, 4), R(48, 3), // 89-96
};

// "2468.1.3.1.2"
constexpr TrapTableEntry kSource4Listed[] = {
    F(0, 3), R(0, 4), R(1, 3), F(1, 5), R(2, 3), F(2, 5), R(3, 3), F(3, 4), // 1-8
    R(4, 3), F(4, 4), R(5, 3), F(5, 5), R(6, 3), F(6, 5), R(7, 3), F(7, 4), // 9-16
    R(8, 3), F(8, 4), R(9, 3), F(9, 5), R(10, 3), F(10, 5), // 17-22
};

// "2468.1.3.4.2"
constexpr TrapTableEntry kSource7Listed[] = {
    F(0, 5), R(0, 3), F(1, 5), R(1, 3), F(2, 5), R(2, 3), F(3, 5), R(3, 3), // 1-8
    F(4, 5), R(4, 3), F(5, 5), R(5, 3), F(6, 5), R(6, 3), F(7, 5), R(7, 3), // 9-16
    F(8, 5), R(8, 3), F(9, 5), R(9, 3), F(10, 5), R(10, 3), F(11, 5), R(11, 3), // 17-24
    F(12, 5), R(12, 3), F(13, 5), R(13, 3), F(14, 5), R(14, 3), F(15, 5), R(15, 3), // 25-32
};

// "2468.1.3.2.2"
constexpr TrapTableEntry kSource8Listed[] = {
    R(0, 3), F(0, 4), R(1, 3), F(1, 4), R(2, 3), F(2, 4), R(3, 3), F(3, 4), // 1-8
    R(4, 3), F(4, 5), R(5, 3), F(5, 5), R(6, 3), F(6, 4), R(7, 3), F(7, 4), // 9-16
    R(8, 3), F(8, 5), R(9, 3), F(9, 5), F(10, 3), // 17-21
};

// "2468.1.4.1.2"
constexpr TrapTableEntry kSource10Listed[] = {
    F(0, 5), R(0, 4), F(1, 5), R(1, 4), F(2, 5), R(2, 4), F(3, 5), R(3, 4), // 1-8
    F(4, 5), R(4, 4), F(5, 5), R(5, 4), F(6, 3), R(7, 3), F(7, 4), R(8, 3), // 9-16
    F(8, 4), R(9, 3), F(9, 4), R(10, 3), F(10, 4), R(11, 3), F(11, 4), R(12, 3), // 17-24
    F(12, 4), // 25-25
};

// "2468.1.4.2.2"
constexpr TrapTableEntry kSource11Listed[] = {
    F(0, 5), R(0, 4), F(1, 5), R(1, 4), F(2, 5), R(2, 4), F(3, 5), R(3, 4), // 1-8
    F(4, 5), R(4, 4), F(5, 5), R(5, 4), F(6, 5), R(6, 4), F(7, 5), R(7, 4), // 9-16
    F(8, 5), R(8, 4), F(9, 5), R(9, 4), F(10, 5), R(10, 4), F(11, 3), R(12, 3), // 17-24
    F(12, 4), R(13, 3), F(13, 4), R(14, 3), F(14, 4), R(15, 3), F(15, 4), R(16, 3), // 25-32
    F(16, 4), R(17, 3), F(17, 4), F(18, 5), R(18, 5), F(19, 5), R(19, 5), F(20, 5), // 33-40
    R(20, 5), F(21, 5), R(21, 5), F(22, 5), R(22, 5), F(23, 5), R(23, 5), R(24, 3), // 41-48
    F(24, 4), R(25, 3), F(25, 4), R(26, 3), F(26, 4), R(27, 3), F(27, 4), R(28, 3), // 49-56
    F(28, 4), R(29, 3), F(29, 4), F(30, 4), F(31, 4), R(31, 5), F(32, 5), R(32, 5), // 57-64
    F(33, 5), R(33, 5), F(34, 5), R(34, 5), F(35, 5), R(35, 5), F(36, 5), R(36, 5), // 65-72
    R(37, 5), F(37, 5), R(38, 3), F(38, 4), R(39, 3), F(39, 4), R(40, 3), F(40, 4), // 73-80
    R(41, 3), F(41, 4), R(42, 3), F(42, 4), F(43, 3), F(44, 4), R(44, 4), F(45, 5), // 81-88
    R(45, 5), F(46, 5), R(46, 5), F(47, 5), R(47, 5), F(48, 5), R(48, 5), F(49, 5), // 89-96
    R(49, 5), R(50, 5), F(50, 5), R(51, 3), F(51, 4), R(52, 3), F(52, 4), R(53, 3), // 97-104
    F(53, 4), R(54, 3), F(54, 4), R(55, 3), F(55, 4), F(56, 3), F(57, 4), R(57, 4), // 105-112
    F(58, 5), R(58, 5), F(59, 5), R(59, 5), F(60, 5), R(60, 5), F(61, 5), R(61, 5), // 113-120
    F(62, 5), R(62, 5), R(63, 5), F(63, 5), R(64, 3), F(64, 4), R(65, 3), F(65, 4), // 121-128
    R(66, 3), F(66, 4), R(67, 3), F(67, 4), R(68, 3), F(68, 4), F(69, 3), F(70, 4), // 129-136
    R(70, 4), F(71, 5), R(71, 5), F(72, 5), R(72, 5), F(73, 5), R(73, 5), F(74, 5), // 137-144
    R(74, 5), F(75, 5), R(75, 5), R(76, 5), F(76, 5), R(77, 3), F(77, 4), R(78, 3), // 145-152
    F(78, 4), R(79, 3), F(79, 4), R(80, 3), F(80, 4), R(81, 3), F(81, 4), F(82, 3), // 153-160
    R(0, 4), R(0, 4), // 161-162
};

// "2468.1.3.5.2"
constexpr TrapTableEntry kSource12Listed[] = {
    R(0, 3), F(0, 4), R(1, 3), F(1, 4), R(2, 3), F(2, 4), R(3, 3), F(3, 4), // 1-8
    R(4, 3), F(4, 4), R(5, 3), F(5, 5), R(6, 3), F(6, 5), R(7, 3), F(7, 4), // 9-16
    R(8, 3), F(8, 4), R(9, 3), F(9, 5), R(10, 3), F(10, 5), R(11, 3), F(11, 4), // 17-24
    R(12, 3), F(12, 4), R(13, 3), F(13, 4), R(14, 3), F(14, 5), R(15, 3), F(15, 5), // 25-32
    R(16, 3), F(16, 4), R(17, 3), F(17, 4), R(18, 3), F(18, 5), R(19, 3), F(19, 5), // 33-40
};

// "37662.1.2.2.1.2"
constexpr TrapTableEntry kSource13Listed[] = {
    R(0, 4), F(0, 4), R(1, 4), F(1, 4), R(2, 4), F(2, 4), R(3, 4), F(3, 4), // 1-8
    R(4, 4), F(4, 4), R(5, 4), F(5, 4), R(6, 4), F(6, 4), R(7, 4), F(7, 4), // 9-16
    R(8, 4), F(8, 4), R(9, 4), F(9, 4), R(10, 4), F(10, 4), R(11, 4), F(11, 4), // 17-24
    R(12, 5), F(12, 3), R(13, 3), F(13, 4), R(14, 3), F(14, 4), R(15, 3), F(15, 4), // 25-32
    R(16, 3), F(16, 4), R(17, 3), F(17, 4), R(18, 3), F(18, 4), // 33-38
};

using TrapTable = std::array<TrapTableEntry, kTrapTableSize>;

// Copies a listed array into a full 201-entry table. Index 0 gets R(0, 9), and listed[i] lands at
// index i + 1, so the first element of a list is trap number 1. Every index past N stays
// value-initialized as {0, 0, 0}, which is the same as R(0, 0).
template <size_t N>
constexpr TrapTable makeTrapTable(const TrapTableEntry (&listed)[N])
{
    // Index 0 is taken and the list fills 1 to N, so N may be at most 200. A longer list fails to
    // compile instead of writing past the end.
    static_assert(N < kTrapTableSize);
    TrapTable table{};
    table[0] = R(0, 9);
    for (size_t i = 0; i < N; ++i)
        table[i + 1] = listed[i];
    return table;
}

// The tables are constexpr, so they are complete before any code runs and need no start-up order.
// kSource4Listed has 22 entries, so kSource4Table holds them at 1 to 22 and R(0, 0) from 23 to
// 200.
constexpr TrapTable kSource3Table = makeTrapTable(kSource3Listed);
constexpr TrapTable kSource4Table = makeTrapTable(kSource4Listed);
constexpr TrapTable kSource7Table = makeTrapTable(kSource7Listed);
constexpr TrapTable kSource8Table = makeTrapTable(kSource8Listed);
constexpr TrapTable kSource10Table = makeTrapTable(kSource10Listed);
constexpr TrapTable kSource11Table = makeTrapTable(kSource11Listed);
constexpr TrapTable kSource12Table = makeTrapTable(kSource12Listed);
constexpr TrapTable kSource13Table = makeTrapTable(kSource13Listed);

// The only place that ties a family number to its table. A number with no case, such as
// kTrapSourceUpsMib or kTrapSourceUntabled, gives null, and both public functions rely on that. A
// new table needs a case here.
const TrapTable *trapTableOf(int nSource)
{
    switch (nSource) {
    case kTrapSourceGeneric: return &kSource3Table;
    case kTrapSourceTervalon: return &kSource4Table;
    case kTrapSourceTervalonIo: return &kSource7Table;
    case kTrapSourceTervalonPro: return &kSource8Table;
    case kTrapSourceSorvik8000: return &kSource10Table;
    case kTrapSourceSorvik1200: return &kSource11Table;
    case kTrapSourceTervalonII: return &kSource12Table;
    case kTrapSourceAts: return &kSource13Table;
    default: return nullptr;
    }
}

} // namespace

// True exactly for the eight family numbers that have a case in trapTableOf.
bool HasTrapTable(int nSource)
{
    return trapTableOf(nSource) != nullptr;
}

// Null for a family without a table and for a trap number below 0 or above 200; otherwise a
// pointer into the constant table. Trap 2 of kTrapSourceGeneric gives F(0, 4): a fault, pair 0,
// severity 4. Trap 97 of the same family lies past its 96 listed entries and gives R(0, 0).
const TrapTableEntry *FindTrapTableEntry(int nSource, int nTrap)
{
    const TrapTable *table = trapTableOf(nSource);
    // The range test must come first because the std::array subscript does no bounds check.
    if (!table || nTrap < 0 || nTrap >= kTrapTableSize)
        return nullptr;
    return &(*table)[nTrap];
}

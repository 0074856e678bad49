#pragma once
// What the Sorvik 8000 unit page asks a unit and what each answer shows:
// the inlet's voltage, current and frequency and, for outlets 1 to 8, name,
// location, power state and current, under 1.3.6.1.4.1.2468.1.4.1.1.3.
// Free of widgets; the page writes what these return into its labels.
#include "monitor/core/SettingData.h"
#include "monitor/pages/OidTable.h"
#include "monitor/pages/SorvikJudge.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace sorvik8000 {

constexpr int OUTLETS = 8;
// The pause before each outlet's GETs, so the unit is not flooded.
constexpr int OUTLET_PAUSE_MS = 5;

enum Entry : int {
    INLET_VOLTAGE,
    INLET_CURRENT,
    INLET_FREQUENCY,
    OUTLET_NAME,     // prefixes: the outlet number is appended
    OUTLET_LOCATION,
    OUTLET_POWER,
    OUTLET_CURRENT,
    OUTLET_ALARM,    // not polled; its answer is still shown
    ENTRY_COUNT
};

OidTable Table();

// One GET of a poll: a whole OID, or a prefix with the outlet appended.
struct Request
{
    int entry = 0;
    int arc = 0; // 0: none appended
    int pauseBeforeMs = 0;
    bool operator==(const Request &) const = default;
};

// The three inlet GETs, then for each outlet a pause and its four GETs.
QList<Request> PollPlan();

// The label of row `entry` of outlet `n` (1..8); 0 for none.
int OutletControl(int entry, int n);

// An INTEGER answer: its label, text and colour judged against `setting`;
// none when the OID is not the page's or names no outlet 1..8. `none` is
// the text shown for -1 (string "None").
std::optional<SorvikValue> ApplyInteger(QByteArrayView oid, int32_t value, const CSorvik8000SettingData &setting,
                                        const QString &none);

// An OCTET STRING answer: the Name or Location label it goes to (0 for
// none) and the outlet whose column is fitted afterwards (0 for none).
struct TextTarget
{
    int control = 0;
    int outlet = 0;
};
TextTarget ApplyText(QByteArrayView oid);

} // namespace sorvik8000

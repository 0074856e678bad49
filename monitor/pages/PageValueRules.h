#pragma once
// What a kind's device page asks and how it shows the answers: its OID
// table, the order and pacing of one poll, and the label texts each reply
// gives. Free of widgets, so each kind's rules are tested on their own; the
// page only writes what they return into its labels.
#include "monitor/core/IpcDevice.h"
#include "monitor/pages/OidTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// One label text: the control and what it shows (always in black).
struct LabelValue
{
    int control = 0;
    QString text;
    bool operator==(const LabelValue &) const = default;
};

// One GET of a poll: the table entry, and a pause before it so a slow agent
// is not flooded.
struct PollStep
{
    int entry = 0;
    int pauseBeforeMs = 0;
    bool operator==(const PollStep &) const = default;
};

class PageValueRules
{
public:
    virtual ~PageValueRules() = default;

    virtual OidTable Table() const = 0;
    // Default: every entry in table order, no pause.
    virtual QList<PollStep> PollPlan(const CIPC_DEVICE &device) const;
    virtual QList<LabelValue> ApplyInteger(QByteArrayView oid, int64_t value) = 0;
    // `text` is the reply's bytes as received (already bounded).
    virtual QList<LabelValue> ApplyText(QByteArrayView oid, const QByteArray &text) = 0;
    // The shown device changed: values remembered from the last one go.
    virtual void ForgetDevice() {}
};

// "%d" of a number.
QString DecimalText(int64_t value);
// The 8-bit text of a reply as the page shows it.
QString ReplyText(const QByteArray &text);

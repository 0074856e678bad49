#include "monitor/pages/DrevanValues.h"

using namespace drevan_device_dialog;

namespace {

#define DREVAN 0x06, 0x01, 0x04, 0x01, 0x82, 0x57, 0x02, 0x13, 0x01, 0x02, 0x0A

// Entries 11 and 12 are the same OID: the device answers one traffic value
// there, and the first entry takes it.
constexpr OidEntry kTable[] = {
    OidEntry::Make({DREVAN}, {0x81, 0x4A, 0x04, 0x01, 0x0C, 0x01, 0x15}, 18), // CPU loading
    OidEntry::Make({DREVAN}, {0x81, 0x4A, 0x05, 0x01, 0x04, 0x01}, 17),       // memory total
    OidEntry::Make({DREVAN}, {0x81, 0x4A, 0x05, 0x01, 0x08, 0x01}, 17),       // memory free
    OidEntry::Make({DREVAN}, {0x81, 0x4A, 0x05, 0x01, 0x02, 0x01}, 17),       // I/O usage
    OidEntry::Make({DREVAN}, {0x81, 0x4E, 0x01, 0x01, 0x10, 0x01}, 17),       // temperature
    OidEntry::Make({DREVAN}, {0x81, 0x50, 0x06, 0x01, 0x09, 0x01}, 17),       // RAID level
    OidEntry::Make({DREVAN}, {0x81, 0x50, 0x05, 0x01, 0x07, 0x01}, 17),       // max. capacity
    OidEntry::Make({DREVAN}, {0x81, 0x50, 0x05, 0x01, 0x08, 0x01}, 17),       // free capacity
    OidEntry::Make({DREVAN}, {0x81, 0x4B, 0x03, 0x01, 0x05, 0x01, 0x01}, 18), // max. bandwidth
    OidEntry::Make({DREVAN}, {0x81, 0x4B, 0x04, 0x01, 0x0F, 0x01, 0x01}, 18), // bandwidth usage
    OidEntry::Make({DREVAN}, {0x00, 0x00, 0x00}, 14),                         // incoming traffic
    OidEntry::Make({DREVAN}, {0x00, 0x00, 0x00}, 14),                         // outgoing traffic
    OidEntry::Make({DREVAN}, {0x81, 0x4F, 0x01, 0x01, 0x08, 0x01}, 17),       // voltage
    OidEntry::Make({DREVAN}, {0x81, 0x4F, 0x01, 0x01, 0x09, 0x01}, 17),       // amp.
};

#undef DREVAN

// Value label of entries 4 to 14 (index 3 to 13).
constexpr int kLabels[] = {IDC_IO_USAGE,      IDC_TEMPERATURE,     IDC_RAID_LEVEL, IDC_MAX_CAPACITY,
                           IDC_FREE_CAPACITY, IDC_MAX_BANDWIDTH,   IDC_BANDWIDTH_USAGE,
                           IDC_INCOMING,      IDC_OUTGOING,        IDC_VOLTAGE,    IDC_AMP};

} // namespace

OidTable DrevanValues::Table() const
{
    return kTable;
}

QList<PollStep> DrevanValues::PollPlan(const CIPC_DEVICE &device) const
{
    QList<PollStep> plan = PageValueRules::PollPlan(device);
    plan[8].pauseBeforeMs = 2;
    return plan;
}

QList<LabelValue> DrevanValues::ApplyInteger(QByteArrayView oid, int64_t value)
{
    const int entry = FirstMatch(kTable, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, oid);
    if (entry < 0)
        return {};
    if (entry == 1) {
        m_total = value;
        return {};
    }
    if (entry == 2) {
        // An over-long INTEGER from the wire can hold any 64-bit value: a
        // difference that does not fit is no reading.
        int64_t used = 0;
        if (__builtin_sub_overflow(m_total, value, &used))
            return {};
        return {{IDC_MEMORY_USAGE, DecimalText(used)}};
    }
    return {{kLabels[entry - 3], DecimalText(value)}};
}

QList<LabelValue> DrevanValues::ApplyText(QByteArrayView oid, const QByteArray &text)
{
    if (FirstMatch(kTable, {0}, oid) != 0)
        return {};
    return {{IDC_CPU_LOADING, ReplyText(text)}};
}

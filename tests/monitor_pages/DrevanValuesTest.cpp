// The Drevan page's GETs and what each answer shows.
#include "OidText.h"
#include "monitor/pages/DrevanValues.h"

#include <gtest/gtest.h>

using namespace drevan_device_dialog;

namespace {

// Fourteen OIDs in the order the rules' table keeps them. The eleventh and twelfth are the same
// OID.
const char *const kOids[] = {
    "1.3.6.1.4.1.343.2.19.1.2.10.202.4.1.12.1.21", "1.3.6.1.4.1.343.2.19.1.2.10.202.5.1.4.1",
    "1.3.6.1.4.1.343.2.19.1.2.10.202.5.1.8.1",     "1.3.6.1.4.1.343.2.19.1.2.10.202.5.1.2.1",
    "1.3.6.1.4.1.343.2.19.1.2.10.206.1.1.16.1",    "1.3.6.1.4.1.343.2.19.1.2.10.208.6.1.9.1",
    "1.3.6.1.4.1.343.2.19.1.2.10.208.5.1.7.1",     "1.3.6.1.4.1.343.2.19.1.2.10.208.5.1.8.1",
    "1.3.6.1.4.1.343.2.19.1.2.10.203.3.1.5.1.1",   "1.3.6.1.4.1.343.2.19.1.2.10.203.4.1.15.1.1",
    "1.3.6.1.4.1.343.2.19.1.2.10.0.0.0",           "1.3.6.1.4.1.343.2.19.1.2.10.0.0.0",
    "1.3.6.1.4.1.343.2.19.1.2.10.207.1.1.8.1",     "1.3.6.1.4.1.343.2.19.1.2.10.207.1.1.9.1",
};

} // namespace

TEST(DrevanValues, TableHoldsTheDevicesOidsInOrder)
{
    DrevanValues rules;
    // The bytes are compared as spaced hex, so a mismatch points to the differing byte.
    ASSERT_EQ(rules.Table().size(), std::size(kOids));
    for (size_t i = 0; i < std::size(kOids); ++i)
        EXPECT_EQ(entryBytes(rules.Table()[i]).toHex(' '), oidBody(kOids[i]).toHex(' ')) << "entry " << i + 1;
}

TEST(DrevanValues, OnePollAsksEveryEntryWithAPauseBeforeTheNinth)
{
    DrevanValues rules;
    // Each entry is asked once, in table order. A PollStep pairs an entry index with a pause in ms
    // before it: 2 before index 8, and 0 everywhere else.
    const QList<PollStep> plan = rules.PollPlan(CIPC_DEVICE());
    ASSERT_EQ(plan.size(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(plan[i], (PollStep {i, i == 8 ? 2 : 0}));
}

TEST(DrevanValues, IntegerAnswersFillTheirLabels)
{
    struct Case
    {
        int entry;
        int64_t value;
        int label;
        const char *text;
    } const cases[] = {
        {3, 71, IDC_IO_USAGE, "71"},          {4, -5, IDC_TEMPERATURE, "-5"},
        {5, 5, IDC_RAID_LEVEL, "5"},          {6, 2000, IDC_MAX_CAPACITY, "2000"},
        {7, 1500, IDC_FREE_CAPACITY, "1500"}, {8, 1000, IDC_MAX_BANDWIDTH, "1000"},
        {9, 12, IDC_BANDWIDTH_USAGE, "12"},   {10, 345, IDC_INCOMING, "345"},
        {12, 230, IDC_VOLTAGE, "230"},        {13, 4, IDC_AMP, "4"},
        // TimeTicks stay unsigned.
        {13, 3000000000LL, IDC_AMP, "3000000000"},
    };
    // Fresh rules for each case, so no state carries from one case to the next.
    for (const Case &c : cases) {
        DrevanValues rules;
        EXPECT_EQ(rules.ApplyInteger(oidBody(kOids[c.entry]), c.value), (QList<LabelValue> {{c.label, c.text}}))
            << "entry " << c.entry + 1;
    }
}

TEST(DrevanValues, FirstMatchingEntryDecides)
{
    DrevanValues rules;
    // Both traffic entries ask the same OID: the incoming one takes it.
    EXPECT_EQ(rules.ApplyInteger(oidBody(kOids[11]), 9), (QList<LabelValue> {{IDC_INCOMING, "9"}}));
    // A longer OID that begins with an entry's bytes is that entry's.
    EXPECT_EQ(rules.ApplyInteger(oidBody("1.3.6.1.4.1.343.2.19.1.2.10.207.1.1.8.1.0"), 231),
              (QList<LabelValue> {{IDC_VOLTAGE, "231"}}));
    // An answer matches an entry only when the entry's bytes are its prefix. A sibling OID, and a
    // shorter OID that is a prefix of every entry, both give nothing.
    EXPECT_TRUE(rules.ApplyInteger(oidBody("1.3.6.1.4.1.343.2.19.1.2.10.207.1.1.7.1"), 1).isEmpty());
    EXPECT_TRUE(rules.ApplyInteger(oidBody("1.3.6.1.4.1.343.2.19"), 1).isEmpty());
}

TEST(DrevanValues, MemoryUsageIsTheTotalLessTheFreeMemory)
{
    DrevanValues rules;
    // Before any total: 0 less the value.
    EXPECT_EQ(rules.ApplyInteger(oidBody(kOids[2]), 300), (QList<LabelValue> {{IDC_MEMORY_USAGE, "-300"}}));
    // Entry 1 stores the total, 4096, and shows nothing by itself.
    EXPECT_TRUE(rules.ApplyInteger(oidBody(kOids[1]), 4096).isEmpty());
    // 4096 - 1024 = 3072. A free value above the total, 5000, gives 4096 - 5000 = -904.
    EXPECT_EQ(rules.ApplyInteger(oidBody(kOids[2]), 1024), (QList<LabelValue> {{IDC_MEMORY_USAGE, "3072"}}));
    EXPECT_EQ(rules.ApplyInteger(oidBody(kOids[2]), 5000), (QList<LabelValue> {{IDC_MEMORY_USAGE, "-904"}}));
    // Another device's free memory is never taken from this one's total.
    rules.ForgetDevice();
    // ForgetDevice set the total back to 0, so the usage is 0 - 1024.
    EXPECT_EQ(rules.ApplyInteger(oidBody(kOids[2]), 1024), (QList<LabelValue> {{IDC_MEMORY_USAGE, "-1024"}}));
    // A difference beyond 64 bits shows nothing rather than a wrapped number.
    EXPECT_TRUE(rules.ApplyInteger(oidBody(kOids[2]), INT64_MIN).isEmpty());
}

TEST(DrevanValues, OnlyTheCpuLoadingTakesAText)
{
    DrevanValues rules;
    // Entry 0 accepts only text, and entry 3 accepts only integers.
    EXPECT_EQ(rules.ApplyText(oidBody(kOids[0]), "37%"), (QList<LabelValue> {{IDC_CPU_LOADING, "37%"}}));
    EXPECT_TRUE(rules.ApplyInteger(oidBody(kOids[0]), 37).isEmpty());
    EXPECT_TRUE(rules.ApplyText(oidBody(kOids[3]), "71").isEmpty());
}

// The Halvendor page's GETs and what each answer shows.
#include "OidText.h"
#include "monitor/pages/HalvendorValues.h"
#include "platform/core/AnsiCodePage.h"

#include <gtest/gtest.h>

using namespace nas_device_dialog;

namespace {

// Gives the OID bytes of a tail under 1.3.6.1.4.1.2468.100.
QByteArray storage(const char *tail)
{
    return oidBody((QByteArray("1.3.6.1.4.1.2468.100.") + tail).constData());
}

// Twenty-three tails in table order. The index of each tail is the entry number the poll plan
// uses.
const char *const kTails[] = {
    "1.1.0",     "1.3.0",     "1.5.0",     "1.6.0",     "1.7.0",     "1.8.0",     "1.9.0",     "1.10.0",
    "2.1.0",     "2.2.0",     "2.3.1.2.1", "2.3.1.2.2", "2.3.1.2.3", "2.3.1.3.1", "2.3.1.4.1", "2.3.1.4.2",
    "2.3.1.4.3", "3.3.1.2.1", "3.3.1.3.1", "3.3.1.4.1", "3.3.1.5.1", "3.3.1.6.1", "3.3.1.7.1",
};

// Builds a device whose shown interface is number, kept in m_nV3Setting4.
CIPC_DEVICE onInterface(int number)
{
    CIPC_DEVICE device;
    device.m_nV3Setting4 = number;
    return device;
}

// Keeps only the entry indexes of a plan, dropping the pauses.
QList<int> entries(const QList<PollStep> &plan)
{
    QList<int> out;
    for (const PollStep &step : plan)
        out << step.entry;
    return out;
}

} // namespace

TEST(HalvendorValues, TableHoldsTheBoxesOidsInOrder)
{
    HalvendorValues rules;
    ASSERT_EQ(rules.Table().size(), std::size(kTails));
    for (size_t i = 0; i < std::size(kTails); ++i)
        EXPECT_EQ(entryBytes(rules.Table()[i]).toHex(' '), storage(kTails[i]).toHex(' ')) << kTails[i];
}

TEST(HalvendorValues, OnePollAsksTheShownInterfaceOnly)
{
    HalvendorValues rules;
    // Entries 0 to 9, entry 13 and entries 17 to 22 are asked on every poll.
    const QList<int> common = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const QList<int> volume = {13, 17, 18, 19, 20, 21, 22};
    // Interfaces 0 to 2 add entry 10+p and entry 14+p; for example, interface 1 adds 11 and 15.
    for (int p : {0, 1, 2})
        EXPECT_EQ(entries(rules.PollPlan(onInterface(p))), common + QList<int>({10 + p, 14 + p}) + volume) << p;
    // Any other number, whether negative or too large, adds neither entry.
    for (int p : {3, -1, 1000})
        EXPECT_EQ(entries(rules.PollPlan(onInterface(p))), common + volume) << p;
    const QList<PollStep> plan = rules.PollPlan(onInterface(0));
    // The only pause is 2 ms, before entry 8.
    for (const PollStep &step : plan)
        EXPECT_EQ(step.pauseBeforeMs, step.entry == 8 ? 2 : 0) << step.entry;
}

TEST(HalvendorValues, UpTimeInHoursMinutesAndSeconds)
{
    struct Case
    {
        int64_t hundredths;
        const char *text;
    } const cases[] = {
        {123456789, "342 hours 56 minutes 7 seconds"},
        {0, "0 hours 0 minutes 0 seconds"},
        {359999, "0 hours 59 minutes 59 seconds"},
        // TimeTicks of 2^31 and more are no negative times.
        {2147483648LL, "5965 hours 13 minutes 56 seconds"},
        {4294967295LL, "11930 hours 27 minutes 52 seconds"},
    };
    // A hundredth count is cut to whole seconds. For example, 2147483648 gives 21474836 s: 5965 h
    // use 21474000 s, which leaves 836 s, or 13 min 56 s.
    HalvendorValues rules;
    for (const Case &c : cases) {
        // 123456789 hundredths gives 1234567 s. 342 h use 1231200 s, leaving 3367 s, or 56 min 7
        // s. Entry 1.5.0 shows the same text.
        EXPECT_EQ(UpTimeText(c.hundredths), QLatin1String(c.text));
        EXPECT_EQ(rules.ApplyInteger(storage("1.5.0"), c.hundredths), (QList<LabelValue> {{IDC_UP_TIME, c.text}}));
    }
}

TEST(HalvendorValues, AnswersFillTheirLabels)
{
    HalvendorValues rules;
    // Integer entries show the number as it is, including a negative one.
    EXPECT_EQ(rules.ApplyInteger(storage("2.1.0"), 2), (QList<LabelValue> {{IDC_NETWORK_NUM, "2"}}));
    EXPECT_EQ(rules.ApplyInteger(storage("2.2.0"), -1), (QList<LabelValue> {{IDC_TEAMING_MODE, "-1"}}));
    struct Case
    {
        const char *tail;
        int label;
    } const texts[] = {
        {"1.1.0", IDC_FW_VERSION},       {"1.6.0", IDC_CPU_USAGE},       {"1.9.0", IDC_CPU_TEMP},
        {"1.10.0", IDC_TEMP},            {"2.3.1.2.1", IDC_IP_ADDRESS},  {"2.3.1.2.3", IDC_IP_ADDRESS},
        {"2.3.1.3.1", IDC_NETMASK},      {"2.3.1.4.2", IDC_MAC_ADDRESS}, {"3.3.1.2.1", IDC_VOLUME_NAME},
        {"3.3.1.3.1", IDC_RAID_TYPE},    {"3.3.1.4.1", IDC_FILE_SYSTEM}, {"3.3.1.5.1", IDC_TOTAL_SIZE},
        {"3.3.1.6.1", IDC_FREE_SIZE},    {"3.3.1.7.1", IDC_VOLUME_STATUS},
    };
    // Every text entry shows the text unchanged.
    for (const Case &c : texts)
        EXPECT_EQ(rules.ApplyText(storage(c.tail), "v1"), (QList<LabelValue> {{c.label, "v1"}})) << c.tail;
    // An integer where a text is asked, a text where a number is, or an OID
    // of no entry: nothing.
    EXPECT_TRUE(rules.ApplyInteger(storage("1.1.0"), 1).isEmpty());
    EXPECT_TRUE(rules.ApplyText(storage("1.5.0"), "1").isEmpty());
    EXPECT_TRUE(rules.ApplyText(storage("2.3.1.3.2"), "255.0.0.0").isEmpty());
}

TEST(HalvendorValues, UsedMemoryIsTheTotalLessTheFreeMemory)
{
    HalvendorValues rules;
    // The total is shown and kept. A later free value subtracts its leading integer from it and
    // keeps the " KB": 2048 - 512 = 1536.
    EXPECT_EQ(rules.ApplyText(storage("1.7.0"), "2048 KB"), (QList<LabelValue> {{IDC_TOTAL_MEM, "2048 KB"}}));
    EXPECT_EQ(rules.ApplyText(storage("1.8.0"), "512 KB"),
              (QList<LabelValue> {{IDC_FREE_MEM, "512 KB"}, {IDC_USED_MEM, "1536 KB"}}));
    // A free text with no leading number counts as 0, so the used memory equals the total.
    EXPECT_EQ(rules.ApplyText(storage("1.8.0"), "free"),
              (QList<LabelValue> {{IDC_FREE_MEM, "free"}, {IDC_USED_MEM, "2048 KB"}}));
    // A new device starts without the last one's total.
    rules.ForgetDevice();
    // With the total back at 0, the used memory is 0 - 512.
    EXPECT_EQ(rules.ApplyText(storage("1.8.0"), "512 KB"),
              (QList<LabelValue> {{IDC_FREE_MEM, "512 KB"}, {IDC_USED_MEM, "-512 KB"}}));
}

TEST(HalvendorValues, LeadingInteger)
{
    struct Case
    {
        const char *text;
        int64_t number;
    } const cases[] = {
        {"2048 KB", 2048},      {"  \t42x", 42},           {"-7 KB", -7},         {"+12", 12},
        {"KB 12", 0},           {"", 0},                   {"- 5", 0},
        {"99999999999999999999999999", 2147483647},        {"-99999999999999999999", -2147483648LL},
    };
    // Skips leading spaces and tabs, and takes a sign only when a digit follows it directly. It
    // stops at the first non-digit, gives 0 when there are no digits, and clamps to the 32-bit
    // range.
    for (const Case &c : cases)
        EXPECT_EQ(LeadingInteger(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST(HalvendorValues, ServerNameFromUtf8)
{
    // The expected texts depend on the Windows-1252 code page.
    ASSERT_EQ(platform::ansiCodePage(), QByteArray("WINDOWS-1252"));
    HalvendorValues rules;
    // UTF-8 é is two bytes and exists in the code page, so it comes through.
    EXPECT_EQ(rules.ApplyText(storage("1.3.0"), "Stockage-\xc3\xa9t\xc3\xa9"),
              (QList<LabelValue> {{IDC_SERVER_NAME, QStringLiteral(u"Stockage-été")}}));
    // What the code page lacks becomes "?"; a character cut off at the
    // text's end goes.
    EXPECT_EQ(ServerNameText("NAS-\xe5\x90\x8d"), QStringLiteral("NAS-?"));
    // Only two bytes of a three-byte UTF-8 sequence remain, so they are dropped.
    EXPECT_EQ(ServerNameText("NAS-\xe5\x90"), QStringLiteral("NAS-"));
}

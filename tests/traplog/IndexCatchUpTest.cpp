// The index catching up with a long log (after a storm or a restart) while
// the trap receiver goes on logging and Clear History may come.
#include "LogFixture.h"
#include "TrapEvent.h"

#include "engine/TrapEventIndex.h"
#include "engine/TrapHistory.h"
#include "engine/TrapLog.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

const QString kFirst = QStringLiteral("10.0.0.1");
const QString kFiller = QStringLiteral("10.0.0.2");
const QString kLast = QStringLiteral("10.0.0.3");
const QString kMeanwhile = QStringLiteral("10.0.0.4");
constexpr int kLines = 100000;
constexpr int kLinkEvent = 98;

class IndexCatchUpTest : public LogFixture
{
protected:
    // A period the index has not read: an alarm of kFirst, a storm of
    // kFiller's events, and kLast's lost link.
    void SetUp() override
    {
        LogFixture::SetUp();
        BeginTrapLogPeriod();
        std::vector<TrapSet> lines(kLines, event(kFiller, 3, 3, 3));
        lines.front() = alarm;
        lines.back() = event(kLast, kLinkEvent, 3, 2);
        AppendTrapLog(lines);
    }

    // Runs `read` on a thread of its own, returned once the read holds the log.
    std::jthread startRead(std::function<void()> read)
    {
        std::jthread reader([this, read] {
            read();
            readDone = true;
        });
        while (!readDone && !heldByAnotherThread())
            std::this_thread::yield();
        return reader;
    }

    // Runs `change` under the trap-log lock between two parts of the
    // read on `reader`'s thread; false when the read had already ended.
    bool betweenParts(const std::function<void()> &change)
    {
        while (!readDone && !heldByAnotherThread())
            std::this_thread::yield();
        platform::CAutoCriticalSection lock(&g_csTrapLog);
        if (readDone)
            return false;
        change();
        return true;
    }

    static bool heldByAnotherThread()
    {
        if (!g_csTrapLog.TryEnter())
            return true;
        g_csTrapLog.Leave();
        return false;
    }

    const TrapSet alarm = event(kFirst, 3, 3, 4);
    std::atomic<bool> readDone = false;
};

TEST_F(IndexCatchUpTest, ATrapIsLoggedWhileAStatusReadCatchesUp)
{
    TrapEventIndex &index = TrapEventIndex::instance();
    std::atomic<int> order = 0;
    int readEnded = 0;
    uint8_t first = 0;
    std::jthread reader = startRead([&] {
        first = index.latestSeverity(kFirst);
        readEnded = ++order;
    });
    ASSERT_FALSE(readDone) << "the log is read too soon to watch";
    const TrapSet meanwhile = event(kMeanwhile, 3, 3, 5);
    AppendTrapLog(&meanwhile);
    const int trapLogged = ++order;
    reader.join();
    EXPECT_LT(trapLogged, readEnded) << "the trap waited for the whole read";

    // The read's answers are those of the whole log.
    EXPECT_EQ(first, 4);
    EXPECT_EQ(index.latestSeverity(kLast), 2);
    EXPECT_EQ(GetLinkStateFromTrapLog(kLast), 1);
    EXPECT_EQ(index.latestSeverity(kMeanwhile), 5);
    // An acknowledgement reads the long period again.
    ASSERT_EQ(AcknowledgeTrapLog(alarm), TrapLogAck::Acknowledged);
    EXPECT_EQ(index.latestSeverity(kFirst), 0);
    EXPECT_EQ(index.latestSeverity(kLast), 2);
    EXPECT_EQ(index.latestSeverity(kMeanwhile), 5);
}

// A storm logged faster than a status read takes the lines in: each time
// the read holds the log (for 1000 lines), 1500 more follow.
TEST_F(IndexCatchUpTest, AStatusReadEndsWhileTrapsAreLoggedFasterThanItReads)
{
    constexpr int kLinesEachHold = 1500;
    // Three times the holds that the log of the set-up takes.
    constexpr int kStormHolds = 3 * kLines / 1000;
    TrapEventIndex &index = TrapEventIndex::instance();
    uint8_t first = 0;
    std::jthread reader = startRead([&] { first = index.latestSeverity(kFirst); });
    TrapSet trap = event(kMeanwhile, 3, 3, 5);
    trap.m_strName = QStringLiteral("u");
    trap.m_strMessage = QStringLiteral("x");
    const std::vector<TrapSet> storm(kLinesEachHold, trap);
    for (int holds = 0; !readDone && holds < kStormHolds; ++holds) {
        while (!readDone && !heldByAnotherThread())
            std::this_thread::yield();
        AppendTrapLog(storm);
    }
    EXPECT_TRUE(readDone) << "the read lasted as long as the storm";
    reader.join();
    EXPECT_EQ(first, 4);
    EXPECT_EQ(index.latestSeverity(kMeanwhile), 5);
}

TEST_F(IndexCatchUpTest, ClearHistoryDuringTheReadKeepsTheLossesOfTheWholeLog)
{
    std::jthread reader = startRead([] { GetLinkStateFromTrapLog(kFirst); });
    ASSERT_TRUE(ClearTrapLog());
    reader.join();
    EXPECT_EQ(GetLinkStateFromTrapLog(kLast), 1);
    EXPECT_EQ(TrapEventIndex::instance().latestSeverity(kLast), 2);
    EXPECT_EQ(TrapEventIndex::instance().latestSeverity(kFirst), 0);
}

// The log replaced mid-read by a longer one, whose only line of kFirst lies
// past the length of the log the read began on: the read answers from the
// whole of the log it then reads, not from as much of it as the first one had.
TEST_F(IndexCatchUpTest, AStatusReadOfALogReplacedWhileItReadsTakesInTheWholeNewLog)
{
    TrapEventIndex &index = TrapEventIndex::instance();
    uint8_t first = 0;
    std::jthread reader = startRead([&] { first = index.latestSeverity(kFirst); });
    ASSERT_TRUE(betweenParts([&] {
        ASSERT_TRUE(QFile::rename(TrapLogPath(), path("kttrap.old")));
        std::vector<TrapSet> lines(kLines + 5000, event(kFiller, 3, 3, 3));
        lines.front() = MakeStartUpRecord(g_strPeriodDate, g_strPeriodTime);
        lines.back() = event(kFirst, 3, 3, 5);
        AppendTrapLog(lines);
    })) << "the log is read too soon to watch";
    reader.join();
    EXPECT_EQ(first, 5) << "the read answered from the part of the new log as long as the old one";
    EXPECT_EQ(index.latestSeverity(kFirst), 5);
}

} // namespace

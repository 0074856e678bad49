// What one query of a storage box or server does to its node and which
// event kind it posts.
#include "engine/Node.h"
#include "engine/PollingThreadStorage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Node storageNode(uint32_t state, uint32_t failures = 0)
{
    Node node;
    node.m_cKind = NodeKind::StorageBox;
    node.m_extras.edit().m_nStorageState = state;
    node.m_extras.edit().m_nFailCount = failures;
    return node;
}

// The cycles (1-based) in which a silent box is reported lost.
std::vector<int> lostCycles(Node node, int cycles)
{
    std::vector<int> lost;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const int kind = StorageBoxStep(-1, 0, node);
        if (kind) {
            EXPECT_EQ(kind, kStorageLost);
            lost.push_back(cycle);
        }
    }
    return lost;
}

} // namespace

TEST(StorageBoxStepTest, SilentNewBoxIsLostAtOnceThenOneCycleLaterThenEvery13)
{
    EXPECT_EQ(lostCycles(storageNode(1), 42), (std::vector<int>{1, 2, 15, 28, 41}));
    // Other states than 0, 2 and 3 are lost at once too, counter unchanged.
    Node node = storageNode(7, 5);
    EXPECT_EQ(StorageBoxStep(-1, 0, node), kStorageLost);
    EXPECT_EQ(node.m_extras->m_nStorageState, 0u);
    EXPECT_EQ(node.m_extras->m_nFailCount, 5u);
}

TEST(StorageBoxStepTest, HealthyBoxIsLostOnlyAtThe17thSilentQuery)
{
    for (uint32_t state : {2u, 3u}) {
        Node node = storageNode(state);
        EXPECT_EQ(lostCycles(node, 17), (std::vector<int>{17})) << state;
        // After that it counts as a silent lost box: next report 1 cycle later.
        for (int i = 0; i < 17; ++i)
            StorageBoxStep(-1, 0, node);
        EXPECT_EQ(node.m_extras->m_nStorageState, 0u);
        EXPECT_EQ(StorageBoxStep(-1, 0, node), kStorageLost);
    }
}

TEST(StorageBoxStepTest, AnAnswerResetsTheCounterAndReportsANewStatusWord)
{
    const struct { uint32_t stateBefore; uint32_t word; int kind; } cases[] = {
        {0, 0, 0},                     // lost box back with word 0: stored, nothing posted
        {0, 1, kStorageRegained},
        {0, 2, kStorageInformation},
        {1, 0x80000000u, kStorageInformation}, // compared unsigned
        {2, 2, 0},                     // unchanged
    };
    for (const auto &c : cases) {
        Node node = storageNode(c.stateBefore, 12);
        EXPECT_EQ(StorageBoxStep(0, c.word, node), c.kind) << c.stateBefore << " " << c.word;
        EXPECT_EQ(node.m_extras->m_nStorageState, c.word);
        EXPECT_EQ(node.m_extras->m_nFailCount, 0u);
    }
    // The counter restarts: a healthy box again needs 17 silent queries.
    Node node = storageNode(2, 16);
    EXPECT_EQ(StorageBoxStep(0, 2, node), 0);
    EXPECT_EQ(lostCycles(node, 17), (std::vector<int>{17}));
}

TEST(StorageBoxStepTest, OtherResultCodesChangeNothing)
{
    for (int result : {1, -2, 255}) {
        Node node = storageNode(2, 3);
        EXPECT_EQ(StorageBoxStep(result, 1, node), 0);
        EXPECT_EQ(node.m_extras->m_nStorageState, 2u);
        EXPECT_EQ(node.m_extras->m_nFailCount, 3u);
    }
}

TEST(StorageServerStepTest, ValueChangesPostTheirKinds)
{
    const struct { uint32_t before; const char *text; uint32_t after; int kind; } cases[] = {
        {1, "2", 2, 0},
        {2, "7", 7, kStorageLost},
        {7, "0", 0, kStorageInformation},
        {0, "1", 1, kStorageRegained},
        {1, "3", 3, kStorageInformation},
        {1, "4", 4, kStorageWarning},
        {1, "5", 5, kStorageCritical},
        {1, "-1", uint32_t(-1), kStorageLost},
        {uint32_t(-1), "-1", uint32_t(-1), 0},   // unchanged negative value
        {1, "", 0, kStorageInformation},          // no answer reads as 0, never lost
        {0, "", 0, 0},
        {4, "4", 4, 0},
    };
    for (const auto &c : cases) {
        Node node;
        node.m_cKind = NodeKind::StorageServer;
        node.m_extras.edit().m_nStorageState = c.before;
        EXPECT_EQ(StorageServerStep(QString::fromLatin1(c.text), node), c.kind) << c.before << " " << c.text;
        EXPECT_EQ(node.m_extras->m_nStorageState, c.after) << c.text;
    }
}

TEST(StorageServerStepTest, DecimalTextReading)
{
    const struct { const char *text; int value; } cases[] = {
        {"5", 5}, {"  42", 42}, {"\t-3", -3}, {"+4", 4}, {"12abc", 12}, {"abc", 0}, {"", 0},
        {"-", 0}, {" - 3", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadDecimal(QString::fromLatin1(c.text)), c.value) << c.text;
}

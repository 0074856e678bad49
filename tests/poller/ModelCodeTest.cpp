/*
 * Checks that ClassifyModelCode gives each listed model code its class from 0 to 6, and gives
 * class 5 to every other code. Only an exact match counts, so the empty text and near misses also
 * get class 5.
 */
#include "engine/ModelCode.h"

#include <gtest/gtest.h>

TEST(ModelCodeTest, EveryKnownCodeAndTheRest)
{
    const struct { const char *code; int modelClass; } cases[] = {
        {"20020401", 0}, {"21020401", 0}, {"20020301", 1}, {"20040001", 2}, {"20040101", 3},
        {"10020003", 4}, {"20020101", 4}, {"20020201", 4}, {"21080117", 6},
        {"21010217", 5}, {"20010005", 5}, {"", 5}, {"?", 5},
        // Exact comparison: no prefix, no padding, no case.
        {"2002040", 5}, {"200204011", 5}, {" 20020401", 5}, {"20020401 ", 5},
    };
    // The code is streamed with a failure so the failing case is named.
    for (const auto &c : cases)
        EXPECT_EQ(ClassifyModelCode(QString::fromLatin1(c.code)), c.modelClass) << c.code;
}

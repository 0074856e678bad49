// A short run of the Sorvik pages' reply fuzz target under the normal compiler.
#include "fuzz/SorvikPagesFuzzEntries.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

TEST(SorvikFuzzReplay, SorvikPageReply)
{
    const std::vector<QByteArray> corpus = fuzzreplay::seeds(QStringLiteral("sorvik_page_reply"));
    ASSERT_FALSE(corpus.empty());
    fuzzreplay::replay(corpus, FuzzSorvikPageReply,
                       {.noiseMaxSize = 60, .alphabet = QByteArray("\x00\x01\x02\x03\x04\x05\x06\x08\x0C\x80\x81\xFF", 12)});
}

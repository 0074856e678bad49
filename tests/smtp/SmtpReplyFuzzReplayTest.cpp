// A short run of the reply parser's fuzz target under the normal compiler:
// the captured replies, all of them in one stream, mutations and noise.
#include "fuzz/FuzzEntries.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(SmtpReplyFuzzReplay, SeedsMutationsAndNoise)
{
    std::vector<QByteArray> corpus = fuzzreplay::seeds(QStringLiteral("smtp_reply"));
    ASSERT_FALSE(corpus.empty());
    QByteArray all;
    for (const QByteArray &seed : corpus)
        all += seed;
    corpus.push_back(all);
    fuzzreplay::replay(corpus, FuzzSmtpReply,
                       {.mutationsPerSeed = 1000, .noiseMaxSize = 300, .alphabet = QByteArray("\r\n- \x00" "9250x", 10)});
}

} // namespace

// A short run of the device monitor's fuzz targets under the normal compiler.
#include "fuzz/MonitorFuzzEntries.h"
#include "monitor/core/CfgData.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

using fuzzreplay::seeds;

// The bytes this table holds are given to both replays as the alphabet they draw from.
const QByteArray kFormatBytes("\x00\x01\x7F\x80\xFE\xFF", 6);

TEST(MonitorFuzzReplay, ConfigurationFile)
{
    const std::vector<QByteArray> corpus = seeds(QStringLiteral("cfg_file"));
    ASSERT_FALSE(corpus.empty());
    // Every seed must load and then save back byte for byte before replay starts, so the corpus
    // holds only whole files. The text lookup returns empty strings, so no notice text is needed.
    for (const QByteArray &seed : corpus) {
        CCfgData cfg([](UINT) { return QString(); });
        ASSERT_EQ(cfg.LoadBytes(seed), CfgFileStatus::Loaded);
        ASSERT_EQ(cfg.SaveBytes(), seed) << "a seed is a whole file as the program writes it";
    }
    // With noiseInputs at 0, only the seeds and their mutations are run.
    fuzzreplay::replay(corpus, FuzzCfgFile, {.noiseInputs = 0, .alphabet = kFormatBytes});
}

TEST(MonitorFuzzReplay, PipeRead)
{
    const std::vector<QByteArray> corpus = seeds(QStringLiteral("monitor_pipe"));
    ASSERT_FALSE(corpus.empty());
    // The pipe reader gets 3000 mutations of each seed.
    fuzzreplay::replay(corpus, FuzzMonitorPipeRead, {.mutationsPerSeed = 3000, .noiseInputs = 0, .alphabet = kFormatBytes});
}

} // namespace

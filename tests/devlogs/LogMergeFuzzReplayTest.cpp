// A short run of the log merge's fuzz target under the normal compiler: the
// seeds, mutations of them and random bytes from a fixed seed.
#include "fuzz/LogFuzzEntries.h"
#include "resources/Resources.h"
#include "tests/support/FuzzReplay.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(LogMergeFuzzReplay, SeedsMutationsAndNoise)
{
    resources::initialize();
    // The corpus is read from the source tree that VELMORA_SOURCE_DIR names, and the test needs at
    // least three seed files there.
    const QDir dir(qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/fuzz/corpus/log_merge"));
    std::vector<QByteArray> seeds;
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        seeds.push_back(file.readAll());
    }
    ASSERT_GE(seeds.size(), 3u);
    const auto run = [](const QByteArray &input) {
        FuzzLogCsvMerge(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    };
    // A fixed seed makes each run replay the same inputs, so a crash found here can be reproduced.
    std::mt19937 random(20261212);
    const char interesting[] = {',', '/', ':', '\r', '\n', '0', '9', '\0', '\xb0'};
    for (const QByteArray &seed : seeds) {
        run(seed);
        for (int k = 0; k < 150; ++k) {
            QByteArray input = seed;
            // Each copy of a seed gets 1 to 6 edits. Positions run from 1 to size−1, so the first
            // byte is never changed; in a 10-byte seed `at` lies in 1..9. Edits stop once the
            // input is down to one byte.
            for (int e = 1 + int(random() % 6); e > 0 && input.size() > 1; --e) {
                const qsizetype at = 1 + qsizetype(random() % size_t(input.size() - 1));
                switch (random() % 3) {
                case 0: input[at] = interesting[random() % sizeof interesting]; break;
                // Removes 1 to 8 bytes; a length past the end only shortens the array.
                case 1: input.remove(at, 1 + qsizetype(random() % 8)); break;
                default: input.insert(at, char(random() % 256)); break;
                }
            }
            run(input);
        }
    }
    for (int k = 0; k < 100; ++k) {
        // Noise of 0 to 299 bytes, so the empty input is tried too.
        QByteArray noise(qsizetype(random() % 300), '\0');
        for (char &c : noise)
            c = char(random() % 256);
        run(noise);
    }
}

TEST(KeptLogRowsFuzzReplay, SeedsMutationsAndNoise)
{
    const std::vector<QByteArray> corpus = fuzzreplay::seeds(QStringLiteral("kept_log_rows"));
    ASSERT_FALSE(corpus.empty());
    fuzzreplay::replay(corpus, FuzzKeptLogRows,
                       {.mutationsPerSeed = 300, .noiseInputs = 300, .alphabet = QByteArray(",/:\r\n09\0\xb0" "AD", 11)});
}

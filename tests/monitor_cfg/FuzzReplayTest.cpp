// A short run of the device monitor's fuzz targets under the normal
// compiler: the seeds, mutations of them and random inputs from a fixed
// seed. The libFuzzer builds run the same bodies under ASan and UBSan.
#include "fuzz/MonitorFuzzEntries.h"
#include "monitor/core/CfgData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

std::vector<QByteArray> seeds(const QString &folder)
{
    std::vector<QByteArray> out;
    const QDir dir(qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/fuzz/corpus/") + folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            out.push_back(file.readAll());
    }
    return out;
}

QByteArray mutate(QByteArray input, std::mt19937 &random)
{
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const auto at = [&] { return input.isEmpty() ? 0 : qsizetype(random() % size_t(input.size())); };
        switch (random() % 5) {
        case 0: if (!input.isEmpty()) input[at()] = char(random()); break;
        case 1: if (!input.isEmpty()) input[at()] = char(uint8_t(input[at()]) ^ (1u << (random() % 8))); break;
        case 2: input.truncate(at()); break;
        case 3: input.insert(at(), char(random())); break;
        case 4: if (!input.isEmpty()) input[at()] = char(std::array{0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}[random() % 6]); break;
        }
    }
    return input;
}

void replay(const std::vector<QByteArray> &corpus, void (*entry)(const uint8_t *, size_t), int mutations)
{
    std::mt19937 random(20261212);
    const auto run = [&](const QByteArray &input) {
        entry(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    };
    for (const QByteArray &seed : corpus) {
        run(seed);
        for (int k = 0; k < mutations; ++k)
            run(mutate(seed, random));
    }
}

} // namespace

TEST(MonitorFuzzReplay, ConfigurationFile)
{
    const std::vector<QByteArray> corpus = seeds(QStringLiteral("cfg_file"));
    ASSERT_FALSE(corpus.empty());
    for (const QByteArray &seed : corpus) {
        CCfgData cfg([](UINT) { return QString(); });
        ASSERT_EQ(cfg.LoadBytes(seed), CfgFileStatus::Loaded);
        ASSERT_EQ(cfg.SaveBytes(), seed) << "a seed is a whole file as the program writes it";
    }
    replay(corpus, FuzzCfgFile, 1500);
}

TEST(MonitorFuzzReplay, PipeRead)
{
    const std::vector<QByteArray> corpus = seeds(QStringLiteral("monitor_pipe"));
    ASSERT_FALSE(corpus.empty());
    replay(corpus, FuzzMonitorPipeRead, 3000);
}

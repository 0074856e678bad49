// A short run of the reply parser's fuzz target under the normal compiler:
// the captured replies, mutations of them and random bytes from a fixed seed.
#include "fuzz/FuzzEntries.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

TEST(SmtpReplyFuzzReplay, SeedsMutationsAndNoise)
{
    const QDir dir(qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/fuzz/corpus/smtp_reply"));
    std::vector<QByteArray> seeds;
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        seeds.push_back(file.readAll());
    }
    ASSERT_FALSE(seeds.empty());
    QByteArray all;
    for (const QByteArray &seed : seeds)
        all += seed;
    seeds.push_back(all);

    std::mt19937 random(20251213);
    const auto run = [](const QByteArray &input) {
        FuzzSmtpReply(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    };
    for (const QByteArray &seed : seeds) {
        run(seed);
        for (int k = 0; k < 1000; ++k) {
            QByteArray input = seed;
            for (int e = 1 + int(random() % 4); e > 0 && !input.isEmpty(); --e) {
                const qsizetype at = qsizetype(random() % size_t(input.size()));
                switch (random() % 4) {
                case 0: input[at] = char(random()); break;
                case 1: input[at] = std::array{'\r', '\n', '-', ' ', '\0', '9'}[random() % 6]; break;
                case 2: input.truncate(at); break;
                case 3: input.insert(at, input.mid(at, 8)); break;
                }
            }
            run(input);
        }
    }
    for (int k = 0; k < 2000; ++k) {
        QByteArray noise(qsizetype(random() % 300), '\0');
        for (char &c : noise)
            c = std::array{'2', '5', '0', '-', ' ', '\r', '\n', 'x'}[random() % 8];
        run(noise);
    }
}

} // namespace

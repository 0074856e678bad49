#pragma once
// A short run of a fuzz target under the normal compiler: its seed corpus,
// mutations of each seed and random inputs, all from a fixed seed so a
// failure repeats. The libFuzzer builds run the same bodies under ASan and UBSan.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace fuzzreplay {

using Entry = void (*)(const uint8_t *, size_t);

// The seeds of fuzz/corpus/<folder>; empty when the folder has none.
inline std::vector<QByteArray> seeds(const QString &folder)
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

struct Plan
{
    int mutationsPerSeed = 1500;
    int noiseInputs = 2000;
    int noiseMaxSize = 400;
    // Bytes that matter to the format, written in at random places and used
    // for noise; empty means any byte.
    QByteArray alphabet;
    unsigned randomSeed = 20261212;
};

inline char pick(std::mt19937 &random, const QByteArray &alphabet)
{
    return alphabet.isEmpty() ? char(random()) : alphabet[qsizetype(random() % size_t(alphabet.size()))];
}

// One to four edits: a random byte, a format byte, a cut, an insertion or a
// copied run.
inline QByteArray mutate(QByteArray input, std::mt19937 &random, const QByteArray &alphabet)
{
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const auto at = [&] { return input.isEmpty() ? 0 : qsizetype(random() % size_t(input.size())); };
        switch (random() % 6) {
        case 0: if (!input.isEmpty()) input[at()] = char(random()); break;
        case 1: if (!input.isEmpty()) input[at()] = char(uint8_t(input[at()]) ^ (1u << (random() % 8))); break;
        case 2: input.truncate(at()); break;
        case 3: input.insert(at(), pick(random, alphabet)); break;
        case 4: if (!input.isEmpty()) input[at()] = pick(random, alphabet); break;
        case 5: { const qsizetype from = at(); input.insert(at(), input.mid(from, 8)); break; }
        }
    }
    return input;
}

inline void replay(const std::vector<QByteArray> &corpus, Entry entry, const Plan &plan = {})
{
    std::mt19937 random(plan.randomSeed);
    const auto run = [&](const QByteArray &input) {
        entry(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    };
    for (const QByteArray &seed : corpus) {
        run(seed);
        for (int k = 0; k < plan.mutationsPerSeed; ++k)
            run(mutate(seed, random, plan.alphabet));
    }
    for (int k = 0; k < plan.noiseInputs; ++k) {
        QByteArray blob(qsizetype(random() % size_t(plan.noiseMaxSize + 1)), '\0');
        for (char &c : blob)
            c = pick(random, plan.alphabet);
        run(blob);
    }
}

} // namespace fuzzreplay

// A short run of every fuzz target under the normal compiler: the seeds,
// then mutations of them and random inputs from a fixed seed. The libFuzzer
// builds (-DVELMORA_FUZZ=ON) run the same bodies under ASan and UBSan.
#include "fuzz/FuzzEntries.h"

#include "engine/AppGlobals.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Entry = void (*)(const uint8_t *, size_t);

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
        case 4: if (!input.isEmpty()) input[at()] = char(std::array{0x00, 0x7F, 0x80, 0x81, 0x82, 0xFF}[random() % 6]); break;
        }
    }
    return input;
}

void replay(const QString &folder, Entry entry)
{
    const std::vector<QByteArray> corpus = seeds(folder);
    ASSERT_FALSE(corpus.empty()) << folder.toStdString();
    std::mt19937 random(20261212);
    const auto run = [&](const QByteArray &input) {
        entry(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    };
    for (const QByteArray &seed : corpus) {
        run(seed);
        for (int k = 0; k < 1500; ++k)
            run(mutate(seed, random));
    }
    for (int k = 0; k < 2000; ++k) {
        QByteArray blob(qsizetype(random() % 400), '\0');
        for (char &c : blob)
            c = char(random());
        run(blob);
    }
}

TEST(FuzzReplay, SnmpReplyDecoder) { replay(QStringLiteral("snmp_reply"), FuzzSnmpReply); }
TEST(FuzzReplay, TrapDecoder) { replay(QStringLiteral("trap"), FuzzTrapPdu); }
TEST(FuzzReplay, SysinfoParser) { replay(QStringLiteral("sysinfo"), FuzzSysinfo); }
TEST(FuzzReplay, StorageBoxReply) { replay(QStringLiteral("storage_reply"), FuzzStorageReply); }
TEST(FuzzReplay, MapFile)
{
    replay(QStringLiteral("map_file"), FuzzMapFile);
    platform::setMessageBoxService(nullptr);
    g_nIpMode = 1;
}
TEST(FuzzReplay, SettingsFile) { replay(QStringLiteral("settings_file"), FuzzSettingsFile); }
TEST(FuzzReplay, PipeMessages) { replay(QStringLiteral("pipe_message"), FuzzPipeMessages); }
TEST(FuzzReplay, TrapLogReader)
{
    replay(QStringLiteral("trap_log"), FuzzTrapLogReader);
    platform::overrideProgramFolder(QString());
    g_strPeriodDate.clear();
    g_strPeriodTime.clear();
}
TEST(FuzzReplay, TrapListener) { replay(QStringLiteral("trap_listener"), FuzzTrapListener); }
TEST(FuzzReplay, ForwardedTrap) { replay(QStringLiteral("forwarded_trap"), FuzzForwardedTrap); }
TEST(FuzzReplay, LanguageFile) { replay(QStringLiteral("language_file"), FuzzLanguageFile); }
TEST(FuzzReplay, CloseRequest) { replay(QStringLiteral("close_request"), FuzzCloseRequest); }
TEST(FuzzReplay, TftpExchange) { replay(QStringLiteral("tftp_exchange"), FuzzTftpExchange); }

} // namespace

// A short run of every engine fuzz target under the normal compiler.
#include "fuzz/FuzzEntries.h"
#include "tests/support/FuzzReplay.h"

#include "engine/AppGlobals.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/ProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// An empty seed folder fails the test at once, so a missing corpus cannot pass as a run that
// checked nothing. Otherwise every seed and the entry point go to the shared replay helper.
void replay(const QString &folder, fuzzreplay::Entry entry)
{
    const std::vector<QByteArray> corpus = fuzzreplay::seeds(folder);
    ASSERT_FALSE(corpus.empty()) << folder.toStdString();
    // The alphabet is built with an explicit length of 6 because its first byte is NUL, which
    // would end a plain C-string read at zero bytes.
    fuzzreplay::replay(corpus, entry, {.alphabet = QByteArray("\x00\x7F\x80\x81\x82\xFF", 6)});
}

TEST(FuzzReplay, SnmpReplyDecoder) { replay(QStringLiteral("snmp_reply"), FuzzSnmpReply); }
TEST(FuzzReplay, TrapDecoder) { replay(QStringLiteral("trap"), FuzzTrapPdu); }
TEST(FuzzReplay, SysinfoParser) { replay(QStringLiteral("sysinfo"), FuzzSysinfo); }
TEST(FuzzReplay, StorageBoxReply) { replay(QStringLiteral("storage_reply"), FuzzStorageReply); }
TEST(FuzzReplay, MapFile)
{
    replay(QStringLiteral("map_file"), FuzzMapFile);
    // After the run, the message-box service and IP mode are set to these values, so tests that
    // follow in the same process do not depend on what the map-file target left in them.
    platform::setMessageBoxService(nullptr);
    g_nIpMode = 1;
}
TEST(FuzzReplay, SettingsFile) { replay(QStringLiteral("settings_file"), FuzzSettingsFile); }
TEST(FuzzReplay, PipeMessages) { replay(QStringLiteral("pipe_message"), FuzzPipeMessages); }
TEST(FuzzReplay, TrapLogReader)
{
    replay(QStringLiteral("trap_log"), FuzzTrapLogReader);
    // Likewise, the program-folder override and the period date and time globals are cleared after
    // the trap-log run.
    platform::overrideProgramFolder(QString());
    g_strPeriodDate.clear();
    g_strPeriodTime.clear();
}
TEST(FuzzReplay, TrapListener) { replay(QStringLiteral("trap_listener"), FuzzTrapListener); }
TEST(FuzzReplay, ForwardedTrap) { replay(QStringLiteral("forwarded_trap"), FuzzForwardedTrap); }
TEST(FuzzReplay, LanguageFile) { replay(QStringLiteral("language_file"), FuzzLanguageFile); }
TEST(FuzzReplay, CloseRequest) { replay(QStringLiteral("close_request"), FuzzCloseRequest); }
TEST(FuzzReplay, TftpExchange) { replay(QStringLiteral("tftp_exchange"), FuzzTftpExchange); }
TEST(FuzzReplay, EngineReport) { replay(QStringLiteral("engine_report"), FuzzEngineReport); }

} // namespace
TEST(FuzzReplay, TrapHistoryLines) { replay(QStringLiteral("trap_history"), FuzzTrapHistoryLines); }

// A short run of every engine fuzz target under the normal compiler.
#include "fuzz/FuzzEntries.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

void replay(const QString &folder, fuzzreplay::Entry entry)
{
    const std::vector<QByteArray> corpus = fuzzreplay::seeds(folder);
    ASSERT_FALSE(corpus.empty()) << folder.toStdString();
    fuzzreplay::replay(corpus, entry, {.alphabet = QByteArray("\x00\x7F\x80\x81\x82\xFF", 6)});
}

TEST(FuzzReplay, SnmpReplyDecoder) { replay(QStringLiteral("snmp_reply"), FuzzSnmpReply); }
TEST(FuzzReplay, TrapDecoder) { replay(QStringLiteral("trap"), FuzzTrapPdu); }
TEST(FuzzReplay, SysinfoParser) { replay(QStringLiteral("sysinfo"), FuzzSysinfo); }
TEST(FuzzReplay, StorageBoxReply) { replay(QStringLiteral("storage_reply"), FuzzStorageReply); }

} // namespace
TEST(FuzzReplay, TrapHistoryLines) { replay(QStringLiteral("trap_history"), FuzzTrapHistoryLines); }

// A short run of the grid reply fuzz target under the normal compiler.
#include "fuzz/GridFuzzEntries.h"
#include "monitor/grid/ReplyTable.h"
#include "monitor/net/SnmpResponse.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(GridFuzzReplay, SnmpReplyToCell)
{
    std::vector<QByteArray> corpus = fuzzreplay::seeds(QStringLiteral("grid_reply"));
    ASSERT_FALSE(corpus.empty());
    for (const QByteArray &seed : fuzzreplay::seeds(QStringLiteral("snmp_reply")))
        corpus.push_back(seed);
    fuzzreplay::replay(corpus, FuzzGridSnmpReply,
                       {.alphabet = QByteArray("\x00\x01\x02\x03\x04\x05\x06\x2B\x30\x41\x43\x80\x81\x82\x93\x24\xA2\xA6"
                                               "\x1E\xFF",
                                               20)});
}

// The seeds are real replies of the kinds: one reads as its cell.
TEST(GridFuzzReplay, SeedsAreRepliesTheGridReads)
{
    QFile file(qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/fuzz/corpus/grid_reply/ups_input_line2.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto reply = ReadSnmpResponse(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    ASSERT_TRUE(reply);
    CInfoSnmp info;
    info.oid = reply->oid;
    info.tag = reply->tag;
    info.value = reply->value;
    EXPECT_EQ(MatchUpsReply(info.oid, GridReplyValue(info)), (ReplyCell {{33}, "230.1"}));
}

} // namespace

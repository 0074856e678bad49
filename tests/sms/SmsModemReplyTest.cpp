// Reading the modem's answers however they arrive, and the fuzz target's
// seeds and mutations of them under the normal compiler.
#include "fuzz/FuzzEntries.h"
#include "notify/SmsModemReply.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

// Cuts the bytes into reads of `piece` bytes, the last one shorter: 10 bytes in pieces of 4 arrive
// as 4, 4 and 2. `keep` is handed to the ModemReply constructor.
ModemReply fed(const QByteArray &bytes, qsizetype piece, qsizetype keep = 499)
{
    ModemReply reply(keep);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reply.Feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    return reply;
}

// -1 stands for no error code or message reference, and an empty pinCode for no +CPIN line.
struct ReplyCase
{
    const char *name;
    QByteArray bytes;
    ModemResult result;
    int errorCode;
    QByteArray pinCode;
    bool prompt;
    int reference;
};

class Replies : public testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, TheSameWhateverTheReadsCarry)
{
    const ReplyCase &c = GetParam();
    // Pieces of 1, 2 and 7 split lines and line ends at every point; 4096 delivers each case in
    // one read.
    for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(4096)}) {
        const ModemReply reply = fed(c.bytes, piece);
        EXPECT_EQ(reply.Result(), c.result) << c.name << " in pieces of " << piece;
        EXPECT_EQ(reply.ErrorCode(), c.errorCode) << c.name;
        EXPECT_EQ(reply.PinCode(), c.pinCode) << c.name;
        EXPECT_EQ(reply.Prompt(), c.prompt) << c.name;
        EXPECT_EQ(reply.MessageReference(), c.reference) << c.name;
        // Data keeps only the first `keep` bytes, 499 here.
        EXPECT_EQ(reply.Data(), c.bytes.left(499)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modem, Replies,
    testing::Values(
        ReplyCase{"ready", "AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n", ModemResult::Ok, -1, "READY", false, -1},
        ReplyCase{"puk", "AT+CPIN?\r\r\n+CPIN: SIM PUK\r\n\r\nOK\r\n", ModemResult::Ok, -1, "SIM PUK", false, -1},
        ReplyCase{"quoted code", "\r\n+CPIN: \"SIM PIN\"\r\n\r\nOK\r\n", ModemResult::Ok, -1, "SIM PIN", false, -1},
        ReplyCase{"wrong pin", "AT+CPIN=****\r\r\n+CME ERROR: 16\r\n", ModemResult::CmeError, 16, "", false, -1},
        ReplyCase{"prompt", "AT+CMGS=17\r\r\n> ", ModemResult::None, -1, "", true, -1},
        ReplyCase{"sent", "0011\x1A\r\n+CMGS: 12\r\n\r\nOK\r\n", ModemResult::Ok, -1, "", false, 12},
        ReplyCase{"refused", "\r\n+CMS ERROR: 500\r\n", ModemResult::CmsError, 500, "", false, -1},
        ReplyCase{"plain error", "AT+CMGS=17\r\r\nERROR\r\n", ModemResult::Error, -1, "", false, -1},
        // a line that has not ended yet is no answer
        ReplyCase{"mid-line", "AT+CPIN?\r\r\n+CPIN: REA", ModemResult::None, -1, "", false, -1},
        ReplyCase{"OK not ended", "AT\r\r\nOK", ModemResult::None, -1, "", false, -1},
        // the first final code counts; later lines change nothing
        ReplyCase{"after the end", "\r\nOK\r\n\r\nERROR\r\n", ModemResult::Ok, -1, "", false, -1},
        // an unsolicited line between is ignored
        ReplyCase{"unsolicited", "\r\n+CMTI: \"SM\",3\r\n\r\nRING\r\n\r\nOK\r\n", ModemResult::Ok, -1, "", false, -1},
        ReplyCase{"prompt needs a line start", "AT+CMGS=17> \r\n", ModemResult::None, -1, "", false, -1},
        ReplyCase{"huge number", "\r\n+CMS ERROR: 99999999999\r\n", ModemResult::CmsError, -1, "", false, -1}));

TEST(ModemReply, ErrorsGivenAsText)
{
    // Reads of 3 bytes split the error text across several Feed calls.
    const ModemReply reply = fed("\r\n+CME ERROR: SIM PUK required\r\n", 3);
    EXPECT_EQ(reply.Result(), ModemResult::CmeError);
    EXPECT_EQ(reply.ErrorCode(), -1);
    EXPECT_EQ(reply.ErrorText(), "SIM PUK required");
}

TEST(ModemReply, OverlongLinesAndEndlessGarbageStayBounded)
{
    // A line beyond any modem's is dropped whole: its tail cannot pass for OK.
    const ModemReply cut = fed(QByteArray(500, 'x') + "OK\r\n", 64);
    // The 500 x's with no line end exceed the line limit, so the trailing OK is dropped with them;
    // Data still holds the first 499 bytes.
    EXPECT_EQ(cut.Result(), ModemResult::None);
    EXPECT_EQ(cut.Data().size(), 499);

    // keep is 799, so Data caps at 799 bytes while Received counts on.
    ModemReply endless(799);
    const QByteArray garbage(1000, '\x7f');
    for (int i = 0; i < 100; ++i)
        endless.Feed(garbage);
    EXPECT_TRUE(endless.Overflowed());
    // Received stops one past kMaxBytes although 100,000 bytes were fed.
    EXPECT_EQ(endless.Received(), ModemReply::kMaxBytes + 1);
    EXPECT_EQ(endless.Data().size(), 799);
    endless.Feed("\r\nOK\r\n");
    // Once overflowed, even a well-formed OK no longer finishes the reply.
    EXPECT_FALSE(endless.Finished());
}

TEST(FuzzReplay, ModemReplyParser)
{
    // The seeds stored under "modem_reply" must exist, or the replay would test nothing.
    const std::vector<QByteArray> corpus = fuzzreplay::seeds(QStringLiteral("modem_reply"));
    ASSERT_FALSE(corpus.empty());
    // The first byte of an input sets the size of the reads it arrives in.
    fuzzreplay::replay(corpus, FuzzModemReply,
                       {.mutationsPerSeed = 2000, .noiseInputs = 200, .noiseMaxSize = 20000, .alphabet = "\r\n>OK+:0 "});
}

} // namespace

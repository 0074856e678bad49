// Server replies: layout, limits, and what an EHLO reply offers.
#include "platform/smtp/SmtpCapabilities.h"
#include "platform/smtp/SmtpReply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// The size is passed explicitly, so the bytes need no terminator and embedded NULs reach the
// parser.
SmtpReplyParse parse(const std::string &text, const SmtpReplyLimits &limits = {})
{
    return ParseSmtpReply(text.data(), text.size(), limits);
}

struct ReplyCase
{
    const char *name;
    std::string input;
    SmtpReplyStatus status;
    int code;
    std::vector<std::string> lines;
    // The bytes the reply used, so a caller can keep the rest for the next reply.
    size_t consumed;
};

TEST(SmtpReplyParser, Layouts)
{
    // consumed runs through the final CRLF: 21 = 3 + 1 + 15 + 2 for the greeting, and 15 + 14 + 16
    // = 45 for the multi-line reply; a following reply stays unconsumed. A reply still missing its
    // final line is Incomplete. A bare LF, a CR or NUL inside a line, letters in the code, a first
    // digit of 1 or 6, a second digit of 6, or differing codes make it Malformed.
    const std::vector<ReplyCase> cases = {
        {"one line", "220 mail.test ESMTP\r\n", SmtpReplyStatus::Complete, 220, {"mail.test ESMTP"}, 21},
        {"code alone", "250\r\n", SmtpReplyStatus::Complete, 250, {""}, 5},
        {"code and space", "354 \r\n", SmtpReplyStatus::Complete, 354, {""}, 6},
        {"multi-line", "250-mail.test\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n", SmtpReplyStatus::Complete, 250,
         {"mail.test", "STARTTLS", "AUTH LOGIN"}, 45},
        {"next reply stays", "250 OK\r\n221 Bye\r\n", SmtpReplyStatus::Complete, 250, {"OK"}, 8},
        {"half a line", "250-mail.te", SmtpReplyStatus::Incomplete, 0, {}, 0},
        {"continuation pending", "250-mail.test\r\n", SmtpReplyStatus::Incomplete, 0, {}, 0},
        {"empty", "", SmtpReplyStatus::Incomplete, 0, {}, 0},
        {"codes differ", "250-a\r\n251 b\r\n", SmtpReplyStatus::Malformed, 0, {}, 0},
        {"bare LF", "250 OK\n", SmtpReplyStatus::Malformed, 0, {}, 0},
        {"CR inside", "250 O\rK\r\n", SmtpReplyStatus::Malformed, 0, {}, 0},
        {"NUL inside", std::string("250 O\0K\r\n", 9), SmtpReplyStatus::Malformed, 0, {}, 0},
        {"short code", "25 OK\r\n", SmtpReplyStatus::Malformed, 0, {}, 0},
        {"letters", "2x0 OK\r\n", SmtpReplyStatus::Malformed, 0, {}, 0},
        {"no separator", "250OK\r\n", SmtpReplyStatus::Malformed, 0, {}, 0},
        {"first digit 1", "150 OK\r\n", SmtpReplyStatus::Malformed, 0, {}, 0},
        {"first digit 6", "650 OK\r\n", SmtpReplyStatus::Malformed, 0, {}, 0},
        {"second digit 6", "260 OK\r\n", SmtpReplyStatus::Malformed, 0, {}, 0},
        {"HTTP", "HTTP/1.1 400 Bad Request\r\n", SmtpReplyStatus::Malformed, 0, {}, 0},
    };
    for (const ReplyCase &c : cases) {
        const SmtpReplyParse result = parse(c.input);
        EXPECT_EQ(result.status, c.status) << c.name;
        // Only complete replies carry a code, lines and consumed count, so the other cases check
        // the status alone.
        if (c.status != SmtpReplyStatus::Complete)
            continue;
        EXPECT_EQ(result.reply.code, c.code) << c.name;
        EXPECT_EQ(result.consumed, c.consumed) << c.name;
        ASSERT_EQ(result.reply.lines.size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(result.reply.lines[i].toStdString(), c.lines[i]) << c.name;
    }
}

TEST(SmtpReplyParser, LimitsBoundWhatAServerCanMakeUsKeep)
{
    // Here lines may be 64 bytes including CRLF. An unterminated "250-" with 59 bytes (63) could
    // still end in time, but 64 cannot end within the limit and is refused at once. A complete
    // line with 58 text bytes is exactly 64; with 59 it is 65.
    const SmtpReplyLimits limits{64, 3, 1000};
    // A line without end longer than allowed is refused, not waited for.
    EXPECT_EQ(parse("250-" + std::string(59, 'x'), limits).status, SmtpReplyStatus::Incomplete);
    EXPECT_EQ(parse("250-" + std::string(60, 'x'), limits).status, SmtpReplyStatus::Malformed);
    EXPECT_EQ(parse("250 " + std::string(58, 'x') + "\r\n", limits).status, SmtpReplyStatus::Complete);
    EXPECT_EQ(parse("250 " + std::string(59, 'x') + "\r\n", limits).status, SmtpReplyStatus::Malformed);
    // Endless continuation lines: refused as soon as the last allowed line
    // announces another.
    EXPECT_EQ(parse("250-a\r\n250-b\r\n250 c\r\n", limits).status, SmtpReplyStatus::Complete);
    EXPECT_EQ(parse("250-a\r\n250-b\r\n", limits).status, SmtpReplyStatus::Incomplete);
    EXPECT_EQ(parse("250-a\r\n250-b\r\n250-c\r\n", limits).status, SmtpReplyStatus::Malformed);
    // The whole reply is bounded too.
    const SmtpReplyLimits small{64, 100, 40};
    std::string many;
    for (int i = 0; i < 5; ++i)
        many += "250-0123456789\r\n";
    // Five 16-byte lines make 80 bytes, over the 40-byte total, even though each line and the line
    // count are within bounds.
    EXPECT_EQ(parse(many, small).status, SmtpReplyStatus::Malformed);
}

TEST(SmtpReplyParser, TextForPeople)
{
    const auto result = parse("550-5.1.1 No such\r\n550 user \x01here\r\n");
    ASSERT_EQ(result.status, SmtpReplyStatus::Complete);
    // text() rebuilds each line with its code and "-" or " " separator, joins the lines with "\n",
    // and shows a control byte as "?". A code-only reply gives just the code, with no trailing
    // space.
    EXPECT_EQ(result.reply.text(), QString("550-5.1.1 No such\n550 user ?here"));
    EXPECT_EQ(parse("250\r\n").reply.text(), QString("250"));
}

TEST(SmtpEhloReply, OffersSeenWithoutRegardToCase)
{
    const auto offers = [](const std::string &text) {
        const auto result = parse(text);
        EXPECT_EQ(result.status, SmtpReplyStatus::Complete) << text;
        return ParseEhloReply(result.reply);
    };
    // Keywords match without regard to case, and mechanisms come back upper-cased in the order
    // offered.
    auto caps = offers("250-mail.test Hello\r\n250-SIZE 1000\r\n250-starttls\r\n250 AUTH login Plain CRAM-MD5\r\n");
    EXPECT_TRUE(caps.startTls);
    EXPECT_TRUE(caps.auth);
    EXPECT_EQ(caps.authMechanisms, (QList<QByteArray>{"LOGIN", "PLAIN", "CRAM-MD5"}));

    // "AUTH=" lines count as offers too, and a mechanism offered twice is listed once.
    caps = offers("250-mail.test\r\n250-AUTH=LOGIN NTLM\r\n250-AUTH LOGIN\r\n250 8BITMIME\r\n");
    EXPECT_FALSE(caps.startTls);
    EXPECT_EQ(caps.authMechanisms, (QList<QByteArray>{"LOGIN", "NTLM"}));

    // The greeting line names the server; it offers nothing even if it reads "AUTH".
    caps = offers("250-AUTH\r\n250 STARTTLSX\r\n");
    // The first line is skipped as the greeting. On the second, "STARTTLSX" does not match the
    // STARTTLS keyword.
    EXPECT_FALSE(caps.auth);
    EXPECT_FALSE(caps.startTls);

    // A bare AUTH line sets auth with no mechanisms.
    caps = offers("250-mail.test\r\n250 AUTH\r\n");
    EXPECT_TRUE(caps.auth);
    EXPECT_TRUE(caps.authMechanisms.isEmpty());
}

} // namespace

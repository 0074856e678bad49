// The first kit's error texts and markers, and the port text that picks TLS.
#include "platform/smtp/CSmtp.h"
#include "platform/smtp/MailCascade.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <string>

using namespace platform;

namespace {

// Builds an error from a bare code and returns its description as std::string for readable
// failures.
std::string describe(int code)
{
    return ECSmtp(code).DescribeError().toStdString();
}

TEST(ECSmtpDescribeError, EveryListedCode)
{
    // Code 0 describes as empty. "OLD" and "NTLM" are marker texts that sit among the real
    // messages. Spellings such as "reciepent" are compared as they stand.
    const std::map<int, std::string> texts = {
        {0, ""},
        {100, "Unable to initialise winsock2"},
        {101, "Wrong version of the winsock2"},
        {102, "Function send() failed"},
        {103, "Function recv() failed"},
        {104, "Function connect() failed"},
        {105, "Unable to determine remote server"},
        {106, "Invalid winsock2 socket"},
        {107, "Function hostname() failed"},
        {108, "Function ioctlsocket() failed"},
        {109, "OLD"},
        {110, "Improper IPv4 address"},
        {200, "Undefined message header"},
        {201, "Undefined mail sender"},
        {202, "Undefined message subject"},
        {203, "Undefined at least one reciepent"},
        {204, "Undefined user login"},
        {205, "Undefined user password"},
        {206, "Invalid user login or password"},
        {207, "Server returned a bad digest MD5 response"},
        {208, "Unable to determine server name for digest MD5 response"},
        {209, "Undefined recipent mail"},
        {300, "Server returned error after sending MAIL FROM"},
        {301, "Server returned error after sending EHLO"},
        {302, "Server returned error after sending AUTH PLAIN"},
        {303, "Server returned error after sending AUTH LOGIN"},
        {304, "Server returned error after sending AUTH CRAM-MD5"},
        {305, "Server returned error after sending AUTH DIGEST-MD5"},
        {306, "NTLM"},
        {307, "Server returned error after sending MD5 DIGEST"},
        {308, "Server returned error after sending DATA"},
        {309, "Server returned error after sending QUIT"},
        {310, "Server returned error after sending RCPT TO"},
        {311, "Error in message body"},
        {400, "NTLM"},
        {401, "Server is not ready"},
        {402, "Server not responding"},
        {404, "File not exist"},
        {405, "Message is too big"},
        {406, "Bad login or password"},
        {407, "Undefined xyz SMTP response"},
        {408, "Lack of memory"},
        {409, "time() error"},
        {410, "RecvBuf is empty"},
        {411, "SendBuf is empty"},
        {412, "Specified line number is out of message size"},
        {413, "NTLM"},
        {414, "SSL problem"},
        {415, "Failed to send data block"},
        {416, "NTLM"},
        {417, "OLD"},
    };
    for (const auto &[code, text] : texts)
        EXPECT_EQ(describe(code), text) << code;
    // Any code outside the table describes as "OLD", including the gaps between groups and
    // negative codes.
    for (int code : {1, 99, 111, 199, 210, 299, 312, 399, 403, 418, 1000, -1, -400})
        EXPECT_EQ(describe(code), "OLD") << code;
}

TEST(ECSmtpDescribeError, TheCoreErrorsKeepTheirMeaning)
{
    // The situations that steer the fall-back give the markers.
    EXPECT_EQ(ECSmtp(SmtpError::WaitFailed).DescribeError(), QByteArray("OLD"));
    EXPECT_EQ(ECSmtp(SmtpError::Timeout).DescribeError(), QByteArray("OLD"));
    EXPECT_EQ(ECSmtp(SmtpError::NoKnownMechanism).DescribeError(), QByteArray("OLD"));
    EXPECT_EQ(ECSmtp(SmtpError::OnlyNtlmOffered).DescribeError(), QByteArray("NTLM"));
    EXPECT_EQ(ECSmtp(SmtpError::ConnectionClosed).DescribeError(), QByteArray("NTLM"));
    EXPECT_EQ(ECSmtp(SmtpError::StartTlsNotOffered).DescribeError(), QByteArray("NTLM"));
    EXPECT_EQ(ECSmtp(SmtpError::TlsFailed).DescribeError(), QByteArray("SSL problem"));
    EXPECT_EQ(ECSmtp(SmtpError::BadLogin).DescribeError(), QByteArray("Bad login or password"));
    EXPECT_EQ(ECSmtp(SmtpError::MalformedReply).DescribeError(), QByteArray("Undefined xyz SMTP response"));
}

TEST(CSmtpSend, AnUnusableMessageFailsBeforeAnyConnection)
{
    const auto send = [](const char *sender, std::vector<const char *> recipients) {
        CSmtp mail;
        mail.SetSMTPServer("192.0.2.1", 25, true);  // never reached
        mail.SetSenderMail(sender);
        for (const char *recipient : recipients)
            mail.AddRecipient(recipient);
        return mail.Send().DescribeError().toStdString();
    };
    EXPECT_EQ(send("", {"ops@x"}), "Undefined mail sender");
    // Spaces, angle brackets and CRLF around the sender leave nothing, so it counts as undefined.
    EXPECT_EQ(send(" <>\r\n", {"ops@x"}), "Undefined mail sender");
    EXPECT_EQ(send("alarm@x", {}), "Undefined at least one reciepent");
    // A recipient made only of CRLF is rejected even though another recipient is valid.
    EXPECT_EQ(send("alarm@x", {"ops@x", "\r\n"}), "Undefined recipent mail");
}

TEST(SmtpPortText, ReadLikeAtoiAndKeptToSixteenBits)
{
    // Parsing follows atoi. It skips leading whitespace and one sign, stops at the first
    // non-digit, and gives 0 when there are no digits; only an empty text gives 25. The int is
    // then cut to 16 bits: -1 becomes 65535 and 65537 becomes 1. Out-of-range text is clamped to
    // the int limits first, so 2147483647 keeps its low bits, 65535, and -2147483648 gives 0.
    const std::map<std::string, int> ports = {
        {"", 25},      {"25", 25},       {"465", 465},   {"587", 587},       {"2525", 2525},
        {" 465", 465}, {"\t+465", 465},  {"465abc", 465}, {"abc", 0},        {"-1", 65535},
        {"65536", 0},  {"65537", 1},     {"- 5", 0},      {"99999999999", 65535}, {"-99999999999", 0},
    };
    for (const auto &[text, port] : ports)
        EXPECT_EQ(ParseSmtpPort(QString::fromStdString(text)), port) << text;

    // Only 465 selects USE_SSL. Every other port, 0 and 466 included, selects USE_TLS.
    EXPECT_EQ(SecurityTypeForPort(465), CSmtp::USE_SSL);
    for (uint16_t port : {25, 587, 2525, 0, 466})
        EXPECT_EQ(SecurityTypeForPort(port), CSmtp::USE_TLS) << port;
}

} // namespace

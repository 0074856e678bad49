// Mail hygiene and the message layout.
#include "platform/smtp/SmtpMessage.h"
#include "platform/smtp/SmtpText.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Each case pairs a header value with what StripHeaderValue must return. CR, LF, NUL and ESC
// vanish without any replacement character, while tab, trailing spaces and non-ASCII letters
// survive. So "a\r\nBcc: victim@x" becomes "aBcc: victim@x" and stays on a single header line.
TEST(SmtpText, HeaderValuesLoseLineBreaksAndControls)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"Rack 3 Warning ", "Rack 3 Warning "},
        {"a\r\nBcc: victim@x", "aBcc: victim@x"},
        {"a\rb\nc", "abc"},
        {QString("tab\tand nul") + QChar(0) + "x" + QChar(0x1B), "tab\tand nulx"},
        {QString::fromUtf8("Störung"), QString::fromUtf8("Störung")},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(StripHeaderValue(input), expected) << input.toStdString();
}

TEST(SmtpText, AddressesCannotBreakOutOfTheirBrackets)
{
    EXPECT_EQ(CleanMailAddress("ops@example.com"), QByteArray("ops@example.com"));
    EXPECT_EQ(CleanMailAddress(" ops@example.com\r\nRCPT TO:<x@y>"), QByteArray("ops@example.comRCPTTO:x@y"));
    EXPECT_EQ(CleanMailAddress("<a@b> \t"), QByteArray("a@b"));
    EXPECT_TRUE(CleanMailAddress(" \r\n<>").isEmpty());
}

// Every lone CR, lone LF and CRLF becomes exactly one CRLF. "\n\r" is two line ends (an LF, then a
// lone CR), and "\r\r\n" is a lone CR followed by a CRLF, so both give two CRLFs. Empty input
// stays empty.
TEST(SmtpText, LineEndsBecomeCrLf)
{
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"a\r\nb", "a\r\nb"},   {"a\nb", "a\r\nb"},       {"a\rb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"}, {"a\r\r\nb", "a\r\n\r\nb"}, {"\n", "\r\n"},
        {"", ""},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(NormaliseLineEnds(input), expected) << input.toStdString();
}

// DotStuff doubles a dot at the start of each line and adds a CRLF if the data lacks a final one.
// It then appends the ".\r\n" that ends the data. Dots inside a line, or after a leading space,
// stay single. Empty input gives only the terminator, and "." gives "..\r\n.\r\n".
TEST(SmtpText, DotStuffingAndTheEndOfData)
{
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"Hello\r\n", "Hello\r\n.\r\n"},
        {"Hello", "Hello\r\n.\r\n"},
        {".", "..\r\n.\r\n"},
        {"a\r\n.\r\nb", "a\r\n..\r\nb\r\n.\r\n"},
        {"a\r\n..x\r\n", "a\r\n...x\r\n.\r\n"},
        {"a.b\r\n .c\r\n", "a.b\r\n .c\r\n.\r\n"},
        {"", ".\r\n"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(DotStuff(input), expected) << input.toStdString();
}

// Decodes what EncodeHeaderText wrote: plain text, or folded encoded words.
QString decodeWords(const QByteArray &encoded)
{
    QByteArray utf8;
    // Folded words are separated by CRLF plus a space. Splitting on LF and trimming removes both
    // the CR and the fold space. Every part must be an encoded word, so this helper fails on
    // plain, unencoded output.
    for (QByteArray word : encoded.split('\n')) {
        word = word.trimmed();
        // 75 characters is the longest encoded word the check accepts, markers included.
        EXPECT_LE(word.size(), 75);
        EXPECT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.toStdString();
        // mid(10, size - 12) strips the 10-character "=?UTF-8?B?" prefix and the 2-character "?="
        // suffix, leaving only the Base64 text.
        const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        // No word may end inside a character.
        EXPECT_TRUE(QString::fromUtf8(bytes).toUtf8() == bytes) << word.toStdString();
        utf8 += bytes;
    }
    return QString::fromUtf8(utf8);
}

TEST(SmtpText, HeaderTextEncoding)
{
    EXPECT_EQ(EncodeHeaderText("UPS Rack 3 Warning "), QByteArray("UPS Rack 3 Warning "));
    EXPECT_EQ(EncodeHeaderText("a\r\nb"), QByteArray("ab"));
    EXPECT_EQ(EncodeHeaderText(""), QByteArray(""));

    // The text mixes two-, three- and four-byte UTF-8 characters with forty euro signs. It is long
    // enough to need several words, so some split points would land inside a multibyte character
    // unless the encoder avoids them.
    const QString german = QString::fromUtf8("Störung am USV 机房 – ") + QString(40, QChar(0x20AC))
                           + QString::fromUtf8("😀 Ende");
    const QByteArray encoded = EncodeHeaderText(german);
    // A CRLF followed by a space in the output shows that the encoded words were folded onto
    // continuation lines.
    EXPECT_TRUE(encoded.contains("\r\n "));
    EXPECT_EQ(decodeWords(encoded), german);

    // A long ASCII subject is folded as encoded words rather than cut.
    const QString longText(2000, QLatin1Char('x'));
    EXPECT_EQ(decodeWords(EncodeHeaderText(longText)), longText);
}

TEST(SmtpText, Mailboxes)
{
    // An empty display name gives the bare address. Otherwise the name is quoted, with backslash
    // escapes for quote and backslash, and its line breaks are dropped. A non-ASCII name becomes
    // encoded words placed before " <address>".
    EXPECT_EQ(FormatMailbox("", "a@b"), QByteArray("a@b"));
    EXPECT_EQ(FormatMailbox("UPS Alarm", "a@b"), QByteArray("\"UPS Alarm\" <a@b>"));
    EXPECT_EQ(FormatMailbox("Say \"hi\" \\ bye", "a@b"), QByteArray("\"Say \\\"hi\\\" \\\\ bye\" <a@b>"));
    EXPECT_EQ(FormatMailbox("x\r\n", "a@b"), QByteArray("\"x\" <a@b>"));
    const QByteArray encoded = FormatMailbox(QString::fromUtf8("Zürich"), "a@b");
    EXPECT_TRUE(encoded.endsWith(" <a@b>"));
    // Dropping the last 6 characters, " <a@b>", leaves only the encoded name for decodeWords.
    EXPECT_EQ(decodeWords(encoded.left(encoded.size() - 6)), QString::fromUtf8("Zürich"));
}

// A body goes as 7bit with CRLF line ends when it is ASCII without NUL and no line exceeds 990
// characters. One non-ASCII letter, a 991-character line or a NUL switches it to Base64. The
// Base64 lines are at most 77 bytes counting the CR.
TEST(SmtpText, BodiesGoAsSevenBitOrBase64)
{
    auto body = EncodeBody("Date: 01/02/2025\nSeverity: Warning");
    EXPECT_EQ(body.transferEncoding, QByteArray("7bit"));
    EXPECT_EQ(body.data, QByteArray("Date: 01/02/2025\r\nSeverity: Warning"));

    for (const QString &text : {QString::fromUtf8("Störung"), QString(991, QLatin1Char('x')),
                                QString("nul") + QChar(0)}) {
        body = EncodeBody(text);
        EXPECT_EQ(body.transferEncoding, QByteArray("base64"));
        for (const QByteArray &line : body.data.split('\n'))
            EXPECT_LE(line.size(), 77);
        EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(body.data)), text);
    }
    // 990 characters is the longest line still sent as 7bit, one below the 991 case that forced
    // Base64.
    EXPECT_EQ(EncodeBody(QString(990, QLatin1Char('x'))).transferEncoding, QByteArray("7bit"));
}

// The expected bytes fix the header order: Date, From, To, Subject, the extra headers, then the
// three MIME headers, a blank line and the body. A second To address is folded onto a continuation
// line after the comma.
TEST(SmtpMessageLayout, HeadersAndBody)
{
    MailMessage message;
    message.from = {"Velmora", "alarm@example.com"};
    message.to = {{"", "ops@example.com"}, {"Night Shift", "night@example.com"}};
    message.bcc = {{"", "secret@example.com"}};
    // The CRLF in the subject is stripped, so "Bcc:" stays inside the Subject line instead of
    // starting a header of its own.
    message.subject = "UPS\r\nBcc: injected@example.com";
    // The leading dot of the second line comes out unstuffed, since the layout only turns line
    // ends into CRLF.
    message.body = "line 1\n.line 2";
    message.extraHeaders = {{"X-Priority", "3 (Normal)"}};
    // QTimeZone(3600) is a fixed offset one hour east, printed as "+0100".
    const QDateTime when(QDate(2025, 12, 13), QTime(10, 4, 5), QTimeZone(3600));

    EXPECT_EQ(FormatMailMessage(message, when), QByteArray("Date: Sat, 13 Dec 2025 10:04:05 +0100\r\n"
                                                           "From: \"Velmora\" <alarm@example.com>\r\n"
                                                           "To: ops@example.com,\r\n \"Night Shift\" <night@example.com>\r\n"
                                                           "Subject: UPSBcc: injected@example.com\r\n"
                                                           "X-Priority: 3 (Normal)\r\n"
                                                           "MIME-Version: 1.0\r\n"
                                                           "Content-Type: text/plain; charset=UTF-8\r\n"
                                                           "Content-Transfer-Encoding: 7bit\r\n"
                                                           "\r\n"
                                                           "line 1\r\n.line 2"));
    // Envelope recipients list the To addresses first, then Bcc. The Bcc address appears only here
    // and never in the formatted headers.
    EXPECT_EQ(EnvelopeRecipients(message),
              (std::vector<QByteArray>{"ops@example.com", "night@example.com", "secret@example.com"}));

    // With no To address left, the To header reads "undisclosed-recipients:;" and the Bcc address
    // is still absent from the message text.
    message.to.clear();
    const QByteArray onlyBcc = FormatMailMessage(message, when);
    EXPECT_TRUE(onlyBcc.contains("\r\nTo: undisclosed-recipients:;\r\n"));
    EXPECT_FALSE(onlyBcc.contains("secret"));
}

TEST(SmtpMessageLayout, DatesWestOfGreenwich)
{
    // -(5 * 3600 + 30 * 60) = -19800 seconds prints as "-0530": a sign, then hours and minutes,
    // not a decimal fraction of hours.
    EXPECT_EQ(FormatMailDate(QDateTime(QDate(2024, 2, 29), QTime(23, 0, 9), QTimeZone(-(5 * 3600 + 30 * 60)))),
              QByteArray("Thu, 29 Feb 2024 23:00:09 -0530"));
}

} // namespace

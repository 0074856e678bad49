/*
 * Maps the mail kit's English error texts to string ids by their position in one table, and loads
 * the text of that id in the program's language. The table's order fixes the ids: a text inserted
 * or removed moves every id after it.
 */
#include "notify/EventMailError.h"

#include "engine/LangString.h"

#include <array>

namespace {

// The text at index i has kFirstId + i, so "Function send() failed", at index 2, has 60939.
constexpr UINT kFirstId = 60937;

// In the order of their ids, from kFirstId on.
constexpr std::array<const char *, 46> kEnglish = {
    "Unable to initialise winsock2",
    "Wrong version of the winsock2",
    "Function send() failed",
    "Function recv() failed",
    "Function connect() failed",
    "Unable to determine remote server",
    "Invalid winsock2 socket",
    "Function hostname() failed",
    "Function ioctlsocket() failed",
    "Improper IPv4 address",
    "Undefined message header",
    "Undefined mail sender",
    "Undefined message subject",
    "Undefined at least one reciepent",
    "Undefined recipent mail",
    "Undefined user login",
    "Undefined user password",
    "Invalid user login or password",
    "Server returned a bad digest MD5 response",
    "Unable to determine server name for digest MD5 response",
    "Server returned error after sending MAIL FROM",
    "Server returned error after sending EHLO",
    "Server returned error after sending AUTH PLAIN",
    "Server returned error after sending AUTH LOGIN",
    "Server returned error after sending AUTH CRAM-MD5",
    "Server returned error after sending AUTH DIGEST-MD5",
    "Server returned error after sending MD5 DIGEST",
    "Server returned error after sending DATA",
    "Server returned error after sending QUIT",
    "Server returned error after sending RCPT TO",
    "Error in message body",
    "Server is not ready",
    "Server not responding",
    "File not exist",
    "Message is too big",
    "Bad login or password",
    "Undefined xyz SMTP response",
    "Lack of memory",
    "time() error",
    "RecvBuf is empty",
    "SendBuf is empty",
    "Specified line number is out of message size",
    "SSL problem",
    "Failed to send data block",
    "AUTH LOGIN is not supported by the server",
    "Undefined error id",
};

} // namespace

std::optional<UINT> SmtpErrorStringId(const QString &english)
{
    // A linear search with an exact, case-sensitive compare; a text with extra spaces or another
    // case finds no id.
    for (size_t i = 0; i < kEnglish.size(); ++i)
        if (english == QLatin1String(kEnglish[i]))
            return kFirstId + UINT(i);
    return std::nullopt;
}

QString TranslateSmtpError(const QString &english)
{
    const auto id = SmtpErrorStringId(english);
    // Texts not in the table pass through in English.
    return id ? LoadLangString(*id) : english;
}

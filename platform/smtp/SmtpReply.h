#pragma once
// Server replies (RFC 5321 4.2): one or more lines "NNN-text" ending with
// "NNN text" or "NNN", each closed by CR LF. The peer is not trusted: the
// parser is strict about the layout and bounded in what it keeps.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <vector>

namespace platform {

struct SmtpReply
{
    int code = 0;
    // The text of each line after the code and its separator, without CR LF.
    std::vector<QByteArray> lines;

    // The reply as a person reads it: every line with its code, joined by
    // line feeds; bytes outside printable ASCII become "?".
    QString text() const;
};

struct SmtpReplyLimits
{
    size_t maxLineBytes = 8192;   // CR LF included; NTLM challenges need room
    size_t maxLines = 200;
    size_t maxReplyBytes = 65536;
};

enum class SmtpReplyStatus {
    Complete,    // `reply` and `consumed` are set
    Incomplete,  // more bytes are needed; nothing is consumed
    Malformed,   // not a reply, or over the limits: the connection is unusable
};

struct SmtpReplyParse
{
    SmtpReplyStatus status = SmtpReplyStatus::Incomplete;
    SmtpReply reply;
    size_t consumed = 0;  // bytes of the complete reply at the start of the input
};

// The first reply at the start of `data`. Bytes after it stay unread.
SmtpReplyParse ParseSmtpReply(const char *data, size_t size, const SmtpReplyLimits &limits = {});

} // namespace platform

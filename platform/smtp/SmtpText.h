#pragma once
// Mail hygiene: what goes into a header or a DATA block cannot end a line,
// start a command or smuggle in a header, whatever the settings hold.
#include <QByteArray>
#include <QString>

namespace platform {

// A header value or display name: CR, LF and the other control characters
// but TAB are removed.
QString StripHeaderValue(const QString &text);

// A mailbox for the envelope and the headers: controls, spaces and the
// angle brackets are removed, so "MAIL FROM:<...>" cannot be broken out of.
QByteArray CleanMailAddress(const QByteArray &address);

// CR LF, a lone CR and a lone LF all become CR LF.
QByteArray NormaliseLineEnds(const QByteArray &text);

// The DATA block for a message whose lines end in CR LF: a line that starts
// with "." gets another, the last line is closed, and "." CR LF ends it.
QByteArray DotStuff(const QByteArray &crlfText);

// Unstructured header text (Subject): printable ASCII as it stands, anything
// else as RFC 2047 encoded words in UTF-8, folded. Strips the value first.
QByteArray EncodeHeaderText(const QString &text);

// A display name: a quoted string in ASCII, else encoded words.
QByteArray EncodeDisplayName(const QString &name);

// "name <address>", or the bare address without a name.
QByteArray FormatMailbox(const QString &name, const QByteArray &address);

// A body for the wire: its transfer encoding and its lines in CR LF. Plain
// ASCII with lines of at most 990 bytes goes as "7bit", anything else as
// "base64", so no server has to handle 8-bit data.
struct EncodedBody
{
    QByteArray transferEncoding;
    QByteArray data;
};
EncodedBody EncodeBody(const QString &body);

} // namespace platform

/*
 * Parses the text forms of an IPv6 address. The optional brackets with a port are removed first,
 * then the scope after '%'. Each is checked by a small helper and then dropped, and the bare
 * address goes to inet_pton. For example, "[fe80::1%eth0]:8080" is reduced to "fe80::1".
 */
#include "platform/core/AddressText.h"

#include <arpa/inet.h>
#include <algorithm>

namespace platform {
namespace {

bool isScope(const QString &scope)
{
    // A scope must have 1 to 15 characters, each an ASCII letter or digit, '_', '-' or '.'.
    return !scope.isEmpty() && scope.size() < 16 && std::all_of(scope.begin(), scope.end(), [](QChar c) {
        return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'-' || c == u'.';
    });
}

bool isPort(const QString &port)
{
    bool ok = false;
    const uint value = port.toUInt(&ok, 10);
    // The value must fit in 16 bits, and every character must also be a digit. A text such as ""
    // or "70000" fails.
    return ok && value <= 0xFFFF && std::all_of(port.begin(), port.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

bool parseIPv6Address(const QString &text, Ipv6Bytes *bytes)
{
    QString address = text;
    if (address.startsWith(u'[')) {
        const qsizetype close = address.indexOf(u']');
        if (close < 0)
            return false;
        const QString rest = address.mid(close + 1);
        // Text after ']' must be empty or a colon followed by a port, so "[::1]:" and "[::1]x" are
        // refused.
        if (!rest.isEmpty() && !(rest.startsWith(u':') && isPort(rest.mid(1))))
            return false;
        address = address.mid(1, close - 1);
    }
    const qsizetype percent = address.indexOf(u'%');
    if (percent >= 0) {
        if (!isScope(address.mid(percent + 1)))
            return false;
        address.truncate(percent);
    }
    Ipv6Bytes parsed{};
    // On failure `bytes` is left as it was; it is written only after inet_pton succeeds.
    if (inet_pton(AF_INET6, address.toLatin1().constData(), parsed.data()) != 1)
        return false;
    *bytes = parsed;
    return true;
}

} // namespace platform

/*
 * Address text helpers: strips leading zeros from dotted IPv4 octets, tests for an "fe" prefix,
 * and checks that a text is an address literal of the map's family, with a shared test for four
 * short digit groups.
 */
#include "engine/DeviceAddressText.h"

#include <QStringList>
#include <arpa/inet.h>

namespace {

bool isDottedOctets(const QStringList &parts)
{
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return false;
    }
    return true;
}

} // namespace

void StripAddressLeadingZeros(QString &address)
{
    QStringList parts = address.split(u'.');
    if (!isDottedOctets(parts))
        return;
    for (QString &part : parts) {
        while (part.size() > 1 && part.front() == u'0')
            part.remove(0, 1);
    }
    address = parts.join(u'.');
}

bool IsLinkLocalPrefix(const QString &address)
{
    // Any text whose first two characters are f and e, in either case, counts.
    return address.left(2).compare(QLatin1String("fe"), Qt::CaseInsensitive) == 0;
}

bool IsAddressLiteralOf(const QString &text, bool ipv4Map)
{
    // 45 characters is the longest IPv6 text, INET6_ADDRSTRLEN less its NUL.
    if (text.isEmpty() || text.size() > 45)
        return false;
    const QByteArray latin = text.toLatin1();
    // The round trip rejects any character outside Latin-1 before inet_pton sees the bytes.
    if (QString::fromLatin1(latin) != text)
        return false;
    unsigned char buffer[16];
    if (ipv4Map)
        return isDottedOctets(text.split(u'.')) && inet_pton(AF_INET, latin.constData(), buffer) == 1;
    return inet_pton(AF_INET6, latin.constData(), buffer) == 1;
}

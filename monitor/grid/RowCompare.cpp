#include "monitor/grid/RowCompare.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>

namespace {

// Host order; a text that is no dotted IPv4 address (an IPv6 one) sorts last.
uint32_t ipv4Key(const QString &text)
{
    in_addr address {};
    if (inet_pton(AF_INET, text.left(99).toLatin1().constData(), &address) != 1)
        return 0xFFFFFFFFu;
    return ntohl(address.s_addr);
}

// The number the text begins with; 0 for text that is no number.
double numberOf(const QString &text)
{
    return std::strtod(text.toLatin1().constData(), nullptr);
}

template<typename T>
int order(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

int CompareCells(int compareKind, int colType, const QString &a, const QString &b)
{
    if (compareKind != 2) {
        const int c = QString::compare(a, b, Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (colType == 30)
        return order(ipv4Key(a), ipv4Key(b));
    if (colType < 31)
        return 0;
    return order(numberOf(a), numberOf(b));
}

QString DeviceWebPage(const QString &address)
{
    const QByteArray text = address.toLatin1();
    if (text.isEmpty() || text.size() > 45 || address != QString::fromLatin1(text))
        return {};
    in_addr v4 {};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return QStringLiteral("http://") + address;
    in6_addr v6 {};
    if (inet_pton(AF_INET6, text.constData(), &v6) == 1)
        return QStringLiteral("http://[") + address + u']';
    return {};
}

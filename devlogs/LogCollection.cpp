/*
 * Holds the two fixed collection descriptions, each built once on its first call as a function
 * static, and the address checks and page address built from a device's address.
 */
#include "devlogs/LogCollection.h"

#include "engine/SystemLog.h"

#include <arpa/inet.h>

const LogCollection &adapterLogCollection()
{
    static const LogCollection collection{
        LogVariant::Adapter,
        QStringLiteral("SOFTWARE\\Tollary_Velmora\\LogView"),
        QStringLiteral("Log View Path"),
        QStringLiteral("UPS_"),
        QString(),
        QStringLiteral("_temp"),
        {QStringLiteral("00020001"), QStringLiteral("10020001"), QStringLiteral("20020001"), QStringLiteral("2101000F"),
         QStringLiteral("21020001"), QStringLiteral("21010217")},
        kSysLogAdapterLogSwitched,
        kSysLogAdapterLogMinutes,
    };
    return collection;
}

const LogCollection &atsLogCollection()
{
    static const LogCollection collection{
        LogVariant::Ats,
        QStringLiteral("SOFTWARE\\Tollary_Velmora\\ATSLog"),
        QStringLiteral("ATS Log Path"),
        QStringLiteral("ATS_"),
        QStringLiteral("ATS_"),
        QStringLiteral("_tempATS"),
        {QStringLiteral("21080117")},
        kSysLogAtsLogSwitched,
        kSysLogAtsLogMinutes,
    };
    return collection;
}

bool isAddressLiteral(const QString &address)
{
    const QByteArray text = address.toLatin1();
    // 45 characters is the longest text form of an IPv6 address (with an IPv4 tail), so longer
    // input is refused before inet_pton.
    if (text.size() != address.size() || text.isEmpty() || text.size() > 45)
        return false;
    // 16 bytes hold either binary form: 4 for IPv4, 16 for IPv6.
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.constData(), buffer) == 1 || inet_pton(AF_INET6, text.constData(), buffer) == 1;
}

QString pageUrl(const QString &address, LogPageKind kind)
{
    const QString host = address.contains(u':') ? u'[' + address + u']' : address;
    return QStringLiteral("http://") + host + QStringLiteral("/Page/Page/") + pageFileName(kind);
}

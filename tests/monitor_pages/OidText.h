#pragma once
// An OID's BER body, without its first byte 0x2B, from its dotted text, as
// the device pages send and compare it: written from the encoding rules, not
// from the pages' tables.
#include "monitor/pages/OidTable.h"

#include <QByteArray>
#include <QStringList>

inline QByteArray oidBody(const char *dotted)
{
    const QStringList arcs = QString::fromLatin1(dotted).split(u'.');
    QByteArray body;
    for (qsizetype i = 2; i < arcs.size(); ++i) {
        quint64 arc = arcs[i].toULongLong();
        QByteArray bytes(1, char(arc & 0x7F));
        while (arc >>= 7)
            bytes.prepend(char(0x80 | (arc & 0x7F)));
        body += bytes;
    }
    return body;
}

inline QByteArray entryBytes(const OidEntry &entry)
{
    return QByteArray(reinterpret_cast<const char *>(entry.bytes.data()), entry.length);
}

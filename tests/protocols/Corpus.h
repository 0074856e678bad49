#pragma once
// Real datagrams captured from net-snmp, kept as fuzz seeds in the tree.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

inline QByteArray corpusFile(const QString &folder, const QString &name)
{
    QFile file(qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/fuzz/corpus/") + folder
               + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline const uint8_t *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const uint8_t *>(data.constData());
}

#pragma once
// TEMPORARY until the core code page conversion lands.
#include <QByteArray>
#include <QString>
inline QByteArray toAnsiText(const QString &text) { return text.toLatin1(); }
inline QString fromAnsiText(const QByteArray &bytes) { return QString::fromLatin1(bytes); }

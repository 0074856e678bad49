#pragma once
// The registry store's file: its in-memory form and its byte format, in one
// place.
#include "platform/core/WinTypes.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace platform {

struct RegistryValue
{
    QString name;
    DWORD type = 0;
    QByteArray data;
};

struct RegistryKey
{
    QString path; // components joined by "\", as first written
    std::vector<RegistryValue> values;

    RegistryValue *findValue(const QString &name);
};

struct RegistryData
{
    std::vector<RegistryKey> keys;

    // The key listed with `path`, null when none is. Names compare without
    // case, as the Windows registry does, and empty components ("A\\B",
    // a trailing "\") do not count.
    RegistryKey *findKey(const QString &path);
    // Whether the key exists: listed itself, or above a listed key. A file
    // written by hand may list only the deepest keys, and on Windows a
    // key's parents exist when the key does.
    bool hasKey(const QString &path) const;
};

// The file's text; parse() gives back exactly what serialize() was given.
QByteArray serializeRegistry(const RegistryData &data);
// Null, with the reason in `problem`, when `bytes` is not a store file.
std::optional<RegistryData> parseRegistry(const QByteArray &bytes, QString *problem);

} // namespace platform

#pragma once
// A stored map that the console opens at start: the map file and the
// registry values that name it. The registry follows XDG_CONFIG_HOME, so
// the caller points it at its own folder first.
#include "engine/OrbaMap.h"
#include "platform/core/Registry.h"

#include <QList>
#include <QString>

namespace autoloadmap {

// Empty on success, else what failed.
inline QString store(const QString &path, const QList<Node> &nodes)
{
    OrbaMap map;
    map.m_nodeList = nodes;
    QString error;
    if (!map.WriteMapFile(path, &error))
        return QStringLiteral("cannot write the map: ") + error;
    platform::HKEY key = 0;
    if (platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\LoadMap"), &key)
        != platform::ERROR_SUCCESS)
        return QStringLiteral("cannot create the LoadMap key");
    // UTF-16 with its NUL, as the console reads it.
    const auto setText = [key](const QString &name, const QString &text) {
        return platform::RegSetValueEx(key, name, platform::REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()),
                                       DWORD((text.size() + 1) * 2))
               == platform::ERROR_SUCCESS;
    };
    const bool stored = setText(QStringLiteral("EnableAutoLoad"), QStringLiteral("enable"))
                        && setText(QStringLiteral("MapFilePath"), path);
    platform::RegCloseKey(key);
    return stored ? QString() : QStringLiteral("cannot store the LoadMap values");
}

} // namespace autoloadmap

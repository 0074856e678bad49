#include "engine/OrbaDocumentLoadMap.h"

#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "platform/core/Registry.h"

namespace {

const QString kRootKey = QStringLiteral("SOFTWARE\\Tollary_Velmora");

// A REG_SZ value of `key` into a buffer of 260 bytes, cut after the stored
// characters; false when it cannot be read.
bool readText(platform::HKEY key, const QString &name, QString *text)
{
    BYTE buffer[260];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (platform::RegQueryValueEx(key, name, &type, buffer, &size) != platform::ERROR_SUCCESS || type != platform::REG_SZ)
        return false;
    const QString stored = QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), size / 2);
    *text = stored.left(stored.indexOf(QChar(u'\0')));
    return true;
}

void writeText(platform::HKEY key, const QString &name, const QString &text)
{
    platform::RegSetValueEx(key, name, platform::REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()),
                            DWORD(text.size() * 2));
}

} // namespace

bool ReadLoadMapSettings()
{
    platform::HKEY root = 0;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, kRootKey, &root) != platform::ERROR_SUCCESS)
        return false;
    platform::HKEY loadMap = 0;
    g_bAutoLoadMap = 0;
    g_strMapFilePath.clear();
    if (platform::RegOpenKeyEx(root, QStringLiteral("LoadMap"), &loadMap) == platform::ERROR_SUCCESS) {
        QString text;
        g_bAutoLoadMap = readText(loadMap, QStringLiteral("EnableAutoLoad"), &text) && text == QStringLiteral("enable");
        if (!readText(loadMap, QStringLiteral("MapFilePath"), &g_strMapFilePath))
            g_strMapFilePath.clear();
        platform::RegCloseKey(loadMap);
    }
    platform::RegCloseKey(root);
    return true;
}

void SaveLoadMapSettings()
{
    // Each write flushes the settings file to disk: the window goes on meanwhile.
    platform::RegWriteInBackground([autoLoad = g_bAutoLoadMap != 0, path = g_strMapFilePath] {
        platform::HKEY loadMap = 0;
        // No installer made the key here: the first save makes it.
        if (platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, kRootKey + QStringLiteral("\\LoadMap"), &loadMap)
            != platform::ERROR_SUCCESS)
            return;
        writeText(loadMap, QStringLiteral("EnableAutoLoad"), autoLoad ? QStringLiteral("enable") : QStringLiteral("disable"));
        if (path.size() > 1)
            writeText(loadMap, QStringLiteral("MapFilePath"), path);
        platform::RegCloseKey(loadMap);
    });
}

UINT FirstMapMessage()
{
    if (!g_bAutoLoadMap)
        return WM_NEW_DEFAULT_MAP;
    return g_strMapFilePath.size() > 1 ? WM_AUTOLOAD_MAP : 0;
}

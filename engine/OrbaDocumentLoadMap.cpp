/*
 * Reads and writes the two map auto-load values under the program's key, and picks the first
 * message start-up posts. A read runs on the calling thread and sets the globals only when the
 * root key opens. A save copies the globals at the call, then writes them from the background
 * writer, which creates the LoadMap subkey when it is missing.
 */
#include "engine/OrbaDocumentLoadMap.h"

#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "platform/core/RegKey.h"

namespace {

const QString kRootKey = QStringLiteral("SOFTWARE\\Tollary_Velmora");
constexpr qsizetype kTextBytes = 260;

} // namespace

bool ReadLoadMapSettings()
{
    const platform::RegKey root(kRootKey);
    if (!root.IsOpen())
        return false;
    const platform::RegKey loadMap(QStringLiteral("LoadMap"), root.Handle());
    // ReadText yields an optional text; a missing or unreadable value compares unequal to
    // "enable", so auto-load is then off.
    g_bAutoLoadMap = loadMap.ReadText(QStringLiteral("EnableAutoLoad"), kTextBytes) == QStringLiteral("enable");
    // A value that could not be read empties the stored path.
    g_strMapFilePath = loadMap.ReadText(QStringLiteral("MapFilePath"), kTextBytes).value_or(QString());
    return true;
}

void SaveLoadMapSettings()
{
    // Each write flushes the settings file to disk: the window goes on meanwhile.
    platform::RegWriteInBackground([autoLoad = g_bAutoLoadMap != 0, path = g_strMapFilePath] {
        // No installer made the key here: the first save makes it.
        platform::RegKey loadMap(kRootKey + QStringLiteral("\\LoadMap"), platform::HKEY_LOCAL_MACHINE,
                                 platform::RegKey::Mode::Create);
        if (!loadMap.IsOpen())
            return;
        loadMap.WriteText(QStringLiteral("EnableAutoLoad"), autoLoad ? QStringLiteral("enable") : QStringLiteral("disable"));
        // A path of zero or one character is not written, so the value already stored there stays.
        if (path.size() > 1)
            loadMap.WriteText(QStringLiteral("MapFilePath"), path);
    });
}

UINT FirstMapMessage()
{
    if (!g_bAutoLoadMap)
        return WM_NEW_DEFAULT_MAP;
    // Example: auto-load on with a one-character path gives 0, so nothing is asked first.
    return g_strMapFilePath.size() > 1 ? WM_AUTOLOAD_MAP : 0;
}

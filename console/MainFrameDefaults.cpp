// The registry keys and log defaults that the main window makes sure of at
// every start.
#include "console/MainFrameWnd.h"

#include "engine/ConsoleHelpers.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegKey.h"

namespace {

using platform::RegKey;

// Whether the value is stored, whatever its type or size: a value that is
// there, even a damaged one, is the user's and is not replaced.
bool exists(const RegKey &key, const QString &name)
{
    DWORD type = 0;
    DWORD size = 0;
    const platform::LSTATUS status = platform::RegQueryValueEx(key.Handle(), name, &type, nullptr, &size);
    return status == platform::ERROR_SUCCESS || status == platform::ERROR_MORE_DATA;
}

bool writeWhenMissing(RegKey &key, const QString &name, const QString &text, bool withNul)
{
    return exists(key, name) || key.WriteText(name, text, withNul);
}

// One of the two log keys: "SaveLog" and "WaitTime" and the log folder,
// each only when missing, so a folder chosen in the log settings lasts.
bool logDefaults(const QString &keyName, const QString &pathName, const QString &path)
{
    RegKey key(keyName, platform::HKEY_LOCAL_MACHINE, RegKey::Mode::Create);
    return key.IsOpen() && writeWhenMissing(key, QStringLiteral("SaveLog"), QStringLiteral("enable"), false)
        && writeWhenMissing(key, pathName, path, true)
        && writeWhenMissing(key, QStringLiteral("WaitTime"), QStringLiteral("60"), false);
}

bool createKey(const QString &name)
{
    return RegKey(name, platform::HKEY_LOCAL_MACHINE, RegKey::Mode::Create).IsOpen();
}

} // namespace

BOOL CMainFrameWnd::RegisterDefaults()
{
    const QString root = QStringLiteral("SOFTWARE\\Tollary_Velmora\\");
    // The log folders on drive C belong to one Windows version only.
    const bool driveC = GetWindowsVersionClass() == 4;
    const QString folder = platform::programFolder();
    return createKey(root + QStringLiteral("E-Mail")) && createKey(root + QStringLiteral("SMS"))
        && logDefaults(root + QStringLiteral("LogView"), QStringLiteral("Log View Path"),
                       driveC ? QStringLiteral("c:\\VelmoraLog") : folder)
        && logDefaults(root + QStringLiteral("ATSLog"), QStringLiteral("ATS Log Path"),
                       driveC ? QStringLiteral("c:\\VelmoraATSLog") : folder);
}

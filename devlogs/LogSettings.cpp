#include "devlogs/LogSettings.h"

#include "platform/core/Registry.h"

using namespace platform;

namespace {

constexpr DWORD kTextChars = 260; // 259 characters and the terminator

std::optional<QString> readText(HKEY key, const QString &name)
{
    char16_t buffer[kTextChars] = {};
    DWORD type = 0;
    DWORD size = sizeof buffer;
    if (RegQueryValueEx(key, name, &type, reinterpret_cast<BYTE *>(buffer), &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    const QString text = QString::fromUtf16(buffer, qsizetype(size / 2));
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

} // namespace

std::optional<LogSettings> readLogSettings(const LogCollection &collection)
{
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, collection.settingsKey, &key) != ERROR_SUCCESS)
        return std::nullopt;
    LogSettings settings;
    settings.saveLog = readText(key, QStringLiteral("SaveLog"));
    settings.folder = readText(key, collection.folderValue);
    settings.waitTime = readText(key, QStringLiteral("WaitTime"));
    RegCloseKey(key);
    return settings;
}

bool writeLogSetting(const LogCollection &collection, const QString &name, const QString &text)
{
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, collection.settingsKey, &key) != ERROR_SUCCESS)
        return false;
    const bool written = RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()),
                                       DWORD(text.size() * 2)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

bool isLogSavingOn(const std::optional<QString> &saveLog)
{
    return saveLog && (*saveLog == QLatin1String("enable") || *saveLog == QLatin1String("Enable"));
}

int leadingMinutes(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value < 100000000)
            value = value * 10 + (text[i].unicode() - u'0');
    return int(value);
}

QString withFinalSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

/*
 * Reads, writes and interprets the log collection's text settings under the collection's registry
 * key. Each call opens the key afresh, and none of them caches a value.
 */
#include "devlogs/LogSettings.h"

#include "platform/core/RegKey.h"

namespace {

// The read limit is given in bytes of two-byte characters.
constexpr qsizetype kTextBytes = 260 * 2; // 259 characters and the terminator

} // namespace

std::optional<LogSettings> readLogSettings(const LogCollection &collection)
{
    const platform::RegKey key(collection.settingsKey);
    if (!key.IsOpen())
        return std::nullopt;
    LogSettings settings;
    settings.saveLog = key.ReadText(QStringLiteral("SaveLog"), kTextBytes);
    settings.folder = key.ReadText(collection.folderValue, kTextBytes);
    settings.waitTime = key.ReadText(QStringLiteral("WaitTime"), kTextBytes);
    return settings;
}

bool writeLogSetting(const LogCollection &collection, const QString &name, const QString &text)
{
    platform::RegKey key(collection.settingsKey);
    return key.IsOpen() && key.WriteText(name, text);
}

bool isLogSavingOn(const std::optional<QString> &saveLog)
{
    // Only these two spellings count, so "ENABLE", "enabled" or a missing value leave collection
    // off.
    return saveLog && (*saveLog == QLatin1String("enable") || *saveLog == QLatin1String("Enable"));
}

// No sign is accepted, so "-5" gives 0; " 15 min" gives 15; digits beyond the ninth are consumed
// but no longer added.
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
    // Only "/" is tested, so a folder ending in a backslash still gets "/" appended.
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

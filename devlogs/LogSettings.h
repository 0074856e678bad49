#pragma once
// The log collection settings in the registry store: "SaveLog", the log
// folder and "WaitTime", text values. Callers hold the log-settings lock.
#include "devlogs/LogCollection.h"

#include <QString>
#include <optional>

struct LogSettings
{
    // A value that cannot be read (missing, not text, over 259 characters) is none.
    std::optional<QString> saveLog;
    std::optional<QString> folder;
    std::optional<QString> waitTime;
};

// None when the settings key cannot be opened.
std::optional<LogSettings> readLogSettings(const LogCollection &collection);
// One text value, written without its terminating zero; false when the key
// cannot be opened or the value not written.
bool writeLogSetting(const LogCollection &collection, const QString &name, const QString &text);

// "enable" (the start-up default) and "Enable" turn collection on.
bool isLogSavingOn(const std::optional<QString> &saveLog);
// The leading decimal number of a text, 0 without one.
int leadingMinutes(const QString &text);
// The log folder with a final "/" (none added to an empty one).
QString withFinalSlash(const QString &folder);

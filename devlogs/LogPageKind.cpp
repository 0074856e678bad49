/*
 * Maps each page kind to its word and to the file name built from that word, and maps a name back
 * to a kind. The search starts at index 1, so a word at the very start of a name is not matched.
 */
#include "devlogs/LogPageKind.h"

QString pageWord(LogPageKind kind)
{
    switch (kind) {
    case LogPageKind::Data: return QStringLiteral("LogData");
    case LogPageKind::ExtData: return QStringLiteral("LogExtData");
    case LogPageKind::Event: return QStringLiteral("LogEvent");
    case LogPageKind::Agent: return QStringLiteral("LogAgent");
    }
    return {};
}

QString pageFileName(LogPageKind kind)
{
    return QStringLiteral("Page") + pageWord(kind) + QStringLiteral(".csv");
}

std::optional<LogPageKind> pageKindOf(const QString &name)
{
    for (LogPageKind kind : kLogPageKinds)
        if (name.indexOf(pageWord(kind), 1) > 0)
            return kind;
    return std::nullopt;
}

/*
 * Turns a kind code into one system-log line and appends it to the log file. The text is the
 * source, then the kind's language string, and for most kinds a suffix picked from the page name.
 * The line gets a local date and time stamp. The file is opened, appended to and closed on each
 * call while g_csSystemLog is held.
 */
#include "engine/SystemLog.h"

#include "engine/AppGlobals.h"
#include "engine/PelwickIds.h"
#include "platform/core/Clock.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Utf16TextFile.h"
#include "engine/LangString.h"

namespace {

// The failed page's suffix: the first of the four words that the page
// name contains decides; "ATS_" pages have their own texts.
QString pageSuffix(const QString &page)
{
    struct Suffix { const char *word; uint16_t adapter; uint16_t ats; };
    static constexpr Suffix suffixes[] = {
        {"LogData", 60522, 61075},
        {"ExtData", 60523, 61076},
        {"LogEvent", 60524, 61077},
        {"LogAgent", 60525, 61078},
    };
    const bool ats = page.startsWith(QLatin1String("ATS_"));
    // Table order settles overlaps: a page name holding both "LogData" and "LogEvent" takes the
    // LogData text. A name with none of the four words gives an empty suffix.
    for (const Suffix &s : suffixes)
        if (page.contains(QLatin1String(s.word)))
            return LoadLangString(ats ? s.ats : s.adapter);
    return {};
}

QString switchText(int value, UINT disabled, UINT enabled)
{
    // Any value other than 0 or 1 gives empty text, so the entry then holds only the source and
    // the page suffix.
    if (value == 0)
        return LoadLangString(disabled);
    if (value == 1)
        return LoadLangString(enabled);
    return {};
}

QString minutesText(int value, UINT prefix)
{
    // A value of 15 gives the prefix text, "15", a space and the minutes word.
    return LoadLangString(prefix) + QString::number(value) + u' ' + LoadLangString(IDS_SYSLOG_MINUTES);
}

} // namespace

QString SystemLogPath()
{
    return platform::programFolder() + QStringLiteral("system.log");
}

BOOL WriteSystemLog(QString source, QString page, int kind, int value)
{
    if ((kind == kSysLogAdapterLogMinutes || kind == kSysLogAtsLogMinutes) && value == -1)
        return FALSE;

    QString event = source;
    switch (kind) {
    case kSysLogDownloadFailed: event += LoadLangString(IDS_SYSLOG_DOWNLOAD) + pageSuffix(page); break;
    case kSysLogWriteFailed: event += LoadLangString(IDS_SYSLOG_WRITE_FILE) + pageSuffix(page); break;
    case kSysLogAdapterLogSwitched:
        event += switchText(value, IDS_SYSLOG_ORBA_LOG_DISABLED, IDS_SYSLOG_ORBA_LOG_ENABLED) + pageSuffix(page);
        break;
    case kSysLogAdapterLogMinutes: event += minutesText(value, IDS_SYSLOG_ORBA_LOG_MINUTES); break;
    case kSysLogTestMailSent: event += LoadLangString(IDS_SYSLOG_TEST_MAIL_SENT) + pageSuffix(page); break;
    case kSysLogPageText: event += page; break;
    case kSysLogAtsLogSwitched:
        event += switchText(value, IDS_SYSLOG_ATS_LOG_DISABLED, IDS_SYSLOG_ATS_LOG_ENABLED) + pageSuffix(page);
        break;
    case kSysLogAtsLogMinutes: event += minutesText(value, IDS_SYSLOG_ATS_LOG_MINUTES); break;
    case kSysLogSourceOnly: event += pageSuffix(page); break;
    default: event += LoadLangString(IDS_SYSLOG_UNKNOWN_ERROR) + pageSuffix(page); break;
    }

    const QString path = SystemLogPath();
    // The time is read after the lock is taken, so concurrent writers append their lines in the
    // order of their stamps.
    platform::CAutoCriticalSection lock(&g_csSystemLog);
    const QDateTime now = platform::clock().localNow();
    // Fields are joined without quoting; the reader splits only at the first two commas, so commas
    // in the event text survive.
    const QString line = now.toString(QStringLiteral("dd/MM/yyyy")) + u','
                         + now.toString(QStringLiteral("HH:mm:ss")) + u',' + event;
    platform::Utf16TextFile file;
    if (!file.open(path, platform::Utf16TextFile::Mode::Append))
        return FALSE;
    return file.write(line + u'\n') ? TRUE : FALSE;
}

/*
 * Writes one system-log line for a page whose merge passed over rows for their dates, prefixed by
 * the address and page name; a count of zero or less writes nothing.
 */
#include "devlogs/PassedOverRows.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/SystemLog.h"

void LogRowsPassedOver(const QString &address, const QString &pageName, int rows)
{
    if (rows > 0)
        WriteSystemLog(address, u':' + pageName + QStringLiteral(": ") + LoadLangString(IDS_LOG_ROWS_BAD_DATE).arg(rows),
                       kSysLogPageText, 0);
}

/*
 * Writes one system-log line with the lost count filled into the localized text.
 */
#include "engine/LostTrapsLog.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/SystemLog.h"

void LogTrapsLostAtPort(uint64_t lost)
{
    WriteSystemLog(QString(), LoadLangString(IDS_TRAPS_LOST_AT_PORT).arg(lost), kSysLogPageText, 0);
}

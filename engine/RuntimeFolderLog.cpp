/*
 * Turns the platform's runtime-folder refusal into one system-log line. The line names the refused
 * folder, why it was refused, and the folder used in its place, if any.
 */
#include "engine/RuntimeFolderLog.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/SystemLog.h"

namespace {

QString reasonText(const platform::FolderRefusal &refused)
{
    using Reason = platform::FolderRefusal::Reason;
    switch (refused.reason) {
    case Reason::OtherOwner:
        return LoadLangString(IDS_FOLDER_OTHER_OWNER).arg(refused.owner);
    case Reason::OpenMode:
        // The mode is shown as four zero-padded octal digits, so 448 shows as 0700.
        return LoadLangString(IDS_FOLDER_OPEN_MODE).arg(refused.mode, 4, 8, QChar(u'0'));
    case Reason::SymbolicLink:
        return LoadLangString(IDS_FOLDER_SYMBOLIC_LINK);
    case Reason::NotAFolder:
        return LoadLangString(IDS_FOLDER_NOT_A_FOLDER);
    case Reason::SystemError:
        break;
    }
    // SystemError, or any reason the switch does not list, shows the error value.
    return LoadLangString(IDS_FOLDER_UNUSABLE).arg(refused.error);
}

} // namespace

QString RuntimeFolderRefusalText(const platform::RuntimeFolderRefusal &refusal)
{
    const QString why = reasonText(refusal.refused);
    // When no other folder was taken, the text says that none is used.
    if (refusal.used.isEmpty())
        return LoadLangString(IDS_RUNTIME_FOLDER_NONE).arg(refusal.refused.path, why);
    return LoadLangString(IDS_RUNTIME_FOLDER_REPLACED).arg(refusal.refused.path, why, refusal.used);
}

void LogRuntimeFolderRefusal()
{
    if (const std::optional<platform::RuntimeFolderRefusal> refusal = platform::runtimeFolderRefusal())
        WriteSystemLog(QString(), RuntimeFolderRefusalText(*refusal), kSysLogPageText, 0);
}

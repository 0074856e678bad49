/*
 * Builds the user's text for a file that was refused. The text joins a reason sentence and, unless
 * the file is not a regular one, who may remove it. It is written to the system log once per path
 * and reason.
 */
#include "engine/RefusedFile.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/SystemLog.h"
#include "platform/core/RemovalRight.h"

#include <mutex>
#include <set>
#include <utility>

// `texts` loads the string for an id, so the caller chooses the string table.
QString RefusedFileReason(const platform::FileRefusal &refusal, const std::function<QString(UINT)> &texts)
{
    using Reason = platform::FileRefusal::Reason;
    switch (refusal.reason) {
    case Reason::Link: return texts(IDS_FILE_REFUSED_LINK).arg(refusal.path);
    case Reason::OtherOwner: return texts(IDS_FILE_REFUSED_OTHER_OWNER).arg(refusal.path, refusal.owner);
    case Reason::SecondName: return texts(IDS_FILE_REFUSED_SECOND_NAME).arg(refusal.path);
    case Reason::NotRegular: break;
    }
    // NotRegular, and any reason the switch does not list, gets the not-regular text.
    return texts(IDS_FILE_REFUSED_NOT_REGULAR).arg(refusal.path);
}

QString RefusedFileRemoval(const platform::FileRefusal &refusal, UINT removeIt)
{
    using Who = platform::RemovalRight::Who;
    const platform::RemovalRight right = platform::WhoMayRemove(refusal.path);
    switch (right.who) {
    case Who::User: return LoadLangString(removeIt);
    case Who::FolderWriters: return LoadLangString(IDS_REFUSED_FOLDER_CLOSED);
    case Who::OwnersOrRoot: break;
    }
    // Owners or root: a known group is named, with the owner when known. Without an owner, the
    // folder's owner is named, or else root. Otherwise the owner is named, with the folder's owner
    // when known.
    if (!right.group.isEmpty())
        return right.owner.isEmpty() ? LoadLangString(IDS_REFUSED_GROUP_REMOVES).arg(right.group)
                                     : LoadLangString(IDS_REFUSED_OWNER_GROUP_REMOVE).arg(right.owner, right.group);
    if (right.owner.isEmpty())
        return right.folderOwner.isEmpty() ? LoadLangString(IDS_REFUSED_ROOT_REMOVES)
                                           : LoadLangString(IDS_REFUSED_FOLDER_OWNER_REMOVES).arg(right.folderOwner);
    return right.folderOwner.isEmpty() ? LoadLangString(IDS_REFUSED_OWNER_REMOVES).arg(right.owner)
                                       : LoadLangString(IDS_REFUSED_OWNERS_REMOVE).arg(right.owner, right.folderOwner);
}

QString RefusedFileText(const platform::FileRefusal &refusal)
{
    const QString reason = RefusedFileReason(refusal, &LoadLangString);
    // Not a plain file: something kept there on purpose, perhaps; no removal is asked for.
    if (refusal.reason == platform::FileRefusal::Reason::NotRegular)
        return reason;
    return reason + u' ' + RefusedFileRemoval(refusal, IDS_FILE_REFUSED_REMOVE_IT);
}

void LogRefusedFile(const platform::FileRefusal &refusal)
{
    // One set serves the whole process, and the mutex keeps concurrent callers off it.
    static std::mutex guard;
    static std::set<std::pair<QString, int>> told;
    {
        const std::lock_guard<std::mutex> lock(guard);
        // A pair already in the set was logged before: insert reports that, and nothing is
        // written.
        if (!told.insert({refusal.path, int(refusal.reason)}).second)
            return;
    }
    // The log is written after the lock is left, so a slow write does not hold other callers. The
    // set only grows during a run.
    WriteSystemLog(QString(), RefusedFileText(refusal), kSysLogPageText, 0);
}

#include "engine/RefusedFile.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/SystemLog.h"

#include <mutex>
#include <set>
#include <utility>

QString RefusedFileReason(const platform::FileRefusal &refusal, const std::function<QString(UINT)> &texts)
{
    using Reason = platform::FileRefusal::Reason;
    switch (refusal.reason) {
    case Reason::Link: return texts(IDS_FILE_REFUSED_LINK).arg(refusal.path);
    case Reason::OtherOwner: return texts(IDS_FILE_REFUSED_OTHER_OWNER).arg(refusal.path, refusal.owner);
    case Reason::SecondName: return texts(IDS_FILE_REFUSED_SECOND_NAME).arg(refusal.path);
    case Reason::NotRegular: break;
    }
    return texts(IDS_FILE_REFUSED_NOT_REGULAR).arg(refusal.path);
}

QString RefusedFileText(const platform::FileRefusal &refusal)
{
    const QString reason = RefusedFileReason(refusal, &LoadLangString);
    // Not a plain file: something kept there on purpose, perhaps; no removal is asked for.
    if (refusal.reason == platform::FileRefusal::Reason::NotRegular)
        return reason;
    return reason + u' ' + LoadLangString(IDS_FILE_REFUSED_REMOVE_IT);
}

void LogRefusedFile(const platform::FileRefusal &refusal)
{
    static std::mutex guard;
    static std::set<std::pair<QString, int>> told;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (!told.insert({refusal.path, int(refusal.reason)}).second)
            return;
    }
    WriteSystemLog(QString(), RefusedFileText(refusal), kSysLogPageText, 0);
}

#include "engine/RefusedFile.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/SystemLog.h"

#include <mutex>
#include <set>
#include <utility>

QString RefusedFileText(const platform::FileRefusal &refusal)
{
    using Reason = platform::FileRefusal::Reason;
    switch (refusal.reason) {
    case Reason::Link: return LoadLangString(IDS_FILE_REFUSED_LINK).arg(refusal.path);
    case Reason::OtherOwner: return LoadLangString(IDS_FILE_REFUSED_OTHER_OWNER).arg(refusal.path, refusal.owner);
    case Reason::NotRegular: break;
    }
    return LoadLangString(IDS_FILE_REFUSED_NOT_REGULAR).arg(refusal.path);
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

#include "engine/StartFileRefusals.h"

#include "engine/LangString.h"
#include "engine/RefusedFile.h"
#include "engine/SystemLog.h"
#include "engine/TrapLog.h"

#include <fcntl.h>

QStringList TellRefusedStartFiles()
{
    QStringList texts;
    if (const std::optional<platform::FileRefusal> library = LanguageLibraryRefusal()) {
        // Nothing replaces a language library: the reason alone.
        const QString text = RefusedFileReason(*library, &LoadLangString);
        texts << text;
        WriteSystemLog(QString(), text, kSysLogPageText, 0);
    }
    // Looked at, not made: a log that is not there yet is made by its first line.
    if (const std::optional<platform::FileRefusal> trapLog = platform::OpenOwnFile(TrapLogPath(), O_RDONLY).refusal) {
        texts << RefusedFileText(*trapLog);
        LogRefusedFile(*trapLog);
    }
    if (const std::optional<platform::FileRefusal> systemLog = platform::OpenOwnFile(SystemLogPath(), O_RDONLY).refusal)
        texts << RefusedFileText(*systemLog);
    return texts;
}

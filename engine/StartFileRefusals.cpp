#include "engine/StartFileRefusals.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/RefusedFile.h"
#include "engine/SystemLog.h"
#include "engine/TrapLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

// Why a log that is there cannot take the program's lines: refused, or not
// to be opened for reading and appending (a file of root's left by a run as
// root, a read-only mount). Looked at, not made: a log that is not there yet
// is made by its first line.
struct LogProblem
{
    std::optional<platform::FileRefusal> refusal;
    QString text;
};

std::optional<LogProblem> logProblem(const QString &path)
{
    platform::OwnFileOpen opened = platform::OpenOwnFile(path, O_RDWR | O_APPEND);
    if (opened.refusal)
        return LogProblem{opened.refusal, RefusedFileText(*opened.refusal)};
    if (opened.fd.valid() || opened.error == ENOENT)
        return std::nullopt;
    return LogProblem{std::nullopt, LoadLangString(IDS_FILE_CANNOT_OPEN)
                                        .arg(path, QString::fromLocal8Bit(std::strerror(opened.error)))};
}

} // namespace

QStringList TellRefusedStartFiles()
{
    QStringList texts;
    if (const std::optional<platform::FileRefusal> library = LanguageLibraryRefusal()) {
        // Nothing replaces a language library: the reason alone.
        const QString text = RefusedFileReason(*library, &LoadLangString);
        texts << text;
        WriteSystemLog(QString(), text, kSysLogPageText, 0);
    }
    if (const std::optional<LogProblem> trapLog = logProblem(TrapLogPath())) {
        // The statuses are read back from the trap log: the box says what stops with it.
        texts << trapLog->text + u' ' + LoadLangString(IDS_TRAP_LOG_UNUSED);
        if (trapLog->refusal)
            LogRefusedFile(*trapLog->refusal);
        else
            WriteSystemLog(QString(), trapLog->text, kSysLogPageText, 0);
    }
    if (const std::optional<LogProblem> systemLog = logProblem(SystemLogPath()))
        texts << systemLog->text;
    return texts;
}

#pragma once
// Starting another program that runs on its own: not waited for, not
// watched, and never left behind as a zombie.
#include "platform/core/UniqueFd.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Starts `program` (a path, or a name looked up in PATH) with `arguments`,
// the caller's environment, in its own session, with no file descriptor but
// the standard three inherited. `workingFolder` empty keeps the caller's.
// `environment` holds "NAME=value" entries that take the place of the
// caller's of the same name. False when the program could not be started.
bool startDetached(const QString &program, const QStringList &arguments = {},
                   const QString &workingFolder = {}, const QStringList &environment = {});

// A started program, held by a process descriptor: asked to end, it is
// never mistaken for a later process that took its number.
class ProcessHandle
{
public:
    ProcessHandle() = default;
    explicit ProcessHandle(int descriptor) : m_fd(descriptor) {}

    // Sends SIGTERM; nothing when there is no program or it has ended.
    void Terminate() const;

private:
    UniqueFd m_fd;
};

struct ProcessStart
{
    bool started = false;
    int error = 0; // errno of a start that failed
    ProcessHandle process;
};

// The same, telling why a start failed, and calling `ended` with the exit
// code (-1 for a program ended by a signal) once the program has ended.
// `ended` runs on a thread of its own, never before this returns; it must
// not rely on objects that may have gone by then.
ProcessStart startWatched(const QString &program, const QStringList &arguments, const QString &workingFolder,
                          const QStringList &environment, std::function<void(int exitCode)> ended);

} // namespace platform

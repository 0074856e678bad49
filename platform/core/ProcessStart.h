#pragma once
// Starting another program that runs on its own: not waited for, not
// watched, and never left behind as a zombie.
#include <QString>
#include <QStringList>

namespace platform {

// Starts `program` (a path, or a name looked up in PATH) with `arguments`,
// the caller's environment, in its own session, with no file descriptor but
// the standard three inherited. `workingFolder` empty keeps the caller's.
// `environment` holds "NAME=value" entries that take the place of the
// caller's of the same name. False when the program could not be started.
bool startDetached(const QString &program, const QStringList &arguments = {},
                   const QString &workingFolder = {}, const QStringList &environment = {});

} // namespace platform

#pragma once
// What the user is told of a file beside the program that was not used,
// as it was not one the program may take (a link another user planted,
// say).
#include "platform/core/OwnFile.h"
#include "platform/core/WinTypes.h"

#include <QString>
#include <functional>

// Why the file is not used, in one sentence, in the texts of `texts`: both
// programs' string tables hold these ids.
QString RefusedFileReason(const platform::FileRefusal &refusal, const std::function<QString(UINT)> &texts);

// What follows the reason for a file or folder the program makes itself:
// `removeIt` (remove it, and the program makes its own) where the user may
// remove it; else who may.
QString RefusedFileRemoval(const platform::FileRefusal &refusal, UINT removeIt);

// The reason and, for a file the program makes itself, how to have it do so.
QString RefusedFileText(const platform::FileRefusal &refusal);

// Says so in the system log, once a run for each file and reason: a file
// refused stays so, and its writers may come many times a second.
void LogRefusedFile(const platform::FileRefusal &refusal);

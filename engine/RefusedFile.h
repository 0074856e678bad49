#pragma once
// What the user is told of a file beside the program that was not used,
// as it was not the user's own plain file (a link another user planted,
// say).
#include "platform/core/OwnFile.h"

#include <QString>

QString RefusedFileText(const platform::FileRefusal &refusal);

// Says so in the system log, once a run for each file and reason: a file
// refused stays so, and its writers may come many times a second.
void LogRefusedFile(const platform::FileRefusal &refusal);

#pragma once
// What the system log says when the runtime folder that the programs take
// first was refused (another user made it first, say) and another was
// taken in its place, or none.
#include "platform/core/RuntimeFolder.h"

#include <QString>

// The system log's text for `refusal`.
QString RuntimeFolderRefusalText(const platform::RuntimeFolderRefusal &refusal);

// Writes that text into the system log when this process's runtime folder
// is not its first choice; nothing otherwise.
void LogRuntimeFolderRefusal();

#pragma once
// The two device-log download threads belong to log collection, which builds
// on the engine; the program names them here and the map document starts
// them with its other workers.
#include "platform/core/WinTypes.h"

using DocumentWorker = UINT (*)(void *document);

// Called once by the program before the document exists.
void SetLogDownloadWorkers(DocumentWorker adapterLogs, DocumentWorker atsLogs);
// Starts the named workers for `document`, adapter logs first, at normal
// priority; nothing when the program named none.
void StartLogDownloadWorkers(void *document);

/*
 * Keeps the two worker entry points the program registers, and starts each registered one as a
 * detached thread for a document.
 */
#include "engine/LogDownloadWorkers.h"

#include "platform/core/DetachThread.h"
#include "platform/core/Thread.h"

namespace {

DocumentWorker g_adapterLogs = nullptr;
DocumentWorker g_atsLogs = nullptr;

} // namespace

void SetLogDownloadWorkers(DocumentWorker adapterLogs, DocumentWorker atsLogs)
{
    g_adapterLogs = adapterLogs;
    g_atsLogs = atsLogs;
}

void StartLogDownloadWorkers(void *document)
{
    // A null entry is skipped, so either worker may stay unnamed.
    for (DocumentWorker worker : {g_adapterLogs, g_atsLogs}) {
        if (worker)
            platform::DetachThread(platform::AfxBeginThread(worker, document, platform::THREAD_PRIORITY_NORMAL));
    }
}

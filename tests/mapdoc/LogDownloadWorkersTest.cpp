/*
 * Checks that StartLogDownloadWorkers starts nothing until SetLogDownloadWorkers names the two
 * workers, and that it then starts each worker with the document pointer it is given.
 */
#include "engine/LogDownloadWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Atomic, because the workers write these on their own threads.
std::atomic<void *> adapterDocument{nullptr};
std::atomic<void *> atsDocument{nullptr};

UINT adapterLogs(void *document)
{
    adapterDocument = document;
    return 0;
}

UINT atsLogs(void *document)
{
    atsDocument = document;
    return 0;
}

} // namespace

TEST(LogDownloadWorkers, TheDocumentStartsBothNamedWorkersWithItself)
{
    int document = 0;
    StartLogDownloadWorkers(&document); // none named yet: nothing starts
    SetLogDownloadWorkers(adapterLogs, atsLogs);
    StartLogDownloadWorkers(&document);
    // Up to 3000 waits of 10 ms, 30 s in all, ending as soon as both workers have run.
    for (int i = 0; i < 3000 && !(adapterDocument && atsDocument); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(adapterDocument.load(), &document);
    EXPECT_EQ(atsDocument.load(), &document);
}

/*
 * Builds and tears down the map, runs its worker threads and empties it for a new map or an open.
 * Workers are started after construction. The destructor stops them: it raises the shared stop
 * signal, then destroys the thread objects in reverse start order. Emptying raises the generation
 * under the same lock that clears the list, so a poller holding the lock sees the old list with
 * the old generation, or the new list with the new one.
 */
#include "engine/OrbaMap.h"

#include "engine/AppGlobals.h"
#include "engine/LogDownloadWorkers.h"
#include "engine/PollingThread.h"
#include "engine/TrapReceiverThread.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/Thread.h"

OrbaMap::OrbaMap()
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    m_nodeList.clear();
}

OrbaMap::~OrbaMap()
{
    StopWorkers();
}

void OrbaMap::StartWorkers()
{
    m_workers.emplace_back(platform::AfxBeginThread(PollingThread, this, platform::THREAD_PRIORITY_NORMAL));
    m_workers.emplace_back(platform::AfxBeginThread(TrapReceiverThread, this, platform::THREAD_PRIORITY_ABOVE_NORMAL));
    StartLogDownloadWorkers(this);
}

void OrbaMap::StopWorkers()
{
    // Raised before any pop, so every thread is already told to end when its object is destroyed
    // and waited for.
    m_workerStop.raise();
    // Deleting a thread object waits for its thread; last started, first stopped.
    while (!m_workers.empty())
        m_workers.pop_back();
}

void OrbaMap::DeleteContents()
{
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        m_nodeList.clear();
        m_mapGeneration.fetch_add(1, std::memory_order_release);
    }
    m_nCurrentGroup = m_nRootId;
    m_nPreviousGroup = 0;
    m_bCutMode = 0;
    m_dwBackColor = 0xFFFFFF;
    m_strBackImage.clear();
    m_nSortOrder = 0;
    m_nSortColumn = 0;
    m_bRebuildTree = 1;
}

void GetFileTitleWithoutExtension(QString &path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    const QString last = parts.isEmpty() ? QString() : parts.last();
    const QStringList pieces = last.split(u'.', Qt::SkipEmptyParts);
    path = pieces.isEmpty() ? QString() : pieces.first();
}

QString MapNameOf(const QString &path)
{
    QString name = path;
    if (name.contains(u'/'))
        GetFileTitleWithoutExtension(name);
    return name;
}

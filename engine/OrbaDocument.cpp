/*
 * Builds and empties the document's map. Only the node list is cleared under the document lock;
 * the view settings are reset outside it. It also cuts a path down to its bare file title.
 */
#include "engine/OrbaDocument.h"

#include "engine/AppGlobals.h"
#include "platform/core/CriticalSection.h"

OrbaDocument::OrbaDocument()
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    m_nodeList.clear();
}

void OrbaDocument::DeleteContents()
{
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        m_nodeList.clear();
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
    // Example: "/maps/site.v2.map" splits into "maps" and "site.v2.map", then into "site", "v2"
    // and "map", which leaves "site".
    path = pieces.isEmpty() ? QString() : pieces.first();
}

/*
 * Wraps CCfgData as the program's document. Opening loads the file. Saving writes it unless saves
 * to that path were refused. A failed save is logged every time but shown to the user only when
 * its path and reason differ from the last failure told.
 */
#include "monitor/core/CfgDocument.h"

#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/Trace.h"

CCfgDocument::CCfgDocument() : CCfgDocument(&LoadLangString2) {}

CCfgDocument::CCfgDocument(CfgTextSource texts) : CCfgData(std::move(texts)) {}

BOOL CCfgDocument::OnOpenDocument(const QString &path)
{
    return LoadFile(path) == CfgFileStatus::Loaded;
}

void CCfgDocument::RefuseSavesTo(const QString &path, const QString &why)
{
    m_refusedPath = path;
    m_refusedWhy = why;
    // Presetting the told failure keeps the first refused save silent, since its message matches.
    m_toldFailure = path + u'\n' + why;
}

BOOL CCfgDocument::OnSaveDocument(const QString &path)
{
    QString reason = path == m_refusedPath ? m_refusedWhy : QString();
    if (reason.isEmpty() && SaveFile(path, &reason)) {
        m_toldFailure.clear();
        return TRUE;
    }
    qCWarning(platform::lcConfig) << "configuration not saved to" << path << ":" << reason;
    const QString failure = path + u'\n' + reason;
    if (failure != m_toldFailure) {
        m_toldFailure = failure;
        platform::MessageBox(0, LoadLangString2(IDS_CFG_SAVE_FAILED).arg(path, reason), QString(),
                             MB_OK | MB_ICONSTOP);
    }
    return FALSE;
}

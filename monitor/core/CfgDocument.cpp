#include "monitor/core/CfgDocument.h"

#include "monitor/core/LangString2.h"
#include "platform/core/Trace.h"

CCfgDocument::CCfgDocument() : CCfgDocument(&LoadLangString2) {}

CCfgDocument::CCfgDocument(CfgTextSource texts) : CCfgData(std::move(texts)) {}

BOOL CCfgDocument::OnOpenDocument(const QString &path)
{
    return LoadFile(path) == CfgFileStatus::Loaded;
}

BOOL CCfgDocument::OnSaveDocument(const QString &path)
{
    if (SaveFile(path))
        return TRUE;
    qCWarning(platform::lcConfig) << "configuration not saved to" << path;
    return FALSE;
}

/*
 * CSingleDocTemplate owns the one document, building it with its frame on the first
 * OpenDocumentFile and reusing it afterwards. It keeps the frame's window handle to notice a frame
 * destroyed elsewhere, in which case the orphaned document is deleted and both are rebuilt. New
 * and Open both go through OpenDocumentFile, and the document strings come from the newline-split
 * resource string.
 */
#include "platform/framework/DocTemplate.h"

#include "platform/core/MessageTarget.h"

#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"

namespace framework {

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const QString &docString, std::function<CDocument *()> newDocument,
                                       std::function<CFrameWnd *()> newFrame, std::function<CView *()> newView)
    : m_nIDResource(resourceId), m_docStrings(docString.split(QLatin1Char('\n'))), m_newDocument(std::move(newDocument)),
      m_newFrame(std::move(newFrame)), m_newView(std::move(newView))
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The document lives as long as the program; it goes with the template.
    delete m_pOnlyDoc;
}

QString CSingleDocTemplate::GetDocString(DocStringIndex index) const
{
    // An index past the given fields yields an empty string, e.g. filterExt (4) of a three-field
    // string.
    return index < m_docStrings.size() ? m_docStrings.at(index) : QString();
}

QString CSingleDocTemplate::FileDialogFilter() const
{
    // "Velmora Map(*.mapv4 *.mapv6)" with ".mapv4;.mapv6" becomes a filter of both patterns.
    QStringList patterns;
    for (const QString &ext : GetDocString(filterExt).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << QLatin1Char('*') + ext;
    if (patterns.isEmpty())
        return QString();
    // The result has the form name|patterns||; without extensions it is empty.
    return GetDocString(filterName) + QLatin1Char('|') + patterns.join(QLatin1Char(';')) + QStringLiteral("||");
}

void CSingleDocTemplate::discard(CFrameWnd *frame)
{
    // The frame goes first, then the document; clearing the pointer makes the next open build both
    // anew.
    frame->DestroyWindow();
    delete m_pOnlyDoc;
    m_pOnlyDoc = nullptr;
}

CDocument *CSingleDocTemplate::OpenDocumentFile(const QString &path, BOOL makeVisible)
{
    CFrameWnd *frame = nullptr;
    bool created = false;
    // The stored handle, not the frame pointer, is checked, since the frame may already be gone.
    if (m_pOnlyDoc && !platform::IsWindow(m_frameHandle)) {
        // Its frame has gone: the document goes with it.
        delete m_pOnlyDoc;
        m_pOnlyDoc = nullptr;
    }
    if (m_pOnlyDoc) {
        // Cancel or a failed save stops here, before the reused document is touched.
        if (!m_pOnlyDoc->SaveModified())
            return nullptr;
    } else {
        m_pOnlyDoc = m_newDocument();
        m_pOnlyDoc->m_pDocTemplate = this;
        created = true;
        frame = m_newFrame();
        CCreateContext context;
        context.m_pCurrentDoc = m_pOnlyDoc;
        context.m_pNewViewClass = m_newView;
        context.m_pCurrentFrame = frame;
        if (!frame->LoadFrame(m_nIDResource, nullptr, &context)) {
            delete m_pOnlyDoc;
            m_pOnlyDoc = nullptr;
            return nullptr;
        }
        // Kept for the IsWindow check on later calls.
        m_frameHandle = frame->GetSafeHwnd();
    }
    CDocument *document = m_pOnlyDoc;
    if (path.isEmpty()) {
        document->SetTitle(GetDocString(docName));
        if (!document->OnNewDocument()) {
            if (created)
                discard(frame);
            return nullptr;
        }
    } else {
        const BOOL wasModified = document->IsModified();
        if (!document->OnOpenDocument(path)) {
            if (created) {
                discard(frame);
            } else if (!document->IsModified()) {
                document->SetModifiedFlag(wasModified);
            } else {
                // The old contents are damaged: start afresh.
                document->SetTitle(GetDocString(docName));
                document->OnNewDocument();
            }
            return nullptr;
        }
        document->SetPathName(path);
    }
    // A new frame gets its initial update; a reused one only refreshes its views.
    if (created)
        frame->InitialUpdateFrame(document, makeVisible);
    else
        document->UpdateAllViews(nullptr);
    return document;
}

} // namespace framework

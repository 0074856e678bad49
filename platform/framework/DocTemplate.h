#pragma once
// The single-document template: the one document, its frame and its view,
// made from factories, and reused by every New and Open.
#include "platform/framework/CmdTarget.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace framework {

class CDocument;
class CFrameWnd;
class CView;

class CSingleDocTemplate : public CCmdTarget
{
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    // `docString` is the template's resource string: fields separated by "\n".
    CSingleDocTemplate(UINT resourceId, const QString &docString, std::function<CDocument *()> newDocument,
                       std::function<CFrameWnd *()> newFrame, std::function<CView *()> newView);
    ~CSingleDocTemplate() override;

    QString GetDocString(DocStringIndex index) const;
    // The open-file dialog's filter for the template's extensions.
    QString FileDialogFilter() const;

    // An empty path makes a new document. The first call makes the
    // document and its frame; later calls reuse them. Null on failure.
    CDocument *OpenDocumentFile(const QString &path, BOOL makeVisible = TRUE);
    CDocument *GetDocument() const { return m_pOnlyDoc; }

private:
    // Ends a frame and document made by a failed first open.
    void discard(CFrameWnd *frame);

    UINT m_nIDResource;
    QStringList m_docStrings;
    std::function<CDocument *()> m_newDocument;
    std::function<CFrameWnd *()> m_newFrame;
    std::function<CView *()> m_newView;
    CDocument *m_pOnlyDoc = nullptr;
    HWND m_frameHandle = 0;
};

} // namespace framework

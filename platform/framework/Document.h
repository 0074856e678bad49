#pragma once
// The document of the document/view model: contents kept between New and
// Open, loaded and stored through an archive, a modified flag, and the
// views that show it.
#include "platform/core/Archive.h"
#include "platform/framework/CmdTarget.h"

#include <QList>
#include <QString>

namespace framework {

// Documents load and store the platform's archive encoding.
using platform::CArchive;
using platform::CArchiveException;

class CView;
class CFrameWnd;
class CSingleDocTemplate;

class CDocument : public CCmdTarget
{
public:
    CDocument();
    ~CDocument() override;

    virtual void Serialize(CArchive &ar);
    virtual void DeleteContents();
    // Empties the document: DeleteContents, no path, not modified.
    virtual BOOL OnNewDocument();
    // Reads `path`: DeleteContents, Serialize from it, not modified. A file
    // that cannot be read or ends too early is reported and gives FALSE;
    // one that cannot be read leaves the contents as they were.
    virtual BOOL OnOpenDocument(const QString &path);
    // Writes `path` (replaced whole only once the new contents are complete).
    virtual BOOL OnSaveDocument(const QString &path);
    virtual BOOL CanCloseFrame(CFrameWnd *frame);
    // Asks "Save changes to <title>?" when modified and, on Yes, saves to
    // the document's path; FALSE on Cancel and when the save failed.
    virtual BOOL SaveModified();

    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    BOOL IsModified() const { return m_bModified; }
    void UpdateAllViews(CView *sender, LPARAM hint = 0, void *hintObject = nullptr);

    // The file the document is kept in and the name it is known by: what
    // the save question names and where its Yes saves.
    QString GetPathName() const { return m_strPathName; }
    // The title becomes the file's name; a document may name itself otherwise.
    virtual void SetPathName(const QString &path);
    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString &title) { m_strTitle = title; }

    void AddView(CView *view);
    void RemoveView(CView *view);
    const QList<CView *> &GetViews() const { return m_views; }
    CSingleDocTemplate *GetDocTemplate() const { return m_pDocTemplate; }

private:
    friend class CSingleDocTemplate;
    BOOL m_bModified = FALSE;
    QString m_strPathName;
    QString m_strTitle;
    QList<CView *> m_views;
    CSingleDocTemplate *m_pDocTemplate = nullptr;
};

} // namespace framework

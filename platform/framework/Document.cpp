/*
 * CDocument holds the modified flag, path, title and list of views. OnOpenDocument and
 * OnSaveDocument move contents through a CArchive using the subclass's Serialize, SaveModified
 * decides whether closing or reusing may proceed, and views link in through AddView and
 * RemoveView, the destructor unlinking any still listed.
 */
#include "platform/framework/Document.h"

#include "platform/core/AtomicFile.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace framework {

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views are not deleted, only told their document is gone.
    for (CView *view : std::as_const(m_views))
        view->m_pDocument = nullptr;
}

void CDocument::Serialize(CArchive &) {}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const QString &path)
{
    // Read whole first: a file that cannot be read leaves the contents.
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Covers both a file that would not open and a read that failed part way.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        AfxMessageBox(AfxLoadString(AFX_IDP_FAILED_TO_OPEN_DOC), MB_ICONEXCLAMATION);
        return FALSE;
    }
    file.close();
    DeleteContents();
    // Set between clearing and parsing, so a failed parse leaves the document modified while an
    // unreadable file leaves the flag as it was; callers tell the two apart by this.
    SetModifiedFlag(TRUE);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        CArchive ar(&buffer, CArchive::load);
        Serialize(ar);
    } catch (const CArchiveException &) {
        // Partial contents are dropped; the flag stays set.
        DeleteContents();
        AfxMessageBox(AfxLoadString(AFX_IDP_FAILED_INVALID_FORMAT), MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const QString &path)
{
    QByteArray bytes;
    bool ok = true;
    try {
        // Serialised into memory first, so a failure leaves the file on disk untouched.
        CArchive ar(&bytes, CArchive::store);
        Serialize(ar);
    } catch (const CArchiveException &) {
        ok = false;
    }
    // Kept from users other than its owner and group, as a document may
    // hold secrets (a map holds communities and passwords).
    if (!ok || !platform::ReplaceFileAtomically(path, bytes).ok()) {
        AfxMessageBox(AfxLoadString(AFX_IDP_FAILED_TO_SAVE_DOC), MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd *)
{
    return SaveModified();
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // An empty title is named "Untitled" in both prompts.
    const QString name = m_strTitle.isEmpty() ? QStringLiteral("Untitled") : m_strTitle;
    switch (AfxMessageBox(AfxLoadString(AFX_IDP_ASK_TO_SAVE).arg(name), MB_YESNOCANCEL)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // With no path there is nowhere to save, so Yes reports it and refuses.
        if (m_strPathName.isEmpty()) {
            AfxMessageBox(AfxLoadString(AFX_IDP_NO_FILE_TO_SAVE).arg(name), MB_ICONEXCLAMATION);
            return FALSE;
        }
        return OnSaveDocument(m_strPathName);
    // No, or any other answer, lets the caller proceed without saving.
    default:
        return TRUE;
    }
}

void CDocument::UpdateAllViews(CView *sender, LPARAM hint, void *hintObject)
{
    // Iterates a copy, so a view added or removed during OnUpdate does not disturb the loop.
    const QList<CView *> views = m_views;
    for (CView *view : views) {
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::SetPathName(const QString &path)
{
    m_strPathName = path;
    m_strTitle = QFileInfo(path).fileName();
}

void CDocument::AddView(CView *view)
{
    // Adding a view twice keeps a single entry.
    if (!m_views.contains(view))
        m_views.append(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView *view)
{
    m_views.removeAll(view);
    // A view already moved to another document keeps its pointer.
    if (view->m_pDocument == this)
        view->m_pDocument = nullptr;
}

} // namespace framework

#include "console/OrbaDocument.h"

#include "engine/ConsoleMessages.h"
#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "console/MainApp.h"
#include "engine/OrbaDocumentLoadMap.h"
#include "engine/PelwickIds.h"
#include "engine/PipeCommands.h"
#include "engine/ThreadNamedPipe.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/RegularFile.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"

#include <QFileInfo>
#include <memory>

// The framework reads its reports on the map file from our table.
static_assert(framework::AFX_IDP_FAILED_TO_OPEN_DOC == IDS_FAILED_TO_OPEN_DOCUMENT);
static_assert(framework::AFX_IDP_FAILED_TO_SAVE_DOC == IDS_FAILED_TO_SAVE_DOCUMENT);
static_assert(framework::AFX_IDP_FAILED_INVALID_FORMAT == IDS_UNEXPECTED_FILE_FORMAT);
static_assert(framework::AFX_IDP_ASK_TO_SAVE == IDS_SAVE_CHANGES);

namespace {

void postToMainWindow(UINT message)
{
    if (framework::CWnd *main = framework::AfxGetMainWnd())
        main->PostMessage(message, 0, 0);
}

// The frame may handle the title after the name changed again: it gets its own copy.
void postMapTitle(const QString &name)
{
    if (framework::CWnd *main = framework::AfxGetMainWnd())
        platform::PostMessage(main->GetSafeHwnd(), WM_SET_MAP_TITLE, std::make_unique<QString>(name));
}

// A Yes or No question before a save; Enter gives No.
bool askUser(const QString &question)
{
    framework::CWnd *main = framework::AfxGetMainWnd();
    return platform::MessageBox(main ? main->GetSafeHwnd() : 0, question, main ? main->GetWindowText() : QString(),
                                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2)
           == IDYES;
}

} // namespace

OrbaDocument::OrbaDocument()
{
    // The program's workers; a map built without the program (tests) has none.
    if (framework::AfxGetApp())
        StartWorkers();
}

OrbaDocument::~OrbaDocument()
{
    // Before the map's own destructor: no worker may meet a half-destroyed document.
    StopWorkers();
}

void OrbaDocument::DeleteContents()
{
    OrbaMap::DeleteContents();
    UpdateAllViews(nullptr);
}

BOOL OrbaDocument::OnNewDocument()
{
    const BOOL result = CDocument::OnNewDocument();
    m_heldFile.reset();
    postToMainWindow(WM_NEW_DEFAULT_MAP);
    // Only now, with the new map there, does the monitor drop the old one's devices.
    if (CThreadNamedPipe *pipe = MonitorPipe())
        pipe->WriteCommand(PIPE_DELETE_ALL_DEVICE);
    return result;
}

BOOL OrbaDocument::OnOpenDocument(const QString &path)
{
    return openMap(path, true);
}

BOOL OrbaDocument::OpenStartMap(const QString &path, platform::FileTrust trust)
{
    return openMap(path, false, trust);
}

BOOL OrbaDocument::openMap(const QString &path, bool emptyMonitor, platform::FileTrust trust)
{
    QString error;
    const MapRead read = readMap(path, &error, trust);
    if (read != MapRead::Read)
        framework::AfxMessageBox(LoadLangString(IDS_FAILED_TO_OPEN_DOCUMENT) + QStringLiteral("\n%1: %2").arg(path, error),
                                 MB_ICONEXCLAMATION);
    // The open map stays, under its own name.
    if (read == MapRead::Unreadable)
        return FALSE;
    SaveLoadMapSettings();
    m_bRebuildTree = 1;
    m_nPreviousGroup = 0;
    postToMainWindow((m_dwListStyle & 1) ? WM_SET_REPORT_STYLE : WM_SET_ICON_STYLE);
    postToMainWindow(WM_DEVICE_INFO_CHANGED);
    postMapTitle(GetTitle());
    // The monitor drops the old map's devices before it asks for the new ones.
    if (CThreadNamedPipe *pipe = emptyMonitor ? MonitorPipe() : nullptr)
        pipe->WriteCommand(PIPE_DELETE_ALL_DEVICE);
    return read == MapRead::Read;
}

BOOL OrbaDocument::OnSaveDocument(const QString &path)
{
    return saveMap(path, false);
}

BOOL OrbaDocument::SaveMapAs(const QString &path)
{
    return saveMap(path, true);
}

BOOL OrbaDocument::saveMap(const QString &path, bool askWhenThere)
{
    // Worked out once: the file the questions name is the file written,
    // wherever a link comes to lead meanwhile.
    const platform::SaveTarget target = platform::ResolveSaveTarget(path);
    if (target.outcome == platform::SaveTarget::Outcome::Ready && !mayReplace(path, target, askWhenThere))
        return FALSE;
    QString error;
    // A map that was not written keeps its name, its file and its changes.
    if (!WriteMapFile(path, target, &error)) {
        framework::AfxMessageBox(LoadLangString(IDS_FAILED_TO_SAVE_DOCUMENT) + QStringLiteral("\n%1: %2").arg(path, error),
                                 MB_ICONEXCLAMATION);
        return FALSE;
    }
    SaveLoadMapSettings();
    postMapTitle(GetTitle());
    return TRUE;
}

bool OrbaDocument::mayReplace(const QString &path, const platform::SaveTarget &target, bool askWhenThere)
{
    const QString &file = target.file;
    const QFileInfo there(file);
    const bool held = HoldsFileAt(file);
    if ((there.exists() || there.isSymLink()) && (askWhenThere || !held)) {
        // Nothing the map was not read from is lost to a save without the
        // user's word; Enter keeps it.
        const int64_t nodes = held ? -1 : NodeCountOfFile(file);
        QString question = nodes >= 0 ? LoadLangString(IDS_REPLACE_OTHER_MAP_ASK).arg(file).arg(nodes)
                                      : LoadLangString(IDS_REPLACE_FILE_ASK).arg(file);
        // The name chosen may be a link: the question names what it replaces.
        if (file != QFileInfo(path).absoluteFilePath())
            question.prepend(LoadLangString(IDS_SAVE_FOLLOWS_LINK).arg(path, file));
        if (!askUser(question))
            return false;
    }
    const QString openFolder = target.openFolder();
    return openFolder.isEmpty() || askUser(LoadLangString(IDS_SAVE_IN_FOLDER_OPEN_TO_ALL_ASK).arg(file, openFolder));
}

void OrbaDocument::SetPathName(const QString &path)
{
    CDocument::SetPathName(path);
    SetTitle(MapNameOf(path));
}

BOOL OrbaDocument::CanCloseFrame(framework::CFrameWnd *frame)
{
    if (!IsModified())
        return TRUE;
    const int answer = platform::MessageBox(frame ? frame->GetSafeHwnd() : 0, LoadLangString(IDS_NOT_SAVED_CLOSE),
                                            frame ? frame->GetWindowText() : QString(), MB_YESNO);
    return answer == IDNO ? FALSE : TRUE;
}

/*
 * Holds the one application object the program makes, and runs its life from AfxWinMain. The
 * constructor records itself as the application and maps File New and File Open. AfxWinMain
 * creates the Qt application if none exists, installs the framework's message boxes, key handling
 * and quit behaviour, names the program, then calls InitInstance and either Run or ExitInstance.
 * Documents open through the first registered template only.
 */
#include "platform/framework/WinApp.h"

#include "platform/core/MessageBoxService.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/KeyBridge.h"
#include "platform/framework/MessageBoxes.h"
#include "platform/framework/ModalRun.h"
#include "platform/framework/Wnd.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>

namespace framework {

namespace {

// Set by each constructor and cleared by the destructor only if it still points at that object.
CWinApp *theApplication = nullptr;

// Test hook: with VELMORA_GRAB_PNG set, the program saves a picture of its
// main window there shortly after start and quits.
void scheduleGrab()
{
    const QString path = qEnvironmentVariable("VELMORA_GRAB_PNG");
    if (path.isEmpty())
        return;
    // Deferred 500 ms into the event loop so the main window has been built and painted; without
    // one it only quits.
    QTimer::singleShot(500, qApp, [path] {
        CWnd *main = AfxGetMainWnd();
        if (main && main->GetWidget())
            main->GetWidget()->grab().save(path, "PNG");
        platform::PostQuitMessage(0);
    });
}

} // namespace

CWinApp::CWinApp(const QString &appName) : m_pszAppName(appName)
{
    theApplication = this;
    if (!appName.isEmpty())
        platform::setProgramCaption(appName);
    MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
}

CWinApp::~CWinApp()
{
    // The application owns its templates and deletes them.
    qDeleteAll(m_templates);
    if (theApplication == this)
        theApplication = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // The exit code is the code the message loop was told to quit with.
    return queue()->quitCode();
}

int CWinApp::Run()
{
    queue()->runLoop();
    return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG *msg)
{
    return platform::CWinThread::PreTranslateMessage(msg);
}

void CWinApp::AddDocTemplate(CSingleDocTemplate *docTemplate)
{
    m_templates.append(docTemplate);
}

void CWinApp::OnFileNew()
{
    // An empty path asks the template for a new, untitled document.
    if (!m_templates.isEmpty())
        m_templates.first()->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    if (m_templates.isEmpty())
        return;
    CSingleDocTemplate *docTemplate = m_templates.first();
    // An open dialog for files that must exist, filtered by the first template and owned by the
    // main window.
    CFileDialog dialog(TRUE, QString(), QString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, docTemplate->FileDialogFilter(), m_pMainWnd);
    if (dialog.DoModal() == IDOK)
        OpenDocumentFile(dialog.GetPathName());
}

CDocument *CWinApp::OpenDocumentFile(const QString &path)
{
    return m_templates.isEmpty() ? nullptr : m_templates.first()->OpenDocumentFile(path);
}

CWinApp *AfxGetApp()
{
    return theApplication;
}

CWnd *AfxGetMainWnd()
{
    return theApplication ? theApplication->m_pMainWnd : nullptr;
}

int AfxMessageBox(const QString &text, UINT type)
{
    // With no main window the box has owner 0.
    const HWND owner = AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : 0;
    return platform::MessageBox(owner, text, theApplication ? theApplication->m_pszAppName : QString(), type);
}

namespace {
// Atomic so the loader can be set on one thread and read on another without a data race.
std::atomic<StringLoader> stringLoader{nullptr};
} // namespace

void AfxSetStringLoader(StringLoader loader)
{
    stringLoader = loader;
}

QString AfxLoadString(UINT id)
{
    // Read once, so the test and the call use the same pointer.
    const StringLoader loader = stringLoader;
    return loader ? loader(id) : QString();
}

int AfxWinMain(int argc, char **argv)
{
    std::unique_ptr<QApplication> qtApp;
    // An existing Qt application is reused; one made here is destroyed when AfxWinMain returns.
    if (!QCoreApplication::instance())
        qtApp = std::make_unique<QApplication>(argc, argv);
    // Hiding the last window (the console goes to the tray) is no reason to end.
    QApplication::setQuitOnLastWindowClosed(false);
    resources::initialize();
    installQtMessageBoxes();
    installKeyBridge();
    endModalWindowsOnQuit();

    // The application object must already be constructed; without one nothing runs and the result
    // is 0.
    CWinApp *app = theApplication;
    if (!app)
        return 0;
    if (app->m_pszAppName.isEmpty())
        app->m_pszAppName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    platform::setProgramCaption(app->m_pszAppName);
    app->AttachToCurrentThread();
    scheduleGrab();
    int code;
    // When InitInstance fails, any main window it made is destroyed and the message loop is
    // skipped.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    return code;
}

} // namespace framework

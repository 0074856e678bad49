#pragma once
// The application: the user-interface thread's object. The program's entry
// constructs the Qt application, runs InitInstance, the message loop when
// InitInstance said TRUE, and ExitInstance.
#include "platform/core/Thread.h"
#include "platform/framework/CmdTarget.h"

#include <QList>
#include <QString>

namespace framework {

class CWnd;
class CDocument;
class CSingleDocTemplate;

constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;

class CWinApp : public CCmdTarget, public platform::CWinThread
{
public:
    // One application object per program; an empty name means the program
    // file's name.
    explicit CWinApp(const QString &appName = QString());
    ~CWinApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL PreTranslateMessage(MSG *msg) override;

    void AddDocTemplate(CSingleDocTemplate *docTemplate);
    // File > New and File > Open as the framework does them.
    void OnFileNew();
    void OnFileOpen();
    CDocument *OpenDocumentFile(const QString &path);

    CWnd *m_pMainWnd = nullptr;
    QString m_pszAppName;

private:
    friend int AfxWinMain(int argc, char **argv);
    QList<CSingleDocTemplate *> m_templates;
};

CWinApp *AfxGetApp();
CWnd *AfxGetMainWnd();
// The application's message box: the caption is the application's name.
int AfxMessageBox(const QString &text, UINT type = MB_OK);

// The framework's own prompts are texts of the program's string table, by
// these ids, read through the loader the program gives at start.
constexpr UINT AFX_IDP_NO_FILE_TO_SAVE = 61316; // %1: the document's title
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61360;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61361;
constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 61362;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 61699; // %1: the document's title
using StringLoader = QString (*)(UINT id);
void AfxSetStringLoader(StringLoader loader);
// The text of `id`; empty while the program has given no loader.
QString AfxLoadString(UINT id);

// The program's entry: a Qt application (unless one exists), the Qt message
// boxes and key handling, a quit that ends every modal window, then the
// application object's life.
int AfxWinMain(int argc, char **argv);

} // namespace framework

#pragma once
// A top-level frame window: menu bar, control bars, a client area of views,
// and command routing from the active view through the frame and the
// document to the application. Its title is only what the program sets.
// The view that last took the keyboard focus is the active one; menus and
// toolbar buttons show what the routing's update handlers say.
#include "platform/framework/Menu.h"
#include "platform/framework/View.h"

#include <QPointer>

class CToolBar;
class QMainWindow;

namespace framework {

constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
// The message pane's text while no menu item or button is pointed at.
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
// The View menu's bar commands have the bars' own ids.
constexpr UINT ID_VIEW_TOOLBAR = AFX_IDW_TOOLBAR;
constexpr UINT ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR;

class CFrameWnd : public CWnd
{
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the window with menu `resourceId` (when there is one), sends
    // WM_CREATE (-1 fails the frame) and builds the client area.
    BOOL LoadFrame(UINT resourceId, CWnd *parent = nullptr, CCreateContext *context = nullptr);
    virtual BOOL OnCreateClient(CCreateContext *context);
    // A view of the context's class as a child of `parent` (the client area when null).
    CView *CreateView(CCreateContext *context, UINT id = AFX_IDW_PANE_FIRST, QWidget *parent = nullptr);
    virtual void InitialUpdateFrame(CDocument *document, BOOL makeVisible);

    QMainWindow *GetMainWindow() const;
    // The widget that fills the client area (a splitter, a view).
    void SetClientWidget(QWidget *widget);
    CMenu *GetMenu() { return m_menu.get(); }
    CView *GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView *view) { m_pActiveView = view; }
    CDocument *GetActiveDocument() const;

    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnUpdateCmdUI(CCmdUI *cmdUI) override;

    // The update pass over the items of `popup`, run as it opens.
    void OnInitMenuPopup(CMenu *popup);
    // The prompt of command `id` that the status bar's message pane shows
    // while its menu item or toolbar button is pointed at; none here.
    virtual QString GetMessageString(UINT id) const;
    // The text of the status bar's message pane (its pane 0).
    virtual void SetMessageText(const QString &text);
    // The update pass over the buttons of the visible toolbars, run while
    // the program is idle and no modal window runs.
    virtual void OnIdleUpdateCmdUI();

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // WM_CLOSE: the document decides; then the window goes.
    virtual void OnClose();

private:
    void onBarCheck(UINT id);
    void updateBeforeShowing(CMenu *popup);
    // The prompts of the toolbars' buttons while the mouse is over them.
    void showToolBarPrompts();
    void showPrompt(UINT id);
    static void showPromptOf(HWND frame, UINT id);
    void activateViewOf(QWidget *focus);
    // The window's tool bars, looked for again only when a bar was made,
    // moved or destroyed since they were last found.
    QList<QPointer<CToolBar>> toolBars();

    std::unique_ptr<CMenu> m_menu;
    CView *m_pActiveView = nullptr;
    QMetaObject::Connection m_focusConnection;
    QPointer<QObject> m_idleWatcher;
    QList<QPointer<CToolBar>> m_toolBars;
    quint64 m_toolBarChanges = ~quint64(0);
};

} // namespace framework

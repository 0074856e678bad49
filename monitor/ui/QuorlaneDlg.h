#pragma once
// The device monitor's only top-level window: the kind pages, the buttons
// acting on the shown kind, the Add Device dialog and the link to the
// console. Hidden until the console asks for it; its close box only hides
// it; the program ends on the console's CLOSE_QUORLANE or when the link
// cannot be opened or goes.
#include "monitor/core/CfgDocument.h"
#include "monitor/core/MonitorPipeClient.h"
#include "monitor/ui/DlgAddDevice.h"
#include "monitor/common/KindPage.h"
#include "monitor/ui/KindPageFactory.h"
#include "platform/framework/Dialog.h"

#include <QSize>

#include <array>
#include <memory>

class CQuorlaneDlg : public framework::CDialog
{
public:
    // `doc` is saved to `cfgPath`; `pages` makes the kind pages, handed the
    // dialog's context: the document, its file and the dialog's links.
    CQuorlaneDlg(CCfgDocument &doc, QString cfgPath, KindPageFactory pages = &CreateKindPage);
    ~CQuorlaneDlg() override;

    BOOL OnInitDialog() override;
    // Escape: the dialog does not end.
    void OnCancel() override;
    void OnOK() override {}
    BOOL PreTranslateMessage(MSG *msg) override;

    void CreateKindPages();
    void ShowKindPage(int kind);
    void UpdateButtons(int kind);
    // An ADD_ONE_DEVICE record to the page of its type code; dropped when
    // no page takes the code.
    void RouteDeviceRecord(const PipeDeviceRecord &record);

    // The link to the console, for the pages' requests.
    MonitorPipeClient &Pipe() { return *m_pipe; }
    CDlgAddDevice *AddDeviceDialog() const { return m_addDevice.get(); }
    KindPage *Page(MonitorKind kind) const { return m_pages[kind].get(); }
    int CurrentKind() const { return m_nKind; }
    BOOL KeepsHidden() const { return m_bKeepHidden; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void connectPipe();
    static void postPipeEvent(HWND self, const MonitorPipeEvent &event);
    void bringToFront();
    void hideWindows();
    void saveDocument();
    // The rows of the five list views into the document, for a save.
    void storeListViews();
    void closeWindows();
    void endProgram();
    void onKindChange();
    void onGroupChange();
    void onDelete();
    void onParameter();
    void onSize(UINT type, int cx, int cy);
    void onWindowPosChanging(framework::WINDOWPOS &pos);
    // What the controls above the pages need.
    QSize minimumClientSize() const;
    LRESULT onPipeMessage(UINT message, WPARAM wParam);
    template<typename Call>
    void forPages(std::initializer_list<MonitorKind> kinds, Call call);

    MonitorContext m_context;
    KindPageFactory m_pageFactory;
    int m_nSelected[KIND_COUNT] = {};
    int m_nKind = KIND_ORBA;
    BOOL m_bKeepHidden = TRUE;
    bool m_pagesCreated = false;
    QSize m_minimumSize;
    // Before the windows, so it outlives them: whatever they send while they
    // go finds a closed link, never a freed one.
    std::unique_ptr<MonitorPipeClient> m_pipe;
    std::array<std::unique_ptr<KindPage>, KIND_COUNT> m_pages;
    std::unique_ptr<CDlgAddDevice> m_addDevice;
};

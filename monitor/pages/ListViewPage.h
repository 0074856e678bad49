#pragma once
// A list-view kind's page (Orba, Tervalon, Tervalon IO 2400, Fenn, ATS):
// an empty child dialog that hosts the kind's list view, hands it the
// console's records, polls only while shown, sizes its grid to the main
// dialog, opens the kind's parameter dialog and, when that dialog applies
// (WM_USER+5), lets the view follow the new columns and store its rows.
#include "monitor/common/KindPage.h"
#include "monitor/core/MonitorContext.h"
#include "platform/framework/Dialog.h"

#include <QPointer>

class CViewEx;

class CListViewPage : public framework::CDialog, public KindPage
{
public:
    ~CListViewPage() override;

    BOOL OnInitDialog() override;
    // Enter and Escape never end a page.
    void OnOK() override {}
    void OnCancel() override {}

    framework::CWnd &Window() override { return *this; }
    void SetAddDeviceDialog(framework::CWnd *dialog) override { m_pAddDevice = dialog; }
    void AddDevice(const PipeDeviceRecord &record) override;
    void UpdateStatus(const PipeStatusRecord &record) override;
    void DeleteDevice(const PipeAddressRecord &record) override;
    void EchoDevice(const PipeDeviceRecord &record) override;
    void DeleteAll() override;
    void SaveDevicesToDocument() override;
    void StoreDevicesToDocument() override;
    void OnDelete() override { OnDeleteDevice(); }
    void OnParameter() override;
    void SelectGroup(int group) override;
    void OnSize(UINT type, int cx, int cy) override;

    void OnShowWindow(BOOL show);
    void OnAddDevice();
    void OnDeleteDevice();

    CViewEx *View() const { return m_pView; }
    MonitorKind Kind() const { return m_kind; }
    const MonitorContext &Context() const { return m_context; }

protected:
    // The context outlives the page.
    CListViewPage(UINT templateId, MonitorKind kind, const char *viewName, bool showsViewOnShow,
                  const MonitorContext &context);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual CViewEx *MakeView() const = 0;
    // Runs the kind's parameter dialog modally, told to notify this page.
    virtual void RunParameterDialog() = 0;
    // WM_USER+5: the view takes the dialog's columns.
    virtual void ApplyColumns(WPARAM parameters) = 0;

private:
    class ShowWatch;

    QPointer<QObject> m_pShowWatch; // a child of the page's widget
    MonitorKind m_kind;
    const MonitorContext &m_context;
    const char *m_viewName;
    bool m_bShowsViewOnShow;
    framework::CWnd *m_pAddDevice = nullptr; // the main dialog's, not owned
    CViewEx *m_pView = nullptr;            // deletes itself with its window
};

#pragma once
// The list view of a list-view kind (Orba, Tervalon, Tervalon IO 2400,
// Fenn, ATS): a light-blue title strip over the kind's device grid. It
// builds the grid from the configuration document, writes rows and column
// order back, switches device groups, polls while its page is shown, and is
// the one way the pages and dialogs reach the grid.
//
// A page makes it with `new CViewOrba` (or a sibling), Create, then
// SetNotifyWindow and SelectGroup; the view deletes itself with its window.
// WM_COLUMN_SETTINGS (WM_USER+5) sent to the view, wParam = a pointer to
// the kind's column parameter record, applies the record's columns.
#include "engine/PipeRecords.h"
#include "monitor/grid/ColumnParameters.h"
#include "monitor/grid/ListCtrlMib.h"
#include "platform/framework/View.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>

class CViewEx : public framework::CView
{
public:
    ~CViewEx() override;

    // A child of `parent` in `rect`, named `name`; the grid is loaded from
    // the context's document as the window is made. The context outlives
    // the view.
    BOOL Create(const QString &name, const QRect &rect, QWidget *parent, const MonitorContext &context);

    int Kind() const { return m_nKind; }
    const QString &Name() const { return m_strName; }
    CListCtrlMib &Grid() const { return *m_grid; }

    // The grid's rows and column order into the kind's current group of
    // the document; the Save also writes the file.
    void StoreDevicesToDocument();
    BOOL SaveDevicesToDocument();
    void SelectGroup(int group);
    // Also called by the pages after they resized.
    void OnSize(UINT type, int cx, int cy);
    int GetItemCount() const;
    int AddDevice(const PipeDeviceRecord &record);
    void EchoDevice(const PipeDeviceRecord &record);
    int UpdateStatus(const PipeStatusRecord &record);
    int DeleteDevice(const PipeAddressRecord &record);
    void DeleteSelected();
    void RemoveAllRows();
    int ApplyOrbaColumns(const OrbaColumnParameters &params);
    int ApplyTervalonColumns(const TervalonColumnParameters &params);
    int ApplyTervalonIo2400Columns(const TervalonIo2400ColumnParameters &params);
    int ApplyFennColumns(const FennColumnParameters &params);
    int ApplyAtsColumns(const AtsColumnParameters &params);
    // The view's 1200 ms device-information timer and the grid's poll.
    void StartPolling();
    void StopPolling();
    void SetNotifyWindow(HWND window) { m_hNotifyWnd = window; }
    HWND NotifyWindow() const { return m_hNotifyWnd; }
    void AddSelectDeviceToDialog(QList<CDeviceData> &devices, QList<TervalonIO2400ParaInfo> *settings) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDraw(QPainter *painter) override;

    static constexpr int kTitleHeight = 20;

protected:
    CViewEx(uint16_t kind, const char *name);

private:
    void onCreate();
    void loadFromDocument();
    void onItemChanged(const ListViewNotify &notify);
    void reportSelection() const;

    QRect m_rcClient;
    int m_nWidth = 0;
    int m_nHeight = 0;
    QFont m_font;
    HWND m_hNotifyWnd = 0;
    QString m_strName;
    uint16_t m_nKind;
    const MonitorContext *m_context = nullptr;
    QPointer<CListCtrlMib> m_grid; // a child of the view's widget
};

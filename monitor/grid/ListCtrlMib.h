#pragma once
// The device grid of the list-view kinds: one row per device, one column
// per value. It keeps each row's device record and live state, polls the
// devices through one SNMP socket per row (a TFTP socket for Fenn units),
// writes their answers into the cells, paints the cells in the colours of
// the status and the alarm levels, sorts by a clicked column and keeps the
// configuration document in step with its rows and columns.
#include "engine/PipeRecords.h"
#include "monitor/core/CfgData.h"
#include "monitor/core/ColumnData.h"
#include "monitor/core/DeviceData.h"
#include "monitor/core/MonitorContext.h"
#include "monitor/grid/ColumnParameters.h"
#include "monitor/grid/ItemData.h"
#include "monitor/net/SnmpSocket.h"
#include "monitor/net/TftpSocket.h"
#include "platform/framework/ListCtrl.h"

#include <QList>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

// Posted by the list view after the user resized or moved a header column.
constexpr UINT WM_GRID_STORE_WIDTHS = WM_USER + 1;
constexpr UINT WM_GRID_RESET_ORDER = WM_USER + 2;

class GridMessageWindow;

class CListCtrlMib : public CListCtrl
{
    Q_OBJECT
public:
    explicit CListCtrlMib(QWidget *parent = nullptr, DWORD style = LVS_REPORT);
    ~CListCtrlMib() override;

    // The grid's own window handle: socket replies and its poll timer.
    HWND GetSafeHwnd() const;
    // Messages to that handle: WM_SNMP_REPLY, WM_TFTP_REPLY, WM_TIMER and
    // the two header messages above.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Points at the owning view's kind index (0 Orba, 1 Tervalon, 3
    // Tervalon IO 2400, 5 Fenn, 10 ATS).
    void SetKind(const uint16_t *kind) { m_pKind = kind; }
    int Kind() const { return m_pKind ? *m_pKind : -1; }
    // The program's document and links; without one the grid keeps its
    // rows to itself.
    void SetContext(const MonitorContext *context) { m_context = context; }

    // ---- Columns
    // The new column's index, or -1 (refused, or only the levels of an
    // existing column of the type were updated).
    virtual int InsertColumnData(int index, int width, const QString &caption, const CColumnData &column);
    BOOL RemoveColumnAt(int index);
    BOOL RemoveColumnById(int type);
    int FindColumn(int type) const;
    int GetColumnCount() const { return int(m_arrColumns.size()); }
    const QList<CColumnData> &Columns() const { return m_arrColumns; }
    // The list's display order, as last read (-1 beyond the columns).
    const std::array<int, 24> &ColumnOrder() const { return m_columnOrder; }
    BOOL SetColumnOrder(int count, const int *order);
    void StoreColumnWidths();
    void ResetColumnOrder();

    // Optional columns from a parameter record: created, or only given the
    // record's levels when present. -1 for a type the operation does not know.
    int AddOrbaTervalonColumn(int type, const OrbaColumnParameters &params);
    int AddOrbaTervalonColumn(int type, const TervalonColumnParameters &params);
    int AddTervalonIo2400Column(int type, const TervalonIo2400ColumnParameters &params);
    int AddFennColumn(int type, const FennColumnParameters &params);
    int AddAtsColumn(int type, const AtsColumnParameters &params);
    // Show or hide the kind's optional columns and store the column set in
    // the document; the number of columns stored.
    int ApplyOrbaColumns(const OrbaColumnParameters &params);
    int ApplyTervalonColumns(const TervalonColumnParameters &params);
    int ApplyTervalonIo2400Columns(const TervalonIo2400ColumnParameters &params);
    int ApplyFennColumns(const FennColumnParameters &params);
    int ApplyAtsColumns(const AtsColumnParameters &params);

    // ---- Rows
    // 1 added, 0 refused (an address the grid lists already).
    int AddDevice(const PipeDeviceRecord &record);
    virtual void AddDeviceRow(int row, const PipeDeviceRecord &record);
    // A row for a stored device record; the caller sets columns 1 and 2.
    int InsertDeviceRow(int row, const CDeviceData &device);
    // The record is element `row` of Devices() already (a group being
    // loaded): its list row, texts and sort.
    int UpdateDevice(int row, const CDeviceData &device);
    const QList<CDeviceData> &Devices() const { return m_arrDeviceData; }
    QList<CDeviceData> &Devices() { return m_arrDeviceData; }
    CItemData *ItemDataOf(int row) const;

    // Every cell write goes through here, keeping the row's device record
    // and live state in step with its text. 0 when nothing was set.
    BOOL SetItemText(const LVITEM &item);
    BOOL SetItemText(int row, int column, const QString &text);
    using CListCtrl::GetItemText;

    void DeleteSelected();
    // Every row of the address goes; 1 when any did.
    int DeleteDevice(const QString &address);
    BOOL DeleteItemByIp(int row);
    BOOL DeleteRow(int row);
    void RemoveAllRows();
    int UpdateStatus(const PipeStatusRecord &record);
    int SetStatusByIp(const QString &address, uint8_t status);
    void EchoDevice(const PipeDeviceRecord &record);
    void RequestDeviceInfo();
    void AddSelectDeviceToDialog(QList<CDeviceData> &devices, QList<TervalonIO2400ParaInfo> *settings) const;
    void OpenSetDoDialog(int row);

    // ---- Sorting
    int SetSortColumn(int column, bool toggle);
    void SortByColumn(int column);
    virtual void SwapRows(int a, int b);

    // ---- Polling
    void StartPolling();
    void StopPolling();
    bool IsPolling() const { return m_polling; }
    // A cycle's requests are still going out.
    bool IsSending() const { return m_cycle != nullptr; }
    // One cycle now, as the timer starts it; its requests go out paced.
    void PollOnce();

    void DrawItem(ListDrawItem &item) override;
    void OnLButtonDown(UINT nFlags, QPoint point) override;
    void OnLButtonUp(UINT nFlags, QPoint point) override;

    // Pictures of the header's sort mark and of the button cells.
    static QPixmap SortPicture(bool up);
    static QPixmap ButtonPicture(const QString &word, bool pressed);

protected:
    // Per-row steps that the Add Device grid does its own way.
    virtual bool KeepsDocument() const { return true; }
    // The column-1 texts that mark rows to delete.
    static constexpr const char *kDeleteMark = "Delete!";
    int compareRows(int a, int b, int column) const;
    bool setCell(int row, int column, const QString &text) { return CListCtrl::SetItemText(row, column, text); }
    QList<CDeviceData> *documentDevices() const;
    // The document's count of the shown group follows its device array.
    void countDocumentDevices() const;
    void resortAll();
    void repaintRows();
    void swapRowTexts(int a, int b);
    // The record's device, but for its fourth and fifth socket numbers,
    // which the two grids keep differently.
    static CDeviceData DeviceFromRecord(const PipeDeviceRecord &record);

    QList<CColumnData> m_arrColumns;
    QList<CDeviceData> m_arrDeviceData;
    std::array<int, 24> m_columnOrder;
    const uint16_t *m_pKind = nullptr;
    const MonitorContext *m_context = nullptr;

private:
    CCfgDocument *document() const { return m_context ? m_context->document : nullptr; }

    struct PollCycle;
    void startCycle();
    void pollStep();
    void sendColumn(int row, const CDeviceData &device, int column, int &counter);
    void setAnswer(int row, int column, const QString &text);
    void expireUnanswered();
    void onSnmpReply(const CInfoSnmp &reply);
    void onTftpReply(const CInfoTFTP &reply);
    void procUpsReply(int row, const QByteArray &oid, int32_t value);
    int replyRow(const QString &address) const;
    int firstColumnOf(const QList<int> &types) const;
    int buttonCellAt(QPoint point, int *column) const;
    void openWebPage(int row);
    template<typename Params, typename Add>
    int applyColumns(const Params &params, Add add, const QList<std::pair<int, bool>> &wanted,
                     int (CCfgData::*store)(const QList<CColumnData> &));

    std::unique_ptr<GridMessageWindow> m_window;
    std::unique_ptr<CTftpSocket> m_tftp;
    std::vector<std::unique_ptr<CSocketIPv6>> m_sockets; // socket i polls row i
    std::vector<std::unique_ptr<CItemData>> m_items;     // item record of row i
    QPixmap m_bmpBrowseUp, m_bmpBrowseDown, m_bmpSetUp, m_bmpSetDown;
    bool m_polling = false;
    std::unique_ptr<PollCycle> m_cycle;
    QList<QString> m_lastPolled; // addresses of the rows the last cycle polled
    QTimer m_pacer;
};

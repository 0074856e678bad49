#pragma once
// "Trap List": the trap history of all devices or of one, filtered by
// severity and keyword, sorted, shown in detail, saved, cleared; in
// acknowledge mode one device's events of this period, which the operator
// acknowledges so that the device's status settles.
//
// Openers: the frame's Trap Log (no address, mode 0), the tree's and the
// list's Trap History (the device's address, mode 0) and the list's
// Acknowledge (the device's address, mode 1); each makes the dialog on its
// stack and runs DoModal.
#include "engine/TrapHistory.h"
#include "platform/framework/Dialog.h"

#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>
#include <vector>

class CComboBox;
class CEdit;
class CListCtrl;
struct ListViewNotify;

class TrapDlg : public framework::CDialog
{
public:
    // `address`: the device's address, or none for all devices.
    TrapDlg(framework::CWnd *parent, const QString *address, int acknowledgeMode);
    ~TrapDlg() override;

    BOOL OnInitDialog() override;

    // Whether the log is still being read (the list fills as it comes), or
    // a long list is being filled again.
    bool IsLoading() const { return m_loader != nullptr || m_fill != nullptr; }

private:
    // Reads the log in the background into the loaded records, filling
    // the list as the lines come; with a sort column, the rows are put in
    // its order once all are in.
    void LoadTrapLog(int sortColumn = -1);
    void OnLoadedPart(uint64_t generation, TrapHistoryLoader::Part &&part);
    // Takes the parts that came for a few milliseconds, then lets the window
    // answer before it takes more.
    void TakeParts();
    void TakePart(TrapHistoryLoader::Part &part);
    void FinishLoading();
    void ReserveForWholeLog(const TrapHistoryLoader::Part &part);
    void ShowLoading(bool loading);
    // Rows for the loaded records of severity `severity` (-1 all) that hold
    // `keyword` (none: all), appended.
    void AppendRows(size_t first, size_t last, int severity, const TrapHistoryKeyword *keyword = nullptr);
    // Empties the list and shows the records of `severity` that hold
    // `keyword` (empty: all): a long history in turns, as it loads.
    void ShowRows(int severity, const QString &keyword);
    void FillRows(uint64_t fill);
    // The text of a row in `column`, from its record.
    QString RowText(LPARAM index, int column) const;

    void OnSelchangeCtrl1033();
    void OnButtonSearch();
    void OnButtonSearchAll();
    void OnButtonDetail();
    void OnColumnclickList(int column);
    void OnItemchangedList();
    void OnButtonAcknowledge();
    void OnButtonSaveToFile();
    void OnButtonClearHistory();
    void OnButtonClose();

    // Marks the log line of the row's record; false, after telling the
    // operator, when it could not be marked.
    bool RewriteTrapLog(const TrapSet &record);
    QStringList ColumnTexts(int row, int count) const;
    void FocusList();
    void FitColumnsToList(int columnCount);

    static int CompareItems(LPARAM a, LPARAM b, LPARAM sort);

    std::vector<TrapHistoryRecord> m_records;
    TrapHistoryTexts m_texts;
    // Per record: whether its log line reads acknowledged, as far as this dialog knows.
    std::vector<char> m_lineAcknowledged;
    int64_t m_loadedUpTo = 0; // the log's offset after the last line read
    TrapLogPeriod m_period;
    QString m_strAddress;
    int m_nAcknowledge;
    int m_nCleared = 0;
    int m_nSortOrder = 2;

    QPointer<CListCtrl> m_list;
    CComboBox *m_severity = nullptr;
    CEdit *m_keyword = nullptr;

    std::unique_ptr<TrapHistoryLoader> m_loader;
    uint64_t m_generation = 0;
    // Parts read and not yet taken, in order; whether a turn to take them is due.
    std::deque<TrapHistoryLoader::Part> m_parts;
    bool m_turnDue = false;
    // The rows being shown again, while a long list fills in turns.
    struct RowFill
    {
        uint64_t id = 0;
        size_t next = 0;
        int severity = -1;
        std::unique_ptr<TrapHistoryKeyword> keyword;
        bool inTurns = false;
    };
    std::unique_ptr<RowFill> m_fill;
    uint64_t m_fills = 0;
    // Receives the loader's parts on the user-interface thread.
    std::unique_ptr<QObject> m_receiver;
};

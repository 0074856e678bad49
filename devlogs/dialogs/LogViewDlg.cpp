/*
 * Runs both device log viewers from one class, with LogViewerTwin supplying the collection,
 * control ids, texts and result names. OnInitDialog reads the log folder under the log-settings
 * lock and fills the device box. LoadLogFiles rebuilds the columns for the chosen kind and reads
 * that device's kept file under the kind's merge lock, while onSearch filters the rows already
 * shown. onDownload starts a worker thread that runs runViewerDownload and reports only through
 * posted messages. onDownloadDone joins the worker, takes back the result and shows it. Closing
 * the window raises the stop signal, and the destructor joins the worker.
 */
#include "devlogs/dialogs/LogViewDlg.h"

#include "devlogs/KeptLogRows.h"
#include "devlogs/LogSettings.h"
#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessagePayload.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/ProgressCtrl.h"
#include "platform/framework/WindowStyles.h"

#include <QApplication>
#include <QGuiApplication>
#include <vector>

namespace {

// Private messages of the viewer: its download worker reports on them.
constexpr UINT WM_LOG_DOWNLOAD_PROGRESS = WM_USER + 220; // wParam: pages done
// The posted message carries ownership of a heap-allocated result, which onDownloadDone takes
// back.
constexpr UINT WM_LOG_DOWNLOAD_DONE = WM_USER + 221;     // payload: ViewerDownloadResult

// One list column: its heading's string id and its width in pixels.
struct Column
{
    UINT text;
    int width;
};

// Column headings of each kind, in the kept files' column order.
std::vector<Column> columnsOf(LogVariant variant, int kind)
{
    // Each range of heading ids is inclusive, with one column per id in that range.
    std::vector<Column> columns;
    const auto add = [&](UINT first, UINT last, int width) {
        for (UINT id = first; id <= last; ++id)
            columns.push_back({id, width});
    };
    const bool ats = variant == LogVariant::Ats;
    // Kinds 2 and 3 both take the last branch. For example, adapter kind 0 gives 2 + 13 = 15
    // columns, kind 1 gives 4 + 27 = 31, and the last branch gives 2 + 1 = 3; for the transfer
    // switches, kind 0 gives 12 and kind 1 gives 34.
    if (kind == 0) {
        add(ats ? 61021 : 60883, ats ? 61022 : 60884, 100);
        add(ats ? 61024 : 60886, ats ? 61033 : 60898, 130);
    } else if (kind == 1) {
        add(ats ? 61034 : 60899, ats ? 61037 : 60902, 100);
        add(ats ? 61038 : 60903, ats ? 61067 : 60929, 130);
    } else {
        add(ats ? 61021 : 60883, ats ? 61022 : 60884, 100);
        add(ats ? 61023 : 60885, ats ? 61023 : 60885, 350);
    }
    return columns;
}

constexpr DWORD kListExStyle = LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES
                               | LVS_EX_FULLROWSELECT;

} // namespace

// Set loads the whole kept file, Search All reloads it keeping only rows with the keyword, and
// Search filters the rows already in the list.
LogViewDlg::LogViewDlg(const LogViewerTwin &twin, const QString &presetAddress, framework::CWnd *parent)
    : CDialog(twin.templateId, parent), m_twin(twin), m_presetDevice(presetAddress)
{
    MapCommand(twin.setButton, [this] { LoadLogFiles(QString()); });
    MapCommand(twin.searchAllButton, [this] { LoadLogFiles(GetDlgItemText(int(m_twin.keywordEdit))); });
    MapCommand(twin.searchButton, [this] { onSearch(); });
    MapCommand(twin.downloadButton, [this] { onDownload(); });
    MapCommand(log_view::IDC_LOG_QUIT, [this] { OnCancel(); });
    MapMessage(WM_LOG_DOWNLOAD_PROGRESS, [this](WPARAM w, LPARAM l) { return onDownloadProgress(w, l); });
    MapMessage(WM_LOG_DOWNLOAD_DONE, [this](WPARAM w, LPARAM l) { return onDownloadDone(w, l); });
}

// The stop is raised before the join, so the join does not wait for the remaining pages of a
// download.
LogViewDlg::~LogViewDlg()
{
    // However the window went (a quit of the program too), the download
    // ends with it and lets the kept files go.
    if (m_stopDownload)
        m_stopDownload->raise();
    if (m_download.joinable())
        m_download.join();
}

CListCtrl *LogViewDlg::list() const
{
    return dynamic_cast<CListCtrl *>(GetDlgItem(int(m_twin.list))->GetWidget());
}

CComboBox *LogViewDlg::combo(UINT id) const
{
    return dynamic_cast<CComboBox *>(GetDlgItem(int(id))->GetWidget());
}

BOOL LogViewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The lock is held to the end, fillDevices included, because listViewerDevices expects its
    // caller to hold the log-settings lock.
    platform::CAutoCriticalSection lock(&g_csLogSettings);
    const std::optional<LogSettings> settings = readLogSettings(*m_twin.collection);
    // Unreadable settings leave the window untitled, with empty combo boxes and no columns.
    if (!settings)
        return TRUE;
    if (!settings->folder && m_twin.stopWithoutFolder)
        return TRUE;
    m_storedLogPath = settings->folder.value_or(QString());
    // The folder always ends with a slash, for example "/data/logs" becomes "/data/logs/"; an
    // empty stored path becomes "/", which logFolderSet treats as unset.
    m_logFolder = m_storedLogPath.endsWith(u'/') ? m_storedLogPath : m_storedLogPath + u'/';

    SetWindowText(LoadLangString(m_twin.caption));
    const UINT groupTexts[] = {IDS_LOG_CHOICE_GROUP, IDS_LOG_SEARCH_GROUP, IDS_LOG_DOWNLOAD_GROUP, IDS_LOG_LIST_GROUP};
    for (int i = 0; i < 4; ++i)
        SetDlgItemText(int(m_twin.groups[size_t(i)]), LoadLangString(groupTexts[i]));
    SetDlgItemText(int(m_twin.setButton), LoadLangString(IDS_LOG_SET));
    SetDlgItemText(int(m_twin.searchButton), LoadLangString(IDS_LOG_SEARCH));
    SetDlgItemText(int(m_twin.searchAllButton), LoadLangString(IDS_LOG_SEARCH_ALL));
    SetDlgItemText(int(m_twin.downloadButton), LoadLangString(IDS_LOG_DOWNLOAD_BUTTON));
    SetDlgItemText(log_view::IDC_LOG_QUIT, LoadLangString(IDS_LOG_QUIT));
    CComboBox *kinds = combo(m_twin.kindBox);
    for (UINT i = 0; i < 4; ++i)
        kinds->AddString(LoadLangString(m_twin.kindFirst + i));
    kinds->SetCurSel(0);

    CListCtrl *rows = list();
    rows->SetExtendedStyle(kListExStyle);
    // These date and time columns stand until the first load, when setColumns replaces all columns
    // with the chosen kind's.
    rows->InsertColumn(0, LoadLangString(IDS_LOG_DATE_COLUMN), LVCFMT_CENTER, 150);
    rows->InsertColumn(1, LoadLangString(IDS_LOG_TIME_COLUMN), LVCFMT_CENTER, 115);
    if (auto *progress = dynamic_cast<CProgressCtrl *>(GetDlgItem(int(m_twin.progress))->GetWidget()))
        progress->SetRange32(0, 4);

    fillDevices();
    return TRUE;
}

void LogViewDlg::fillDevices()
{
    CComboBox *devices = combo(m_twin.deviceBox);
    const ViewerDevices found = listViewerDevices(*m_twin.collection, g_pMapDocument, m_storedLogPath);
    for (const QString &address : found.addresses)
        devices->AddString(address);
    // In a viewer that sets stopWithoutFolder, an unlistable folder leaves any found addresses in
    // the box, but without "No Device" or a selection.
    if (!found.folderListed && m_twin.stopWithoutFolder)
        return;
    if (found.addresses.isEmpty())
        devices->AddString(LoadLangString(IDS_LOG_NO_DEVICE));
    int chosen = 0;
    // The preset matches the first entry that contains it as a substring; with no match, the first
    // entry is chosen.
    if (!m_presetDevice.isEmpty())
        for (int i = 0; i < devices->GetCount(); ++i)
            if (devices->GetLBText(i).contains(m_presetDevice)) {
                chosen = i;
                break;
            }
    devices->SetCurSel(chosen);
}

bool LogViewDlg::logFolderSet()
{
    // An empty stored path and a lone "/" both count as no folder, and a box says so.
    if (!m_storedLogPath.isEmpty() && m_logFolder != QLatin1String("/"))
        return true;
    MessageBox(LoadLangString(m_twin.pathNotSet), QString(), MB_OK | MB_ICONSTOP);
    return false;
}

void LogViewDlg::setColumns(int kind)
{
    CListCtrl *rows = list();
    rows->DeleteAllItems();
    while (rows->GetColumnCount() > 0)
        rows->DeleteColumn(0);
    rows->SetExtendedStyle(kListExStyle);
    int index = 0;
    for (const Column &column : columnsOf(m_twin.collection->variant, kind))
        rows->InsertColumn(index++, LoadLangString(column.text), LVCFMT_CENTER, column.width);
}

void LogViewDlg::LoadLogFiles(const QString &keyword)
{
    if (!logFolderSet())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString address = combo(m_twin.deviceBox)->GetWindowText();
    // If no kind is selected, GetCurSel's -1 becomes kind 0.
    const int kind = std::max(0, combo(m_twin.kindBox)->GetCurSel());
    setColumns(kind);
    // For example: the log folder, then the viewer's prefix joined to the address, a slash, and
    // the kind's page file name.
    m_keptFilePath = m_logFolder + m_twin.collection->viewerPrefix + address + u'/'
                     + pageFileName(kLogPageKinds[size_t(kind)]);
    QList<QStringList> rows;
    {
        // Takes the same per-kind lock that merges take, so the file is never read while being
        // rewritten.
        platform::CAutoCriticalSection lock(&g_csCsvMerge[kind]);
        // Only device folders of this viewer are read, never a path an address could steer.
        if (isAddressLiteral(address))
            rows = readKeptRows(m_keptFilePath, keyword);
    }
    CListCtrl *view = list();
    const int columns = view->GetColumnCount();
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList &cells = rows[row];
        const int item = view->InsertItem(row, cells.value(0));
        // Each item keeps its row index from the file.
        view->SetItemData(item, DWORD_PTR(row));
        // Cells beyond the list's column count are dropped.
        for (int cell = 1; cell < cells.size() && cell < columns; ++cell)
            view->SetItemText(item, cell, cells[cell]);
    }
    QGuiApplication::restoreOverrideCursor();
}

void LogViewDlg::onSearch()
{
    const QString keyword = GetDlgItemText(int(m_twin.keywordEdit));
    CListCtrl *view = list();
    const int columns = view->GetColumnCount();
    // The row index advances only when a row is kept, because deleting a row moves the next one
    // into its index. At most 30 cells of each row are tested.
    for (int row = 0; row < view->GetItemCount();) {
        QStringList cells;
        for (int cell = 0; cell < std::min(columns, 30); ++cell)
            cells << view->GetItemText(row, cell);
        if (rowHoldsKeyword(cells, keyword))
            ++row;
        else
            view->DeleteItem(row);
    }
}

void LogViewDlg::setBusy(bool busy)
{
    // This flag is what onDownload and OnOK check to refuse a second start or an OK while a
    // download runs.
    m_downloading = busy;
    for (UINT id : {m_twin.setButton, m_twin.searchButton, m_twin.searchAllButton, m_twin.downloadButton,
                    m_twin.deviceBox})
        GetDlgItem(int(id))->EnableWindow(busy ? FALSE : TRUE);
}

void LogViewDlg::onDownload()
{
    if (m_downloading || !logFolderSet())
        return;
    const QString address = combo(m_twin.deviceBox)->GetWindowText();
    // The placeholder entry is no device; its own text is shown as the error.
    if (address == LoadLangString(IDS_LOG_NO_DEVICE)) {
        MessageBox(address, QString(), MB_OK | MB_ICONSTOP);
        return;
    }
    if (auto *progress = dynamic_cast<CProgressCtrl *>(GetDlgItem(int(m_twin.progress))->GetWidget()))
        progress->SetPos(0);
    setBusy(true);
    // Any earlier worker is joined before its stop signal is replaced, so no running thread still
    // holds a pointer to the old signal.
    if (m_download.joinable())
        m_download.join();
    m_stopDownload = std::make_unique<platform::StopSignal>();
    const HWND self = GetSafeHwnd();
    const LogCollection *collection = m_twin.collection;
    const QString folder = m_logFolder;
    const platform::StopSignal *stop = m_stopDownload.get();
    // The worker captures copies and the window handle, not this, so it touches no dialog member
    // and reports only through posted messages.
    m_download = std::thread([self, collection, folder, address, stop] {
        ViewerDownloadResult result = runViewerDownload(
            *collection, folder, address,
            [self](int done) { platform::PostMessage(self, WM_LOG_DOWNLOAD_PROGRESS, WPARAM(done), 0); }, stop);
        // The result moves to the heap, and its ownership travels with the message.
        platform::PostMessage(self, WM_LOG_DOWNLOAD_DONE, std::make_unique<ViewerDownloadResult>(std::move(result)));
    });
}

LRESULT LogViewDlg::onDownloadProgress(WPARAM wParam, LPARAM)
{
    if (auto *progress = dynamic_cast<CProgressCtrl *>(GetDlgItem(int(m_twin.progress))->GetWidget()))
        progress->SetPos(int(wParam));
    return 0;
}

LRESULT LogViewDlg::onDownloadDone(WPARAM wParam, LPARAM)
{
    // Takes back ownership of the posted result; if none comes back, no results are shown, but the
    // buttons are still re-enabled.
    const std::unique_ptr<ViewerDownloadResult> result = platform::TakePayload<ViewerDownloadResult>(wParam);
    // The done message is the worker's last step, so this join waits at most for its thread to
    // return.
    if (m_download.joinable())
        m_download.join();
    setBusy(false);
    if (result)
        showResults(*result);
    return 0;
}

void LogViewDlg::showResults(const ViewerDownloadResult &result)
{
    using Stop = ViewerDownloadResult::Stop;
    // A bad address, a missing folder or a refused folder each show one box and end the report. A
    // full disk shows its box and goes on to the per-page report.
    if (result.stop == Stop::BadAddress) {
        MessageBox(LoadLangString(IDS_LOG_ADDRESS_NOT_VALID), QString(), MB_OK | MB_ICONSTOP);
        return;
    }
    if (result.stop == Stop::FolderNotFound) {
        MessageBox(LoadLangString(m_twin.folderNotFound), QString(), MB_OK | MB_ICONSTOP);
        return;
    }
    if (result.stop == Stop::FolderRefused) {
        MessageBox(result.detail, QString(), MB_OK | MB_ICONSTOP);
        return;
    }
    if (result.stop == Stop::DiskFull)
        MessageBox(m_storedLogPath + u' ' + LoadLangString(IDS_LOG_SPACE_NOT_ENOUGH), LoadLangString(IDS_LOG_FAILED),
                   MB_OK | MB_ICONSTOP);
    // Concatenates the names of the pages the predicate picks, in page order, using the twin's
    // resultNames as written.
    const auto names = [&](auto wanted) {
        QString text;
        for (int k = 0; k < 4; ++k)
            if (wanted(k))
                text += QString::fromLatin1(m_twin.resultNames[size_t(k)]);
        return text;
    };
    const QString good = names([&](int k) { return result.downloaded[size_t(k)]; });
    const QString failed = names([&](int k) { return !result.downloaded[size_t(k)]; });
    const QString unwritten = names([&](int k) { return !result.written[size_t(k)]; });
    if (!good.isEmpty())
        MessageBox(LoadLangString(IDS_LOG_DOWNLOAD) + good + LoadLangString(IDS_LOG_SUCCESS), LoadLangString(IDS_LOG_OK), MB_OK);
    // The success says nothing of rows a merge left out for their dates.
    QStringList leftOut;
    // One line for each page whose merge left rows out for their dates, naming the kind and the
    // count.
    for (int k = 0; k < 4; ++k)
        if (const int rows = result.passedOver[size_t(k)]; rows > 0)
            leftOut << LoadLangString(IDS_LOG_ROWS_LEFT_OUT).arg(LoadLangString(m_twin.kindFirst + UINT(k)), QString::number(rows));
    if (!leftOut.isEmpty())
        MessageBox(leftOut.join(u'\n'), LoadLangString(IDS_LOG_DOWNLOAD), MB_OK | MB_ICONWARNING);
    if (!failed.isEmpty())
        MessageBox(LoadLangString(IDS_LOG_DOWNLOAD) + failed + LoadLangString(IDS_LOG_FAILED), LoadLangString(IDS_LOG_ERROR),
                   MB_OK | MB_ICONSTOP);
    if (!unwritten.isEmpty())
        MessageBox(LoadLangString(IDS_LOG_WRITE) + unwritten + LoadLangString(IDS_LOG_FAILED), LoadLangString(IDS_LOG_ERROR),
                   MB_OK | MB_ICONSTOP);
}

void LogViewDlg::OnCancel()
{
    // Quit, Escape and the close box stop a download; the window goes at
    // once and the worker ends with it.
    if (m_downloading)
        m_stopDownload->raise();
    CDialog::OnCancel();
}

void LogViewDlg::OnOK()
{
    // OK does nothing while a download runs.
    if (m_downloading)
        return;
    CDialog::OnOK();
}

namespace {

// The adapter viewer keeps filling its device box even when the log folder cannot be listed.
LogViewerTwin adapterTwin()
{
    using namespace log_view;
    return {&adapterLogCollection(), IDD_LOG_VIEW, IDS_LOG_VIEW_CAPTION, IDS_LOG_KIND_FIRST,
            {" UPS History Log", ", UPS Extended Log", ", UPS Events Log", ", UPS Agent Log"},
            IDS_LOG_PATH_NOT_SET, IDS_LOG_FOLDER_NOT_FOUND,
            IDC_LOG_DEVICE, IDC_LOG_KIND, IDC_LOG_LIST, IDC_LOG_SET, IDC_LOG_DOWNLOAD, IDC_LOG_SEARCH, IDC_LOG_SEARCH_ALL,
            IDC_LOG_KEYWORD, {IDC_LOG_CHOICE_GROUP, IDC_LOG_SEARCH_GROUP, IDC_LOG_DOWNLOAD_GROUP, IDC_LOG_LIST_GROUP},
            IDC_LOG_PROGRESS, false};
}

// The transfer-switch viewer stops filling its device box when the log folder cannot be listed.
LogViewerTwin atsTwin()
{
    using namespace ats_log_view;
    return {&atsLogCollection(), IDD_ATS_LOG_VIEW, IDS_ATS_LOG_VIEW_CAPTION, IDS_ATS_LOG_KIND_FIRST,
            {" ATS History Log", ", ATS Extended Log", ", ATS Events Log", ", SNMP Events Log"},
            IDS_ATS_LOG_PATH_NOT_SET, IDS_ATS_LOG_FOLDER_NOT_FOUND,
            IDC_LOG_DEVICE, IDC_LOG_KIND, IDC_LOG_LIST, IDC_LOG_SET, IDC_LOG_DOWNLOAD, IDC_LOG_SEARCH, IDC_LOG_SEARCH_ALL,
            IDC_LOG_KEYWORD, {IDC_LOG_CHOICE_GROUP, IDC_LOG_SEARCH_GROUP, IDC_LOG_DOWNLOAD_GROUP, IDC_LOG_LIST_GROUP},
            IDC_LOG_PROGRESS, true};
}

} // namespace

CLogViewDlg::CLogViewDlg(framework::CWnd *parent) : LogViewDlg(adapterTwin(), QString(), parent) {}

// Preset to the device whose entry contains `address`, with no parent window.
CLogViewDlg::CLogViewDlg(QString address) : LogViewDlg(adapterTwin(), address, nullptr) {}

CATSLogDlg::CATSLogDlg(framework::CWnd *parent) : LogViewDlg(atsTwin(), QString(), parent) {}

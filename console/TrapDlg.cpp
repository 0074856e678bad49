#include "console/TrapDlg.h"

#include "console/OrbaFileView.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/core/MessagePayload.h"
#include "platform/core/PostCall.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ListCtrl.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <limits>

using namespace trap_list;

namespace {

enum Column { ColDate, ColTime, ColName, ColAddress, ColMessage, ColSeverity, ColAcknowledge };

// The longest a turn takes parts of a reading before the window answers again.
constexpr qint64 kTurnMs = 8;

struct SortContext
{
    int order;
};

// The texts a user reads for severities 5, 4 and 3.
uint8_t severityOfText(const QString &text)
{
    if (text == QLatin1String("Critical") || text == LoadLangString(IDS_SEVERITY_CRITICAL))
        return 5;
    if (text == QLatin1String("Warning") || text == LoadLangString(IDS_SEVERITY_WARNING))
        return 4;
    if (text == QLatin1String("Information") || text == LoadLangString(IDS_SEVERITY_INFORMATION))
        return 3;
    return 0;
}

// One shared text per severity value, as a long list shows the few over and over.
const TrapHistoryTexts &severityTexts()
{
    static const TrapHistoryTexts texts = [] {
        TrapHistoryTexts all;
        for (int s = 0; s < 256; ++s)
            all.push_back(QString::fromLatin1(StatusName(uint8_t(s))));
        return all;
    }();
    return texts;
}

} // namespace

TrapDlg::TrapDlg(framework::CWnd *parent, const QString *address, int acknowledgeMode)
    : CDialog(IDD_TRAP_LIST, parent), m_strAddress(address ? *address : QString()),
      m_nAcknowledge(acknowledgeMode ? 1 : 0)
{
    MapCommand(IDC_SEARCH, &TrapDlg::OnButtonSearch);
    MapCommand(IDC_SEARCH_ALL, &TrapDlg::OnButtonSearchAll);
    MapCommand(IDC_DETAIL, &TrapDlg::OnButtonDetail);
    MapCommand(IDC_ACKNOWLEDGE, &TrapDlg::OnButtonAcknowledge);
    MapCommand(IDC_SAVE_TO_FILE, &TrapDlg::OnButtonSaveToFile);
    MapCommand(IDC_CLEAR_HISTORY, &TrapDlg::OnButtonClearHistory);
    MapCommand(IDC_CLOSE, &TrapDlg::OnButtonClose);
    MapControl(IDC_SEVERITY, framework::CBN_SELCHANGE, &TrapDlg::OnSelchangeCtrl1033);
}

TrapDlg::~TrapDlg()
{
    // The reading stops before what receives its parts goes, and the list
    // asks the records no more once they are gone.
    m_loader.reset();
    m_receiver.reset();
    if (m_list)
        m_list->SetTextCallback({});
}

BOOL TrapDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list = static_cast<CListCtrl *>(GetDlgItem(IDC_LIST)->GetWidget());
    m_severity = static_cast<CComboBox *>(GetDlgItem(IDC_SEVERITY)->GetWidget());
    m_keyword = static_cast<CEdit *>(GetDlgItem(IDC_KEYWORD)->GetWidget());

    SetWindowText(LoadLangString(IDS_TRAP_LIST_TITLE));
    SetDlgItemText(IDC_SEVERITY_FRAME, LoadLangString(IDS_LIST_BY_SEVERITY));
    SetDlgItemText(IDC_KEYWORD_FRAME, LoadLangString(IDS_SEARCH_BY_KEYWORDS));
    SetDlgItemText(IDC_SEARCH, LoadLangString(IDS_SEARCH));
    SetDlgItemText(IDC_SEARCH_ALL, LoadLangString(IDS_SEARCH_ALL));
    SetDlgItemText(IDC_DETAIL, LoadLangString(IDS_DETAIL));
    SetDlgItemText(IDC_ACKNOWLEDGE, LoadLangString(IDS_ACKNOWLEDGE));
    SetDlgItemText(IDC_SAVE_TO_FILE, LoadLangString(IDS_SAVE_TO_FILE));
    SetDlgItemText(IDC_CLEAR_HISTORY, LoadLangString(IDS_CLEAR_HISTORY));
    SetDlgItemText(IDC_CLOSE, LoadLangString(IDS_CLOSE));

    m_severity->ResetContent();
    for (const UINT id : {IDS_FILTER_CRITICAL, IDS_FILTER_WARNING, IDS_FILTER_INFORMATION, IDS_FILTER_ALL})
        m_severity->AddString(LoadLangString(id));
    m_severity->SetExtendedUI(TRUE);
    m_severity->SetCurSel(3);
    m_keyword->LimitText(58);
    m_keyword->SetWindowText(QString());

    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list->DeleteAllItems();
    const struct { UINT text; int width; } columns[] = {
        {IDS_COLUMN_DATE, 80}, {IDS_COLUMN_TIME, 70}, {IDS_COLUMN_DEVICE_NAME, 90}, {IDS_COLUMN_IP_ADDRESS, 110},
        {IDS_COLUMN_EVENT_TRAP, m_nAcknowledge ? 230 : 300}, {IDS_COLUMN_SEVERITY, 78}, {IDS_COLUMN_ACKNOWLEDGE, 70},
    };
    const int columnCount = m_nAcknowledge ? 7 : 6;
    for (int i = 0; i < columnCount; ++i)
        m_list->InsertColumn(i, LoadLangString(columns[i].text), LVCFMT_LEFT, columns[i].width);
    FitColumnsToList(columnCount);
    GetDlgItem(IDC_DETAIL)->EnableWindow(FALSE);
    GetDlgItem(IDC_ACKNOWLEDGE)->EnableWindow(FALSE);
    GetDlgItem(IDC_ACKNOWLEDGE)->ShowWindow(m_nAcknowledge ? framework::SW_SHOW : framework::SW_HIDE);
    GetDlgItem(IDC_CLEAR_HISTORY)->EnableWindow(FALSE);

    // A long history keeps its texts once, in the records.
    m_list->SetTextCallback([this](LPARAM index, int column) { return RowText(index, column); });
    // The list control reports to its dialog through its signals.
    QObject::connect(m_list, &CListCtrl::itemChanged, m_list, [this](const ListViewNotify &) { OnItemchangedList(); });
    QObject::connect(m_list, &CListCtrl::dblClick, m_list, [this](const ListViewNotify &) { OnButtonDetail(); });
    QObject::connect(m_list, &CListCtrl::columnClick, m_list, [this](int column) { OnColumnclickList(column); });

    m_nCleared = 0;
    m_nSortOrder = 2;
    m_records.clear();
    LoadTrapLog();
    return TRUE;
}

void TrapDlg::LoadTrapLog(int sortColumn)
{
    m_loader.reset();
    m_parts.clear();
    m_fill.reset();
    m_list->DeleteAllItems();
    m_records.clear();
    m_texts.clear();
    m_lineAcknowledged.clear();
    if (!m_receiver)
        m_receiver = std::make_unique<QObject>();
    const uint64_t generation = ++m_generation;
    ShowLoading(true);
    QPointer<QObject> receiver = m_receiver.get();
    TrapHistorySort sort;
    if (sortColumn >= 0)
        sort = {sortColumn, m_nSortOrder == 2, severityTexts()};
    m_loader = std::make_unique<TrapHistoryLoader>(
        m_strAddress, m_nAcknowledge != 0,
        [this, receiver, generation](TrapHistoryLoader::Part &&part) {
            auto shared = std::make_shared<TrapHistoryLoader::Part>(std::move(part));
            platform::PostCall(receiver.data(),
                               [this, generation, shared] { OnLoadedPart(generation, std::move(*shared)); });
        },
        std::move(sort));
    m_period = m_loader->period();
}

void TrapDlg::OnLoadedPart(uint64_t generation, TrapHistoryLoader::Part &&part)
{
    // A part of a reading given up for a newer one.
    if (generation != m_generation || !m_loader)
        return;
    // The reader may send parts faster than the window takes them: taken
    // as they come, the parts waiting would be taken in one go.
    m_parts.push_back(std::move(part));
    if (!m_turnDue) {
        m_turnDue = true;
        QTimer::singleShot(0, m_receiver.get(), [this] { TakeParts(); });
    }
}

void TrapDlg::TakeParts()
{
    m_turnDue = false;
    QElapsedTimer turn;
    turn.start();
    while (!m_parts.empty() && turn.elapsed() < kTurnMs) {
        TrapHistoryLoader::Part part = std::move(m_parts.front());
        m_parts.pop_front();
        TakePart(part);
    }
    if (!m_parts.empty()) {
        m_turnDue = true;
        QTimer::singleShot(0, m_receiver.get(), [this] { TakeParts(); });
    }
}

void TrapDlg::TakePart(TrapHistoryLoader::Part &part)
{
    const size_t first = m_records.size();
    ReserveForWholeLog(part);
    m_texts.insert(m_texts.end(), std::make_move_iterator(part.newTexts.begin()),
                   std::make_move_iterator(part.newTexts.end()));
    for (const TrapHistoryRecord &record : part.records) {
        m_lineAcknowledged.push_back(record.acknowledged != 0);
        m_records.push_back(record);
    }
    AppendRows(first, m_records.size(), -1);
    m_loadedUpTo = part.bytesRead;
    if (!part.last) {
        const int percent = part.bytesTotal > 0 ? int(qMin<int64_t>(99, part.bytesRead * 100 / part.bytesTotal)) : 0;
        SetWindowText(LoadLangString(IDS_TRAP_LIST_TITLE) + LoadLangString(IDS_LOADING_PROGRESS).arg(percent));
        return;
    }
    if (part.order.empty()) {
        FinishLoading();
        return;
    }
    // Every record has its row, in file order: the sorted order is of rows
    // too. It is put in a turn of its own; till then the dialog is loading
    // still, and a row selected meanwhile keeps its record.
    QTimer::singleShot(0, m_receiver.get(),
                       [this, generation = m_generation, order = QVector<int>(part.order.begin(), part.order.end())] {
                           if (generation != m_generation)
                               return;
                           m_list->OrderItems(order);
                           FinishLoading();
                       });
}

void TrapDlg::FinishLoading()
{
    m_loader.reset();
    ShowLoading(false);
}

void TrapDlg::ReserveForWholeLog(const TrapHistoryLoader::Part &part)
{
    // Holding a long log would otherwise move every record read so far each
    // time the records outgrow their room: hundreds of milliseconds on the
    // window thread at a million lines. The lines read so far tell how many
    // the rest of the log holds; a quarter more leaves room for a guess short.
    const size_t count = m_records.size() + part.records.size();
    if (part.last || part.bytesRead <= 0 || count <= m_records.capacity())
        return;
    const double expected = double(count) * double(part.bytesTotal) / double(part.bytesRead) * 1.25;
    const size_t room = size_t(qMin(expected, double(std::numeric_limits<int>::max())));
    if (room <= count)
        return;
    m_records.reserve(room);
    m_lineAcknowledged.reserve(room);
    m_list->SetItemCount(int(room));
}

void TrapDlg::ShowLoading(bool loading)
{
    // What works on the loaded records waits until all are in.
    for (const UINT id : {IDC_SEVERITY, IDC_SEARCH, IDC_SEARCH_ALL, IDC_SAVE_TO_FILE})
        GetDlgItem(id)->EnableWindow(!loading);
    if (loading) {
        GetDlgItem(IDC_CLEAR_HISTORY)->EnableWindow(FALSE);
        return;
    }
    SetWindowText(LoadLangString(IDS_TRAP_LIST_TITLE));
    if (!m_strAddress.isEmpty())
        GetDlgItem(IDC_CLEAR_HISTORY)->ShowWindow(framework::SW_HIDE);
    else
        GetDlgItem(IDC_CLEAR_HISTORY)->EnableWindow(m_records.empty() ? FALSE : TRUE);
}

QString TrapDlg::RowText(LPARAM index, int column) const
{
    if (index < 0 || size_t(index) >= m_records.size())
        return QString();
    const TrapHistoryRecord &record = m_records[size_t(index)];
    switch (column) {
    case ColDate: return m_texts[record.date];
    case ColTime: return m_texts[record.time];
    case ColName: return m_texts[record.name];
    case ColAddress: return m_texts[record.address];
    case ColMessage: return m_texts[record.message];
    case ColSeverity: return severityTexts()[record.severity];
    case ColAcknowledge:
        if (!m_nAcknowledge || record.severity < 3)
            return QString();
        return record.acknowledged ? QStringLiteral("ACK") : QStringLiteral("NACK");
    default: return QString();
    }
}

void TrapDlg::AppendRows(size_t first, size_t last, int severity, const TrapHistoryKeyword *keyword)
{
    QVector<LPARAM> data;
    data.reserve(qsizetype(last - first));
    for (size_t i = first; i < last; ++i)
        if ((severity < 0 || m_records[i].severity == severity) && (!keyword || keyword->isIn(m_records[i])))
            data.append(LPARAM(i));
    m_list->AppendItems(data);
}

void TrapDlg::ShowRows(int severity, const QString &keyword)
{
    m_list->DeleteAllItems();
    // Room for the most rows it can take, so that the rows shown are not moved as they grow.
    m_list->SetItemCount(int(m_records.size()));
    m_fill = std::make_unique<RowFill>();
    m_fill->id = ++m_fills;
    m_fill->severity = severity;
    // Columns 0 to 4 are the record's texts as loaded.
    if (!keyword.isEmpty())
        m_fill->keyword = std::make_unique<TrapHistoryKeyword>(m_texts, keyword);
    FillRows(m_fill->id);
}

void TrapDlg::FillRows(uint64_t fill)
{
    // A fill given up for a newer one, or for a reading.
    if (!m_fill || m_fill->id != fill)
        return;
    // A million rows at once hold the window for half a second: a short
    // history is shown at once, a long one a step a turn, the dialog
    // loading meanwhile as when it reads.
    constexpr size_t kRecordsPerTurn = 20000;
    const size_t last = qMin(m_fill->next + kRecordsPerTurn, m_records.size());
    AppendRows(m_fill->next, last, m_fill->severity, m_fill->keyword.get());
    m_fill->next = last;
    if (last < m_records.size()) {
        if (!m_fill->inTurns)
            ShowLoading(true);
        m_fill->inTurns = true;
        QTimer::singleShot(0, m_receiver.get(), [this, fill] { FillRows(fill); });
        return;
    }
    const bool inTurns = m_fill->inTurns;
    m_fill.reset();
    if (inTurns)
        ShowLoading(false);
    OnItemchangedList();
}

void TrapDlg::OnSelchangeCtrl1033()
{
    ShowRows(SeverityOfFilter(m_severity->GetCurSel()), QString());
}

void TrapDlg::OnButtonSearch()
{
    const QString keyword = m_keyword->GetWindowText();
    if (keyword.isEmpty())
        return;
    const TrapHistoryKeyword search(m_texts, keyword);
    m_list->DeleteItemsIf([&](int row) { return !search.isIn(m_records[size_t(m_list->GetItemData(row))]); });
    OnItemchangedList();
}

void TrapDlg::OnButtonSearchAll()
{
    // Every record again, less those the keyword removes: the rows a
    // search of them all would leave, without showing the others first.
    m_severity->SetCurSel(3);
    ShowRows(-1, m_keyword->GetWindowText());
}

QStringList TrapDlg::ColumnTexts(int row, int count) const
{
    QStringList texts;
    for (int column = 0; column < count; ++column)
        texts << m_list->GetItemText(row, column);
    return texts;
}

void TrapDlg::FocusList()
{
    m_list->setFocus();
}

void TrapDlg::OnButtonDetail()
{
    for (int row = m_list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list->GetNextItem(row, LVNI_SELECTED))
        MessageBox(TrapDetailText(ColumnTexts(row, ColSeverity + 1)), LoadLangString(IDS_TRAP_PROPERTIES),
                   MB_OK | MB_ICONINFORMATION);
    FocusList();
}

int TrapDlg::CompareItems(LPARAM a, LPARAM b, LPARAM sort)
{
    const auto *context = reinterpret_cast<const SortContext *>(sort);
    const int result = a < b ? -1 : a > b ? 1 : 0;
    return context->order == 2 ? result : -result;
}

void TrapDlg::OnColumnclickList(int column)
{
    if (m_nCleared || column < ColDate || column > ColSeverity || IsLoading())
        return;
    m_nSortOrder = m_nSortOrder == 2 ? 1 : 2;
    if (column == ColDate) {
        SortContext context{m_nSortOrder};
        m_list->SortItems(&TrapDlg::CompareItems, DWORD_PTR(&context));
        return;
    }
    // Every record is shown again, then sorted by the column's text; the
    // reader works the order out beside the reading.
    LoadTrapLog(column);
}

void TrapDlg::OnItemchangedList()
{
    const bool selected = m_list->GetNextItem(-1, LVNI_SELECTED) >= 0;
    GetDlgItem(IDC_DETAIL)->EnableWindow(selected ? TRUE : FALSE);
    GetDlgItem(IDC_ACKNOWLEDGE)->EnableWindow(selected && m_nAcknowledge ? TRUE : FALSE);
}

bool TrapDlg::RewriteTrapLog(const TrapSet &record)
{
    // The first listed line of this period that matches and is not yet
    // marked is the line the whole log would give; when none is, the line
    // can only come after those read.
    const auto placeOf = [&](const QString &text) {
        return uint32_t(std::find(m_texts.begin(), m_texts.end(), text) - m_texts.begin());
    };
    const uint32_t places[] = {placeOf(record.m_strDate), placeOf(record.m_strTime), placeOf(record.m_strName),
                               placeOf(record.m_strIP), placeOf(record.m_strMessage)};
    const auto same = [&](const TrapHistoryRecord &r) {
        return r.date == places[0] && r.time == places[1] && r.name == places[2] && r.address == places[3]
               && r.message == places[4] && r.severity == record.m_cSeverity;
    };
    int64_t from = m_loadedUpTo;
    int candidate = -1;
    for (size_t i = 0; i < m_records.size(); ++i)
        if (!m_lineAcknowledged[i] && same(m_records[i])) {
            from = m_records[i].offset;
            candidate = int(i);
            break;
        }
    const TrapLogAck result = AcknowledgeTrapLogFrom(record, from, m_period);
    if (result == TrapLogAck::Acknowledged) {
        if (candidate >= 0)
            m_lineAcknowledged[size_t(candidate)] = 1;
        return true;
    }
    // A row that already reads acknowledged has no unmarked line left: nothing to do.
    if (result == TrapLogAck::NoMatch && record.m_nAcknowledged)
        return true;
    const UINT text = result == TrapLogAck::WriteFailed ? IDS_ACKNOWLEDGE_WRITE_FAIL : IDS_ACKNOWLEDGE_READ_FAIL;
    MessageBox(LoadLangString(text), LoadLangString(IDS_ERROR_TITLE), MB_OK | MB_ICONSTOP);
    return false;
}

void TrapDlg::OnButtonAcknowledge()
{
    bool changed = false;
    for (int row = m_list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list->GetNextItem(row, LVNI_SELECTED)) {
        const QStringList texts = ColumnTexts(row, ColAcknowledge + 1);
        const int index = int(m_list->GetItemData(row));
        TrapSet record;
        record.m_strDate = texts.at(ColDate);
        record.m_strTime = texts.at(ColTime);
        record.m_strName = texts.at(ColName);
        record.m_strIP = texts.at(ColAddress);
        record.m_strMessage = texts.at(ColMessage);
        record.m_cSeverity = severityOfText(texts.at(ColSeverity));
        // A severity without a name of its own ("????") is the record's.
        if (record.m_cSeverity == 0 && index >= 0 && size_t(index) < m_records.size())
            record.m_cSeverity = m_records[size_t(index)].severity;
        record.m_nAcknowledged = texts.at(ColAcknowledge) == QLatin1String("NACK") ? 0 : 1;
        if (!RewriteTrapLog(record))
            continue;
        platform::PostMessage(g_hMainFrame, WM_TRAP_ACKNOWLEDGED, std::make_unique<TrapSet>(record));
        m_list->SetItemText(row, ColAcknowledge, QStringLiteral("ACK"));
        changed = true;
    }
    // The frame derives the device's status again from its unacknowledged events.
    if (changed)
        platform::SendMessage(g_hMainFrame, WM_DEVICE_STATUS, std::make_unique<QString>(m_strAddress), 0);
    FocusList();
}

void TrapDlg::FitColumnsToList(int columnCount)
{
    // Every heading is read whole, and the width the list has beyond its
    // columns goes to the event text, the one text that gets cut.
    int used = 0;
    for (int i = 0; i < columnCount; ++i) {
        const int width = m_list->GetColumnWidth(i);
        m_list->SetColumnWidth(i, LVSCW_AUTOSIZE_USEHEADER);
        m_list->SetColumnWidth(i, qMax(width, m_list->GetColumnWidth(i)));
        used += m_list->GetColumnWidth(i);
    }
    // Room for the list's frame and the scroll bar a long history brings.
    const QStyle *style = m_list->style();
    const int free = m_list->contentsRect().width() - used - style->pixelMetric(QStyle::PM_ScrollBarExtent)
                     - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    if (free > 0)
        m_list->SetColumnWidth(ColMessage, m_list->GetColumnWidth(ColMessage) + free);
}

void TrapDlg::OnButtonSaveToFile()
{
    // The dialog's own prompt would ask about the chosen name, not the file written.
    framework::CFileDialog chooser(FALSE, QString(), QString(), framework::OFN_HIDEREADONLY,
                                   QStringLiteral("All Files (*.*)|*.*||"), this);
    if (chooser.DoModal() != IDOK)
        return;
    const QString path = TrapHistorySavePath(chooser.GetPathName());
    if (QFileInfo::exists(path)
        && MessageBox(LoadLangString(IDS_REPLACE_FILE_ASK).arg(path), GetWindowText(),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2)
               != IDYES)
        return;
    QStringList lines;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        lines << TrapHistorySaveLine(ColumnTexts(row, ColSeverity + 1));
    QString error;
    // The dialog stays open either way, with the rows to save again.
    if (!WriteTrapHistoryFile(path, lines, &error))
        MessageBox(LoadLangString(IDS_SAVE_HISTORY_FAILED).arg(path, error), LoadLangString(IDS_ERROR_TITLE),
                   MB_OK | MB_ICONSTOP);
    FocusList();
}

void TrapDlg::OnButtonClearHistory()
{
    if (MessageBox(LoadLangString(IDS_CLEAR_TRAP_HISTORY_ASK), QString(), MB_YESNO | MB_ICONSTOP) != IDYES)
        return;
    m_records.clear();
    m_lineAcknowledged.clear();
    ClearTrapLog();
    m_list->DeleteAllItems();
    m_nCleared = 1;
    OnItemchangedList();
}

void TrapDlg::OnButtonClose()
{
    EndDialog(IDOK);
}

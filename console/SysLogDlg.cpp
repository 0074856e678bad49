/*
 * Shows the system log as date, time and event rows, with every line loaded when the dialog opens.
 * Search narrows the rows already shown, Search All reads the log again under its lock filtered by
 * the keyword, and Clear All empties both the log and the list after a yes.
 */
#include "console/SysLogDlg.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/RefusedFile.h"
#include "engine/SystemLogView.h"
#include "platform/core/MessageBoxService.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ListCtrl.h"

#include <QGroupBox>

using namespace system_log;

CSysLog::CSysLog(platform::CriticalSection *lock, framework::CWnd *parent)
    : CDialog(IDD_SYSTEM_LOG, parent), m_pLock(lock)
{
    MapCommand(IDC_CLEAR_ALL, &CSysLog::OnClearAll);
    MapCommand(IDC_SEARCH, &CSysLog::OnSearch);
    MapCommand(IDC_SEARCH_ALL, &CSysLog::OnSearchAll);
}

BOOL CSysLog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The handlers below use these pointers, so they depend on OnInitDialog having run first.
    m_list = static_cast<CListCtrl *>(GetDlgItem(IDC_LIST)->GetWidget());
    m_keyword = static_cast<CEdit *>(GetDlgItem(IDC_KEYWORD)->GetWidget());
    GetDlgItem(IDC_LIST)->EnableWindow(TRUE);
    GetDlgItem(IDC_LIST)->ShowWindow(framework::SW_SHOW);
    m_list->DeleteAllItems();
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);

    SetWindowText(LoadLangString(IDS_SYSTEM_LOG_TITLE));
    SetDlgItemText(IDC_SEARCH, LoadLangString(IDS_SEARCH));
    SetDlgItemText(IDC_SEARCH_ALL, LoadLangString(IDS_SEARCH_ALL));
    SetDlgItemText(IDCANCEL, LoadLangString(IDS_CLOSE));
    SetDlgItemText(IDC_CLEAR_ALL, LoadLangString(IDS_CLEAR_ALL));
    // The group caption has no id of its own: it is the dialog's one group box.
    for (QGroupBox *group : GetWidget()->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
        CWnd::FromWidget(group)->SetWindowText(LoadLangString(IDS_SEARCH_BY_KEYWORDS));

    m_list->InsertColumn(0, LoadLangString(IDS_COLUMN_DATE), LVCFMT_CENTER, 80);
    m_list->InsertColumn(1, LoadLangString(IDS_COLUMN_TIME), LVCFMT_CENTER, 80);
    m_list->InsertColumn(2, LoadLangString(IDS_COLUMN_EVENT), LVCFMT_LEFT, 470);
    m_keyword->LimitText(25);
    LoadLog(QString());
    return TRUE;
}

void CSysLog::LoadLog(const QString &keyword)
{
    std::vector<SystemLogRow> rows;
    // A refusal box can come with or without rows; rows are added only when `read` is set.
    const SystemLogRead read = ReadSystemLog(m_pLock, keyword, rows);
    if (read.refusal)
        MessageBox(RefusedFileText(*read.refusal), QString(), MB_OK | MB_ICONEXCLAMATION);
    if (!read.read)
        return;
    QVector<QVector<QString>> texts;
    texts.reserve(qsizetype(rows.size()));
    for (SystemLogRow &row : rows)
        texts.append({std::move(row.date), std::move(row.time), std::move(row.event)});
    m_list->AppendItems(texts, {});
}

void CSysLog::OnSearch()
{
    const QString keyword = m_keyword->GetWindowText();
    if (keyword.isEmpty())
        return;
    // A row is deleted when none of its three columns holds the keyword, case-sensitively: keyword
    // "fail" keeps an event "Send failed" but drops "Send Failed".
    m_list->DeleteItemsIf([&](int row) {
        for (int column = 0; column < 3; ++column)
            if (m_list->GetItemText(row, column).contains(keyword, Qt::CaseSensitive))
                return false;
        return true;
    });
}

void CSysLog::OnSearchAll()
{
    // A box waits for the user: it comes once the lock is left.
    const platform::DeferredBoxes later;
    // Declared after `later`, `held` is destroyed first, which is what lets a deferred box show
    // once the lock is released.
    platform::CAutoCriticalSection held(m_pLock);
    const QString keyword = m_keyword->GetWindowText();
    m_list->DeleteAllItems();
    LoadLog(keyword);
}

void CSysLog::OnClearAll()
{
    if (MessageBox(LoadLangString(IDS_CLEAR_SYSTEM_LOG_ASK), QString(), MB_YESNO | MB_ICONSTOP) != IDYES)
        return;
    ClearSystemLog(m_pLock);
    // The list is emptied to match without reading the log again.
    m_list->DeleteAllItems();
}

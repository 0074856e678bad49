/*
 * Base of both settings dialogs. It routes the list buttons to the derived virtuals and tracks the
 * chosen row in m_nSelected. New stays on only while the list holds fewer than eight rows. Derived
 * OnInitDialog calls ShowColumns first, then adds its rows, and calls FollowSelection last. After
 * a list change the derived class stores it through SaveReceiverList.
 */
#include "notify/dialogs/ReceiverListDlg.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/WindowStyles.h"

using framework::CDialog;

namespace {

constexpr int kMaxReceivers = 8;

// Both settings templates number their list and its buttons alike.
namespace ids = email_dialog;
// One set of ids serves both dialogs only while these match; the compile fails otherwise.
static_assert(sms_dialog::IDC_RECEIVERS == ids::IDC_RECEIVERS && sms_dialog::IDC_APPLY == ids::IDC_APPLY
              && sms_dialog::IDC_NEW == ids::IDC_NEW && sms_dialog::IDC_MODIFY == ids::IDC_MODIFY
              && sms_dialog::IDC_REMOVE == ids::IDC_REMOVE && sms_dialog::IDC_TEST == ids::IDC_TEST
              && sms_dialog::IDC_AUTHENTICATION == ids::IDC_AUTHENTICATION);

} // namespace

CReceiverListDlg::CReceiverListDlg(UINT idd, framework::CWnd *parent) : CDialog(idd, parent)
{
    MapCommand(ids::IDC_APPLY, [this] { OnApply(); });
    MapCommand(ids::IDC_NEW, [this] { OnNew(); });
    MapCommand(ids::IDC_MODIFY, [this] { OnModify(); });
    MapCommand(ids::IDC_REMOVE, [this] { OnRemove(); });
    MapCommand(ids::IDC_AUTHENTICATION, [this] { OnAuthentication(); });
    MapCommand(ids::IDC_TEST, [this] { OnTest(); });
}

CListCtrl *CReceiverListDlg::List() const
{
    return static_cast<CListCtrl *>(GetDlgItem(ids::IDC_RECEIVERS)->GetWidget());
}

bool CReceiverListDlg::SelectedRowValid() const
{
    // Guards against a stale index, for example after rows were removed.
    return m_nSelected >= 0 && m_nSelected < List()->GetItemCount();
}

void CReceiverListDlg::RegistryFailed()
{
    MessageBox(LoadLangString(IDS_REGISTRY_FAIL), LoadLangString(IDS_ERROR_CAPTION), MB_ICONERROR);
}

void CReceiverListDlg::UpdateNewButton()
{
    GetDlgItem(ids::IDC_NEW)->EnableWindow(List()->GetItemCount() < kMaxReceivers);
}

void CReceiverListDlg::ShowColumns(const std::vector<std::pair<UINT, int>> &columns)
{
    GetDlgItem(ids::IDC_NEW)->EnableWindow(TRUE);
    for (const int id : {ids::IDC_MODIFY, ids::IDC_REMOVE, ids::IDC_TEST})
        GetDlgItem(id)->EnableWindow(FALSE);
    CListCtrl *list = List();
    list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    int column = 0;
    for (const auto &[text, width] : columns)
        list->InsertColumn(column++, LoadLangString(text), LVCFMT_LEFT, width);
}

void CReceiverListDlg::FollowSelection()
{
    CListCtrl *list = List();
    // Connected only now, so the handler sees changes made after the rows are in. The chosen row
    // then starts unset.
    QObject::connect(list, &CListCtrl::itemChanged, list, [this](const ListViewNotify &n) { OnItemChanged(n); });
    m_nSelected = -1;
    UpdateNewButton();
}

void CReceiverListDlg::SetRow(int row, const QStringList &cells)
{
    CListCtrl *list = List();
    for (int column = 0; column < cells.size(); ++column)
        list->SetItemText(row, column, cells.at(column));
}

void CReceiverListDlg::AddRow(const QStringList &cells, bool select)
{
    CListCtrl *list = List();
    // `cells` must hold at least one text; the first one makes the row.
    const int row = list->InsertItem(list->GetItemCount(), cells.first());
    for (int column = 1; column < cells.size(); ++column)
        list->SetItemText(row, column, cells.at(column));
    if (select)
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CReceiverListDlg::OnItemChanged(const ListViewNotify &notify)
{
    // The buttons follow whether any row is selected. Test also needs CanTest.
    const int row = List()->GetNextItem(-1, LVNI_SELECTED);
    const bool selected = row >= 0;
    GetDlgItem(ids::IDC_MODIFY)->EnableWindow(selected);
    GetDlgItem(ids::IDC_REMOVE)->EnableWindow(selected);
    GetDlgItem(ids::IDC_TEST)->EnableWindow(selected && CanTest());
    if (selected)
        m_nSelected = (notify.uNewState & LVIS_SELECTED) ? notify.iItem : row;
}

void CReceiverListDlg::OnRemove()
{
    if (!SelectedRowValid())
        return;
    CListCtrl *list = List();
    list->DeleteItem(m_nSelected);
    // Unset, so Modify and Test refuse until a row is chosen again.
    m_nSelected = -1;
    if (list->GetItemCount() == 0)
        for (const int id : {ids::IDC_MODIFY, ids::IDC_REMOVE, ids::IDC_TEST})
            GetDlgItem(id)->EnableWindow(FALSE);
    UpdateNewButton();
    // The shortened list is stored right away.
    SaveReceiverList();
}

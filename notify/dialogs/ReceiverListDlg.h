#pragma once
// What the mail and the SMS settings dialogs share: the list of up to eight
// receivers, one cell per column, with New, Modify, Remove and Test beside
// it, Apply and the authentication box.
#include "platform/framework/Dialog.h"

#include <QStringList>

#include <utility>
#include <vector>

class CListCtrl;
struct ListViewNotify;

class CReceiverListDlg : public framework::CDialog
{
public:
    int m_nSelected = -1;

protected:
    CReceiverListDlg(UINT idd, framework::CWnd *parent);

    CListCtrl *List() const;
    bool SelectedRowValid() const;
    void RegistryFailed();
    void UpdateNewButton();

    // The list's columns (text, width); Modify, Remove and Test off until a
    // row is chosen.
    void ShowColumns(const std::vector<std::pair<UINT, int>> &columns);
    // After the rows are in: follows the chosen row from now on.
    void FollowSelection();
    void SetRow(int row, const QStringList &cells);
    // Adds the receiver as the last row.
    void AddRow(const QStringList &cells, bool select);

    // Whether Test may be on for a chosen row.
    virtual bool CanTest() const { return true; }
    virtual void OnApply() = 0;
    virtual void OnNew() = 0;
    virtual void OnModify() = 0;
    virtual void OnAuthentication() = 0;
    virtual void OnTest() = 0;
    // Stores the list's rows; tells the user when the registry refuses.
    virtual void SaveReceiverList() = 0;

private:
    void OnItemChanged(const ListViewNotify &notify);
    void OnRemove();
};

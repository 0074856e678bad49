#pragma once
// The Add Device dialog's candidate list: a report list with two keys of
// its own, Ctrl+A (select every row) and Delete (tells the parent, which
// removes the selected rows). Both are matched on their exact key flags, so
// Ctrl+Alt+A or a keypad Delete with Num Lock do nothing here.
#include "platform/framework/ListCtrl.h"

// The notification code the parent gets for Delete.
constexpr UINT kListNotifyDelete = 1070;

class CListCtrlNotify : public CListCtrl
{
public:
    explicit CListCtrlNotify(QWidget *parent, DWORD style) : CListCtrl(parent, style) {}

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};

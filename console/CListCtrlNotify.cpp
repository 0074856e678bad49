/*
 * After the base class has handled a key, Delete with exactly these flags sends the parent a
 * kListNotifyDelete notification, and the Ctrl+A character with exactly these flags selects every
 * row.
 */
#include "console/CListCtrlNotify.h"

#include "platform/framework/CommonControlsInput.h"

namespace {
constexpr UINT kCtrlACharacter = 1;
constexpr UINT kCtrlAFlags = 30;    // scan code of A
constexpr UINT kDeleteFlags = 339;  // scan code of Delete, extended key
} // namespace

void CListCtrlNotify::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    if (nChar == VK_DELETE && nFlags == kDeleteFlags) {
        framework::NMHDR header;
        header.code = kListNotifyDelete;
        framework::NotifyParent(this, &header);
    }
}

void CListCtrlNotify::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CListCtrl::OnChar(nChar, nRepCnt, nFlags);
    if (nChar == kCtrlACharacter && nFlags == kCtrlAFlags)
        SetItemState(-1, LVIS_SELECTED, UINT(-1));
}

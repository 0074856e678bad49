#include "console/CListCtrlNotify.h"

#include "platform/framework/CommonControlsInput.h"

#include <QGuiApplication>

void CListCtrlNotify::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (nChar == 'A' && modifiers == Qt::ControlModifier) {
        SetItemState(-1, LVIS_SELECTED, UINT(-1));
    } else if (nChar == VK_DELETE && modifiers == Qt::NoModifier) {
        framework::NMHDR header;
        header.code = kListNotifyDelete;
        framework::NotifyParent(this, &header);
    }
}

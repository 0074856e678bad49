/*
 * Helpers for the receiver template that act on a dialog through CWnd. They flip one tag and its
 * check box, take the cleaned prefix text while guarded by the caller's rewriting flag, and read a
 * combo box's selected text.
 */
#include "notify/dialogs/ReceiverTemplateEditing.h"

#include "platform/framework/ComboBox.h"
#include "platform/framework/Wnd.h"

using namespace framework;

void ToggleTemplateTag(CWnd &dialog, TemplateChoice &choice, bool TemplateChoice::*tag, int id)
{
    choice.*tag = !(choice.*tag);
    dialog.CheckDlgButton(id, choice.*tag);
}

bool TakeCleanPrefix(CWnd &dialog, int id, bool &rewriting, TemplateChoice &choice)
{
    // False tells the caller this change came from the rewrite below, so it should skip
    // rebuilding.
    if (rewriting)
        return false;
    const QString typed = dialog.GetDlgItemText(id);
    const QString clean = CleanPrefix(typed);
    if (clean != typed) {
        // Set around the write, so the change this write causes returns false.
        rewriting = true;
        dialog.SetDlgItemText(id, clean);
        rewriting = false;
    }
    choice.prefix = clean;
    return true;
}

void TakeComboText(const CWnd &dialog, int id, QString &target)
{
    auto *combo = static_cast<CComboBox *>(dialog.GetDlgItem(id)->GetWidget());
    if (combo->GetCurSel() >= 0)
        target = combo->GetLBText(combo->GetCurSel());
}

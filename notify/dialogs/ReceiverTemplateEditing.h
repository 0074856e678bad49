#pragma once

#include "notify/ReceiverTemplate.h"

#include <QString>

namespace framework {
class CWnd;
}

// Editing a receiver's message template, alike in the mail and the SMS
// receiver dialogs.

// Flips one tag of the template and its check box.
void ToggleTemplateTag(framework::CWnd &dialog, TemplateChoice &choice, bool TemplateChoice::*tag, int id);

// Takes the prefix typed into box `id` after removing what would split the
// template or the stored receiver list, also from pasted text. False while
// the box is being rewritten, when nothing is taken.
bool TakeCleanPrefix(framework::CWnd &dialog, int id, bool &rewriting, TemplateChoice &choice);

// The selected text of combo box `id`; `target` stays when none is selected.
void TakeComboText(const framework::CWnd &dialog, int id, QString &target);

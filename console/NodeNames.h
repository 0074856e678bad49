#pragma once
// The rules for the name of a group or device that the operator types.
#include <QString>

namespace framework { class CWnd; }

// 1 to 63 characters, none of '^', '*', '$', and no space at the end.
bool IsAcceptableNodeName(const QString &name);
// The five-line refusal, over `owner`.
void ShowNameRefusal(framework::CWnd *owner);

#pragma once
// The rules for the name of a group or device that the operator types.
#include "engine/NodeNameRule.h"

#include <QString>

namespace framework { class CWnd; }

// The five-line refusal, over `owner`.
void ShowNameRefusal(framework::CWnd *owner);

#pragma once
// The rules for the name of a group or device that the operator types.
#include "engine/NodeNameRule.h"

#include <QString>

namespace framework { class CWnd; }

// The five-line refusal, over `owner`.
void ShowNameRefusal(framework::CWnd *owner);

// Names travel 8-bit in the ANSI code page (the node list's name store, the
// device monitor's records): a name with characters the code page cannot
// hold would be kept altered. Such a name is refused with a box over `owner`
// that names those characters; true when it was refused.
bool RefuseUnheldName(framework::CWnd *owner, const QString &name);

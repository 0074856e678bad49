#pragma once
// The name of a new group: "Group" and the smallest number from 1 that no
// group directly under the parent uses; "GroupMax" when 99999 are taken.
#include "engine/Node.h"

// `parentId` 0 is the root. The caller holds the document lock.
QString MakeNewGroupName(const QList<Node> &nodes, uint32_t parentId);

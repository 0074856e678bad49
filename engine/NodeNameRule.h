#pragma once
// The rule for a group's or device's name, typed by the operator or
// reported by a device.
#include <QString>

// 1 to 63 characters, none of '^', '*', '$', and no space at the end.
bool IsAcceptableNodeName(const QString &name);

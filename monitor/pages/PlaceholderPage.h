#pragma once
// A device page without values: the device combo, Delete, the name and the
// status of a kind whose own page is not there, so its container still
// lists, selects and deletes devices and asks for their information.
#include "monitor/pages/DevicePage.h"

class CPlaceholderPage : public CDevicePage
{
public:
    CPlaceholderPage(MonitorKind kind, MonitorContext &context);
};

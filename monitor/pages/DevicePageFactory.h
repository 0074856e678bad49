#pragma once
// The device page of each group kind, as its container makes it: the kind's
// own page class, or a placeholder page (device combo, Delete, name) for a
// kind whose page is not built in yet. A kind's page class plugs in here.
#include "monitor/pages/DevicePage.h"

#include <memory>

std::unique_ptr<CDevicePage> CreateDevicePage(MonitorKind kind, MonitorContext &context);

#pragma once
// The program's own kind pages, as the main dialog makes them.
#include "monitor/common/KindPage.h"

std::unique_ptr<KindPage> CreateKindPage(MonitorKind kind, framework::CWnd &parent, MonitorContext &context);

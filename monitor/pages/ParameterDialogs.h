#pragma once
// The parameter dialog of a container's kind, run modally with the container
// as its parent. Kinds without one (Drevan, Halvendor) do nothing.
#include "monitor/core/CfgData.h"
#include "monitor/core/MonitorContext.h"
#include "platform/framework/Wnd.h"

void RunParameterDialog(MonitorKind kind, framework::CWnd &container, const MonitorContext &context);

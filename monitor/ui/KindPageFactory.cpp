#include "monitor/ui/KindPage.h"

// The kind pages come with their own classes; until a kind has one, its
// records are dropped at the seam.
std::unique_ptr<KindPage> CreateKindPage(MonitorKind, framework::CWnd &)
{
    return nullptr;
}

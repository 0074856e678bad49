/*
 * Program entry: the global application object exists before main, which sets message-box routing
 * and runs the framework.
 */
#include "monitor/ui/QuorlaneApp.h"
#include "platform/core/MessageBoxService.h"

namespace {

CQuorlaneApp theApp;

} // namespace

int main(int argc, char *argv[])
{
    platform::RouteBoxesToStandardErrorWhenAsked();
    return framework::AfxWinMain(argc, argv);
}

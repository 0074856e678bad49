#include "uninstall/UnInstallApp.h"

#include "platform/core/CloseRequest.h"
#include "platform/core/MessageBoxService.h"

#include <string_view>

using platform::CloseRequestChannel;

namespace {

// The console compares this with its own text of the same words.
constexpr std::u16string_view CloseRequestText = u"Close Velmora";

} // namespace

BOOL CUnInstallApp::InitInstance()
{
    CloseRequestChannel::Status status;
    const std::unique_ptr<CloseRequestChannel> channel = CloseRequestChannel::open(&status);
    switch (status) {
    case CloseRequestChannel::Status::Ok:
        channel->writeText(CloseRequestText);
        break;
    case CloseRequestChannel::Status::NoConsole:
        // No one would ever read the request: it goes silently, as it would
        // with the memory that vanishes when UnInstall ends.
        break;
    case CloseRequestChannel::Status::CreateFailed:
        platform::MessageBox(0, QStringLiteral("Creation of file mapping failed"), QString(), MB_OK);
        break;
    case CloseRequestChannel::Status::MapFailed:
        platform::MessageBox(0, QStringLiteral("MapViewOfFile function failed"), QString(), MB_OK);
        break;
    }
    return FALSE;
}

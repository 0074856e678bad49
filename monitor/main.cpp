#include "monitor/ui/QuorlaneApp.h"
#include "platform/core/MessageBoxService.h"

namespace {

// For runs without anyone at the screen (the end-to-end tests):
// VELMORA_MESSAGE_BOXES=stderr keeps the boxes on standard error, answered
// with their first button, instead of modal windows no one can close.
class StandardErrorBoxes final : public platform::MessageBoxService
{
public:
    explicit StandardErrorBoxes(platform::MessageBoxService &plain) : m_plain(plain) {}
    int show(HWND owner, const QString &text, const QString &caption, UINT style) override
    {
        return m_plain.show(owner, text, caption, style);
    }

private:
    platform::MessageBoxService &m_plain;
};

void routeBoxesToStandardErrorWhenAsked()
{
    if (qEnvironmentVariable("VELMORA_MESSAGE_BOXES") != QStringLiteral("stderr"))
        return;
    static StandardErrorBoxes boxes(platform::messageBoxes());
    platform::setMessageBoxService(&boxes);
}

CQuorlaneApp theApp;

} // namespace

int main(int argc, char *argv[])
{
    routeBoxesToStandardErrorWhenAsked();
    return framework::AfxWinMain(argc, argv);
}

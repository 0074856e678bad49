#include "platform/core/MessageBoxService.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

// Without a desktop there is no one to ask; the first button is the answer a
// user pressing Enter would most often give.
class StandardErrorBoxes final : public MessageBoxService
{
public:
    int show(HWND, const QString &text, const QString &caption, UINT style) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        switch (style & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        default:
            return IDOK;
        }
    }
};

StandardErrorBoxes standardErrorBoxes;
std::atomic<MessageBoxService *> installed{nullptr};

} // namespace

MessageBoxService &messageBoxes()
{
    MessageBoxService *service = installed.load(std::memory_order_acquire);
    return service ? *service : standardErrorBoxes;
}

void setMessageBoxService(MessageBoxService *service)
{
    installed.store(service, std::memory_order_release);
}

int MessageBox(HWND owner, const QString &text, const QString &caption, UINT style)
{
    return messageBoxes().show(owner, text, caption, style);
}

} // namespace platform

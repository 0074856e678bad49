#include "platform/core/MessageBoxService.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

// Without a desktop there is no one to ask; the default button is the answer
// a user pressing Enter would give.
class StandardErrorBoxes final : public MessageBoxService
{
public:
    int show(HWND, const QString &text, const QString &caption, UINT style) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        return defaultAnswer(style);
    }
};

StandardErrorBoxes standardErrorBoxes;
std::atomic<MessageBoxService *> installed{nullptr};

struct HeldBox
{
    HWND owner;
    QString text;
    QString caption;
    UINT style;
};

// The boxes held back on this thread while a DeferredBoxes lives.
struct HeldBoxes
{
    int depth = 0;
    std::vector<HeldBox> boxes;
};
thread_local HeldBoxes held;

std::mutex programCaptionMutex;
QString programCaption;

// Without one, the window system would put the executable's file name there.
QString captionOf(const QString &caption)
{
    if (!caption.isEmpty())
        return caption;
    std::lock_guard lock(programCaptionMutex);
    return programCaption;
}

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

int defaultAnswer(UINT style)
{
    if ((style & MB_DEFMASK) == MB_DEFBUTTON2) {
        switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return IDCANCEL;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        default:
            break;
        }
    }
    switch (style & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return IDOK;
    }
}

void setProgramCaption(const QString &caption)
{
    std::lock_guard lock(programCaptionMutex);
    programCaption = caption;
}

int MessageBox(HWND owner, const QString &text, const QString &givenCaption, UINT style)
{
    const QString caption = captionOf(givenCaption);
    if (held.depth > 0) {
        bool known = false;
        for (const HeldBox &box : held.boxes)
            known = known || (box.text == text && box.caption == caption && box.style == style);
        if (!known)
            held.boxes.push_back({owner, text, caption, style});
        return defaultAnswer(style);
    }
    return messageBoxes().show(owner, text, caption, style);
}

void MessageBoxModeless(HWND owner, const QString &text, const QString &caption, UINT style)
{
    messageBoxes().showModeless(owner, text, captionOf(caption), style);
}

DeferredBoxes::DeferredBoxes()
{
    ++held.depth;
}

DeferredBoxes::~DeferredBoxes()
{
    if (--held.depth > 0)
        return;
    const std::vector<HeldBox> boxes = std::move(held.boxes);
    held.boxes.clear();
    for (const HeldBox &box : boxes)
        messageBoxes().show(box.owner, box.text, box.caption, box.style);
}

void RouteBoxesToStandardErrorWhenAsked()
{
    if (qEnvironmentVariable("VELMORA_MESSAGE_BOXES") != QStringLiteral("stderr"))
        return;
    // Installed as a service of its own, so a GUI leaves it in place.
    static StandardErrorBoxes boxes;
    setMessageBoxService(&boxes);
}

} // namespace platform

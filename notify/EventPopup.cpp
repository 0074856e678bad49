/*
 * Keeps the installed pop-up in an atomic pointer, so installing and reading it may happen on
 * different threads.
 */
#include "notify/EventPopup.h"

#include <atomic>

namespace {
std::atomic<EventPopup *> g_popup{nullptr};
}

EventPopup *TheEventPopup()
{
    return g_popup.load();
}

void SetEventPopup(EventPopup *popup)
{
    g_popup.store(popup);
}

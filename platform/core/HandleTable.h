#pragma once
// The table of live windows. A handle is bound to the thread that created
// it; handles count up and are never given out twice, so a message for a
// destroyed window finds nothing instead of a newer window.
#include "platform/core/WinTypes.h"

#include <mutex>

namespace platform {

class MessageTarget;

namespace handles {

HWND add(MessageTarget *target, DWORD threadId);
void remove(HWND hwnd);
// The target, or null for a dead handle; only meaningful on the owning thread.
MessageTarget *target(HWND hwnd);
// The owning thread's id, 0 for a dead handle.
DWORD thread(HWND hwnd);

// The one lock under which handles and thread queues are looked up and
// posted to, so that neither can vanish during a post.
std::recursive_mutex &registryMutex();

} // namespace handles
} // namespace platform

#pragma once
// Owned payloads: the one way a message hands a value to another thread.
//
//   poster    platform::PostMessage(frame, WM_TRAP_ACKNOWLEDGED, std::make_unique<TrapSet>(event));
//             platform::PostThreadMessage(threadId, WM_NEW_EVENT, std::move(event)); // a std::unique_ptr
//   handler   if (const std::unique_ptr<TrapSet> trap = platform::TakePayload<TrapSet>(wParam))
//                 ...
//
// The post takes the std::unique_ptr, so the poster keeps nothing to free
// or to read later. From then on the message owns the value and frees it
// wherever the message ends untaken:
//  - the post fails (dead window or thread): before the post returns;
//  - no handler takes it (none is mapped, or it asks for another type):
//    right after the dispatch, on the handling thread;
//  - the window dies, or the queue is destroyed, with the message still
//    waiting: with the message.
// The handler sees the payload's token as wParam. TakePayload gives the value
// once, and only to a handler of that very message while it runs; any other
// wParam, a second take, or a kept token used later gives null, never a
// dangling pointer. To pass the value on, take it and post it again.
//
// SendMessage takes a payload the same way: the handler may take it, else it
// is freed when the send returns. A plain pointer in wParam is fit only for
// SendMessage, whose caller waits while the handler reads it.
#include "platform/core/WinTypes.h"

#include <memory>
#include <type_traits>

namespace platform {

namespace detail {

// The box a message carries its payload in; its address is the token.
class PayloadBox
{
public:
    virtual ~PayloadBox() = default;
};

template<typename T>
class PayloadOf final : public PayloadBox
{
public:
    explicit PayloadOf(std::unique_ptr<T> value) : value(std::move(value)) {}
    std::unique_ptr<T> value;
};

template<typename T>
std::unique_ptr<PayloadBox> box(std::unique_ptr<T> value)
{
    static_assert(!std::is_const_v<T>, "a payload is taken to be changed or passed on");
    return std::make_unique<PayloadOf<T>>(std::move(value));
}

BOOL postPayload(HWND hwnd, UINT message, std::unique_ptr<PayloadBox> payload, LPARAM lParam);
BOOL postThreadPayload(DWORD threadId, UINT message, std::unique_ptr<PayloadBox> payload, LPARAM lParam);
LRESULT sendPayload(HWND hwnd, UINT message, std::unique_ptr<PayloadBox> payload, LPARAM lParam);

// The payload of the message the calling thread is handling, when `wParam`
// is its token; else null.
PayloadBox *handledPayload(WPARAM wParam);

// Marks the message whose handling it spans (payload may be null); nests
// with the handling of messages inside a handler.
class HandlingScope
{
public:
    explicit HandlingScope(PayloadBox *payload);
    ~HandlingScope();
    HandlingScope(const HandlingScope &) = delete;
    HandlingScope &operator=(const HandlingScope &) = delete;

private:
    friend PayloadBox *handledPayload(WPARAM wParam);
    PayloadBox *m_payload;
    HandlingScope *m_outer;
};

} // namespace detail

// Posts `message` to the window's thread with `payload`; FALSE for a dead handle.
template<typename T>
BOOL PostMessage(HWND hwnd, UINT message, std::unique_ptr<T> payload, LPARAM lParam = 0)
{
    return detail::postPayload(hwnd, message, detail::box(std::move(payload)), lParam);
}

// Posts a thread message with `payload`; FALSE when no such thread's queue lives.
template<typename T>
BOOL PostThreadMessage(DWORD threadId, UINT message, std::unique_ptr<T> payload, LPARAM lParam = 0)
{
    return detail::postThreadPayload(threadId, message, detail::box(std::move(payload)), lParam);
}

// Sends `message` with `payload` and returns the handler's result; 0 for a dead handle.
template<typename T>
LRESULT SendMessage(HWND hwnd, UINT message, std::unique_ptr<T> payload, LPARAM lParam = 0)
{
    return detail::sendPayload(hwnd, message, detail::box(std::move(payload)), lParam);
}

// In the handler of a message posted or sent with a payload of type T: the
// payload, now the caller's. Null when `wParam` is not that message's
// untaken T payload.
template<typename T>
std::unique_ptr<T> TakePayload(WPARAM wParam)
{
    auto *payload = dynamic_cast<detail::PayloadOf<T> *>(detail::handledPayload(wParam));
    return payload ? std::move(payload->value) : nullptr;
}

} // namespace platform

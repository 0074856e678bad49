#include "platform/core/MessagePayload.h"

namespace platform::detail {

namespace {

thread_local HandlingScope *tlInnermost = nullptr;

} // namespace

HandlingScope::HandlingScope(PayloadBox *payload) : m_payload(payload), m_outer(tlInnermost)
{
    tlInnermost = this;
}

HandlingScope::~HandlingScope()
{
    tlInnermost = m_outer;
}

PayloadBox *handledPayload(WPARAM wParam)
{
    // Only the innermost message counts: a handler that pumps must not hand
    // an outer message's payload to the messages it pumps.
    PayloadBox *payload = tlInnermost ? tlInnermost->m_payload : nullptr;
    return payload && reinterpret_cast<WPARAM>(payload) == wParam ? payload : nullptr;
}

} // namespace platform::detail

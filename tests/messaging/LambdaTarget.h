/*
 * Forwards each message the target receives to a stored std::function and returns its result;
 * construction creates the handle, and destroy() destroys it.
 */
#pragma once
// A window-less message target whose procedure is a lambda.
#include "platform/core/MessageTarget.h"

#include <functional>

class LambdaTarget : public platform::MessageTarget
{
public:
    using Proc = std::function<LRESULT(UINT, WPARAM, LPARAM)>;
    explicit LambdaTarget(Proc proc) : m_proc(std::move(proc)) { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override { return m_proc(message, w, l); }
    void destroy() { DestroyHandle(); }

private:
    Proc m_proc;
};

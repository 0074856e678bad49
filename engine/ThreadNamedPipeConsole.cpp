#include "engine/ThreadNamedPipeConsole.h"

#include "engine/LangString.h"

#include "platform/core/MessageTarget.h"

PipeAddressRecord g_pipeRequestRing[PIPE_REQUEST_SLOTS];
int g_nPipeRequestIndex = 0;

namespace {

constexpr PipeWord kConsoleWords[] = {
    {PIPE_GET_ALL_DEVICE_INFO, false},
    {PIPE_GET_DEVICE_INFO, true},
};

} // namespace

std::span<const PipeWord> ConsolePipeProgram::Words() const
{
    return kConsoleWords;
}

MSG ConsolePipeProgram::OnWord(size_t index, const char *record, size_t recordLen)
{
    MSG msg;
    if (index == 0) {
        msg.message = WM_PIPE_GET_ALL_DEVICE_INFO;
        return msg;
    }
    PipeAddressRecord &slot = g_pipeRequestRing[g_nPipeRequestIndex];
    CopyPipeRecord(&slot, sizeof slot, record, recordLen);
    g_nPipeRequestIndex = (g_nPipeRequestIndex + 1) % PIPE_REQUEST_SLOTS;
    msg.message = WM_PIPE_GET_DEVICE_INFO;
    msg.wParam = reinterpret_cast<WPARAM>(&slot);
    return msg;
}

void ConsolePipeProgram::Relay(const MSG &msg, HWND owner)
{
    if (msg.message == WM_PIPE_GET_ALL_DEVICE_INFO || msg.message == WM_PIPE_GET_DEVICE_INFO)
        platform::SendMessage(owner, msg.message, msg.wParam, msg.lParam);
}

QString ConsolePipeProgram::LangString(UINT id) const
{
    return LoadLangString(id);
}

ConsolePipeProgram &TheConsolePipeProgram()
{
    static ConsolePipeProgram program;
    return program;
}

/*
 * The console's pipe program maps its two accepted words, by their order in the word table, to
 * thread messages and hands each to the owner window synchronously; one function-local static
 * instance serves the link.
 */
#include "engine/ThreadNamedPipeConsole.h"

#include "engine/LangString.h"

#include "platform/core/MessageTarget.h"

namespace {

// The order fixes MessageOf: index 0 is GET_ALL_DEVICE_INFO, and any other index is
// GET_DEVICE_INFO.
constexpr PipeWord kConsoleWords[] = {
    {PIPE_GET_ALL_DEVICE_INFO, false},
    {PIPE_GET_DEVICE_INFO, true},
};

} // namespace

std::span<const PipeWord> ConsolePipeProgram::Words() const
{
    return kConsoleWords;
}

UINT ConsolePipeProgram::MessageOf(size_t index) const
{
    return index == 0 ? WM_PIPE_GET_ALL_DEVICE_INFO : WM_PIPE_GET_DEVICE_INFO;
}

void ConsolePipeProgram::Relay(UINT message, std::unique_ptr<ReceivedPipeRecord> record, HWND owner)
{
    // Any other message is dropped, and only GET_DEVICE_INFO's record is passed on.
    if (message == WM_PIPE_GET_ALL_DEVICE_INFO)
        platform::SendMessage(owner, message, 0, 0);
    else if (message == WM_PIPE_GET_DEVICE_INFO)
        platform::SendMessage(owner, message, record->As<PipeAddressRecord>());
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

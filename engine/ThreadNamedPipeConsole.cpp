#include "engine/ThreadNamedPipeConsole.h"

#include "engine/LangString.h"

#include "platform/core/MessageTarget.h"

namespace {

constexpr PipeWord kConsoleWords[] = {
    {PIPE_GET_ALL_DEVICE_INFO, false},
    {PIPE_GET_DEVICE_INFO, true},
};

} // namespace

WPARAM PipeRequestHandoff::put(const PipeAddressRecord &record)
{
    std::lock_guard lock(m_mutex);
    const WPARAM ticket = m_nextTicket++;
    m_waiting.emplace(ticket, record);
    return ticket;
}

std::unique_ptr<PipeAddressRecord> PipeRequestHandoff::take(WPARAM ticket)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_waiting.find(ticket);
    std::unique_ptr<PipeAddressRecord> record;
    if (it != m_waiting.end())
        record = std::make_unique<PipeAddressRecord>(it->second);
    m_waiting.erase(m_waiting.begin(), m_waiting.upper_bound(ticket));
    return record;
}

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
    PipeAddressRecord request;
    CopyPipeRecord(&request, sizeof request, record, recordLen);
    msg.message = WM_PIPE_GET_DEVICE_INFO;
    msg.wParam = m_requests.put(request);
    return msg;
}

void ConsolePipeProgram::Relay(const MSG &msg, HWND owner)
{
    if (msg.message == WM_PIPE_GET_ALL_DEVICE_INFO)
        platform::SendMessage(owner, msg.message, 0, 0);
    else if (msg.message == WM_PIPE_GET_DEVICE_INFO)
        if (std::unique_ptr<PipeAddressRecord> request = m_requests.take(msg.wParam))
            platform::SendMessage(owner, msg.message, std::move(request));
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

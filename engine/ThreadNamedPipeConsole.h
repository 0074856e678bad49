#pragma once
// The console's end of the link: it accepts GET_ALL_DEVICE_INFO and
// GET_DEVICE_INFO and sends each to the main frame, waiting until the frame
// has handled it. The frame answers through CThreadNamedPipe::WriteCommand.
#include "engine/PipeRecords.h"
#include "engine/ThreadNamedPipe.h"

#include <map>
#include <memory>
#include <mutex>

// The GET_DEVICE_INFO records on their way from the reader to the pipe
// thread. The reader can run any distance ahead of the pipe thread, which
// waits for the frame, so the thread message names its record by a ticket
// and the record waits here until the pipe thread takes it.
class PipeRequestHandoff
{
public:
    // On the reader thread: keeps a copy of `record`; the ticket is the message's wParam.
    WPARAM put(const PipeAddressRecord &record);
    // On the pipe thread: the record of `ticket`, once. Records of earlier
    // tickets, whose message was lost with the pipe thread's queue, go too.
    std::unique_ptr<PipeAddressRecord> take(WPARAM ticket);

private:
    std::mutex m_mutex;
    std::map<WPARAM, PipeAddressRecord> m_waiting;
    WPARAM m_nextTicket = 1;
};

class ConsolePipeProgram : public PipeProgram
{
public:
    std::span<const PipeWord> Words() const override;
    MSG OnWord(size_t index, const char *record, size_t recordLen) override;
    // GET_DEVICE_INFO reaches the frame with its PipeAddressRecord as an owned payload.
    void Relay(const MSG &msg, HWND owner) override;
    QString LangString(UINT id) const override;

private:
    PipeRequestHandoff m_requests;
};

// The one instance the console's link uses.
ConsolePipeProgram &TheConsolePipeProgram();

#pragma once
// The console's end of the link: it accepts GET_ALL_DEVICE_INFO and
// GET_DEVICE_INFO and sends each to the main frame, waiting until the frame
// has handled it. The frame answers through CThreadNamedPipe::WriteCommand.
#include "engine/PipeRecords.h"
#include "engine/ThreadNamedPipe.h"

constexpr int PIPE_REQUEST_SLOTS = 180;

// Copies of the GET_DEVICE_INFO records, written only by the reader; a slot
// holds until PIPE_REQUEST_SLOTS later requests have come.
extern PipeAddressRecord g_pipeRequestRing[PIPE_REQUEST_SLOTS];
// The slot the next request takes.
extern int g_nPipeRequestIndex;

class ConsolePipeProgram : public PipeProgram
{
public:
    std::span<const PipeWord> Words() const override;
    MSG OnWord(size_t index, const char *record, size_t recordLen) override;
    void Relay(const MSG &msg, HWND owner) override;
    QString LangString(UINT id) const override;
};

// The one instance the console's link uses.
ConsolePipeProgram &TheConsolePipeProgram();

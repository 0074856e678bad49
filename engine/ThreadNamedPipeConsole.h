#pragma once
// The console's end of the link: it accepts GET_ALL_DEVICE_INFO and
// GET_DEVICE_INFO and sends each to the main frame, waiting until the frame
// has handled it. The frame answers through CThreadNamedPipe::WriteCommand.
#include "engine/ThreadNamedPipe.h"

class ConsolePipeProgram : public PipeProgram
{
public:
    std::span<const PipeWord> Words() const override;
    UINT MessageOf(size_t index) const override;
    // GET_DEVICE_INFO reaches the frame with its PipeAddressRecord as an owned payload.
    void Relay(UINT message, std::unique_ptr<ReceivedPipeRecord> record, HWND owner) override;
    QString LangString(UINT id) const override;
};

// The one instance the console's link uses.
ConsolePipeProgram &TheConsolePipeProgram();

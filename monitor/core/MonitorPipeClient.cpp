/*
 * Connects to the console's pipe, runs one reader thread that passes each read to the dispatcher,
 * and writes the monitor's commands. Open must succeed before StartReading. Close sets the closing
 * flag before it disconnects, so a reader ended by Close does not report the console as gone, and
 * every later write is refused.
 */
#include "monitor/core/MonitorPipeClient.h"

#include "engine/PipeCommands.h"
#include "engine/PipeRecords.h"
#include "monitor/core/QuorlaneIds.h"

namespace {

const QString kPipeName = QStringLiteral("Velmora");

} // namespace

MonitorPipeClient::MonitorPipeClient() : m_readBuffer(new char[PIPE_READ_BUFFER]) {}

MonitorPipeClient::~MonitorPipeClient()
{
    Close();
}

PipeOpenResult MonitorPipeClient::Open()
{
    PipeOpenResult result;
    // A second Open after a success only reports connected; the pipe is not opened again.
    if (m_open || m_pipe.open(kPipeName)) {
        m_open = true;
        result.connected = true;
        return result;
    }
    // The console takes one device monitor at a time: while it serves
    // another, its pipe is not there although the console runs.
    MonitorNotice failed;
    // The pipe is missing, so it tells apart a console busy with another monitor from one that is
    // not there.
    failed.textId = platform::NamedPipe::serverLives(kPipeName) ? IDS_MONITOR_ALREADY_RUNNING : IDS_FAILED_TO_CONNECT;
    MonitorNotice closing;
    closing.textId = IDS_QUORLANE_WILL_CLOSE;
    result.notices << failed << closing;
    result.ownerMessage = WM_PIPE_CMD_CLOSE_QUORLANE_IMMEDIATELY;
    return result;
}

bool MonitorPipeClient::StartReading(MonitorPipeDispatch::EventSink sink, std::function<void()> ended)
{
    // At most one reader, and only on an open pipe.
    if (!m_open || m_reader.joinable())
        return false;
    m_reader = std::thread(&MonitorPipeClient::readLoop, this, std::move(sink), std::move(ended));
    return true;
}

void MonitorPipeClient::Close()
{
    // Set before disconnecting: the reader's read then fails because of Close, and `ended` is
    // skipped.
    m_closing = true;
    m_pipe.disconnect();
    if (m_reader.joinable())
        m_reader.join();
}

void MonitorPipeClient::readLoop(MonitorPipeDispatch::EventSink sink, std::function<void()> ended)
{
    // One read is one message; a failed read means the console has gone.
    for (;;) {
        // The same buffer takes every read.
        const long n = m_pipe.read(m_readBuffer.get(), PIPE_READ_BUFFER);
        if (n <= 0) {
            if (ended && !m_closing)
                ended();
            return;
        }
        // Dispatch copies each record into its ring before the next read can overwrite the buffer.
        m_dispatch.Dispatch(m_readBuffer.get(), size_t(n), sink);
    }
}

bool MonitorPipeClient::WriteCommand(const char *word, const void *record)
{
    // After Close nothing goes out, even while the pipe is still being taken down.
    if (m_closing)
        return false;
    char buffer[PIPE_MAX_MESSAGE];
    // A size of 0 means no message was built, so nothing is written.
    const size_t size = BuildPipeMessage(buffer, word, record);
    return size != 0 && m_pipe.write(buffer, size);
}

bool MonitorPipeClient::RequestAllDeviceInfo()
{
    return WriteCommand(PIPE_GET_ALL_DEVICE_INFO);
}

bool MonitorPipeClient::RequestDeviceInfo(const QString &address)
{
    const PipeAddressRecord record = MakePipeAddressRecord(address);
    return WriteCommand(PIPE_GET_DEVICE_INFO, &record);
}

#pragma once
// The device monitor's end of the pipe to the console: opens it, reads the
// console's commands on a thread of its own and hands each on as a typed
// event, and sends the monitor's two requests. Nothing sent is answered or
// acknowledged; a write that cannot go out is lost without a word.
#include "monitor/core/MonitorNotice.h"
#include "monitor/core/MonitorPipeDispatch.h"
#include "platform/core/NamedPipe.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

struct PipeOpenResult
{
    bool connected = false;
    // When not connected: the boxes to show, in order, then the message to
    // post to the main dialog, which ends the program without saving.
    QList<MonitorNotice> notices;
    UINT ownerMessage = 0;
};

class MonitorPipeClient
{
public:
    MonitorPipeClient();
    // Closes the pipe and waits for the reader.
    ~MonitorPipeClient();
    MonitorPipeClient(const MonitorPipeClient &) = delete;
    MonitorPipeClient &operator=(const MonitorPipeClient &) = delete;

    // Opens the console's pipe "Velmora".
    PipeOpenResult Open();
    // Starts the reader once the pipe is open: each accepted command becomes
    // one event, given to `sink` on the reader's thread in the order the
    // console sent them. The reader ends when the console goes or on Close;
    // `ended`, when given, is called on the reader's thread when the console
    // went (not on Close). False when the pipe is not open or the reader
    // runs already.
    bool StartReading(MonitorPipeDispatch::EventSink sink, std::function<void()> ended = {});
    // Ends the connection and waits for the reader; never call it from the
    // thread that `sink` may be waiting on. Later writes go nowhere, at once.
    void Close();

    // One message: the word, its NUL and, when given, the record's
    // ipc_dwLen bytes. False when it did not go out.
    bool WriteCommand(const char *word, const void *record = nullptr);
    // GET_ALL_DEVICE_INFO: the console answers with one
    // REPLY_ONE_DEVICE_INFO per device.
    bool RequestAllDeviceInfo();
    // GET_DEVICE_INFO for `address`: the console answers with one
    // ECHO_DEVICE_INFO.
    bool RequestDeviceInfo(const QString &address);

    const MonitorPipeRings &Rings() const { return m_dispatch.Rings(); }

private:
    void readLoop(MonitorPipeDispatch::EventSink sink, std::function<void()> ended);

    platform::NamedPipe m_pipe;
    bool m_open = false;
    std::atomic<bool> m_closing {false};
    MonitorPipeDispatch m_dispatch;
    std::unique_ptr<char[]> m_readBuffer;
    std::thread m_reader;
};

#pragma once
// The device monitor's reading of the pipe from the console: which command
// words it accepts, the rings that keep their records, and the typed event
// each accepted message becomes. The main dialog turns an event into its
// window message: wParam() is the record's ring slot.
#include "engine/PipeRecords.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <functional>
#include <memory>

// The messages the main dialog gets for the console's commands.
constexpr UINT WM_PIPE_CMD_ADD_ONE_DEVICE = WM_USER + 100;
constexpr UINT WM_PIPE_CMD_REPLY_ONE_DEVICE_INFO = WM_USER + 102;
constexpr UINT WM_PIPE_CMD_SHOW_QUORLANE = WM_USER + 103;
constexpr UINT WM_PIPE_CMD_CLOSE_QUORLANE = WM_USER + 104;
// No command: the pipe cannot be opened, and the program ends.
constexpr UINT WM_PIPE_CMD_CLOSE_QUORLANE_IMMEDIATELY = WM_USER + 105;
constexpr UINT WM_PIPE_CMD_UPDATE_STATUS = WM_USER + 106;
constexpr UINT WM_PIPE_CMD_DEL_ONE_DEVICE = WM_USER + 107;
constexpr UINT WM_PIPE_CMD_NOTIFY_DEL_MSG = WM_USER + 108;
constexpr UINT WM_PIPE_CMD_KILL_FOCUS_QUORLANE = WM_USER + 109;
constexpr UINT WM_PIPE_CMD_ECHO_DEVICE_INFO = WM_USER + 111;
constexpr UINT WM_PIPE_CMD_DELETE_ALL_DEVICE = WM_USER + 112;

// Records wait in rings of this many slots until the main dialog takes them;
// a slot is written again only after as many later records of its ring.
constexpr int PIPE_RING_SLOTS = 250;

enum class MonitorPipeCommand {
    AddOneDevice,
    ReplyOneDeviceInfo,
    ShowQuorlane,
    CloseQuorlane,
    UpdateStatus,
    DelOneDevice,
    NotifyDelMsg,
    KillFocusQuorlane,
    EchoDeviceInfo,
    DeleteAllDevice,
};

struct MonitorPipeEvent
{
    MonitorPipeCommand command;
    UINT message;        // WM_PIPE_CMD_...
    // Device records and DELETE_ALL_DEVICE are handed over synchronously
    // (the reader waits until the dialog has handled them); the rest are
    // posted, so their slots must outlive the queue.
    bool sendAndWait;
    // The record's ring slot, for the commands that carry one.
    const PipeDeviceRecord *device = nullptr;
    const PipeStatusRecord *status = nullptr;
    const PipeAddressRecord *address = nullptr;

    WPARAM wParam() const;
};

struct MonitorPipeRings
{
    PipeDeviceRecord device[PIPE_RING_SLOTS] {};
    PipeStatusRecord status[PIPE_RING_SLOTS] {};
    PipeAddressRecord address[PIPE_RING_SLOTS] {};
    // The slot the next record of each ring takes; ADD_ONE_DEVICE,
    // REPLY_ONE_DEVICE_INFO and ECHO_DEVICE_INFO share the device ring.
    int deviceIndex = 0;
    int statusIndex = 0;
    int addressIndex = 0;
};

class MonitorPipeDispatch
{
public:
    using EventSink = std::function<void(const MonitorPipeEvent &)>;

    MonitorPipeDispatch();

    // Walks the messages of one read in order: each accepted one copies its
    // record into its ring slot at the record's fixed size (a shorter record
    // is zero-filled; the walk moves on by its length word) and becomes one
    // event. An unknown word, or a record that runs past the read, ends the
    // walk and drops the rest of the read.
    void Dispatch(const char *data, size_t size, const EventSink &sink);

    const MonitorPipeRings &Rings() const { return *m_rings; }

private:
    std::unique_ptr<MonitorPipeRings> m_rings;
};

/*
 * Turns the console's pipe messages into events. WalkPipeMessages matches each message's word
 * against kWords, and the matching index picks the row of kMonitorWords that gives the command,
 * window message, record kind and hand-over style. Records are copied into rings that the
 * dispatcher owns, so an event's pointer stays valid after the read buffer is reused.
 */
#include "monitor/core/MonitorPipeDispatch.h"

#include "engine/PipeCommands.h"

namespace {

// Which ring, if any, takes the message's record.
enum class RecordKind { None, Device, Status, Address };

struct Word
{
    MonitorPipeCommand command;
    UINT message;
    RecordKind record;
    bool sendAndWait;
};

// In the order of kWords below.
constexpr Word kMonitorWords[] = {
    {MonitorPipeCommand::AddOneDevice, WM_PIPE_CMD_ADD_ONE_DEVICE, RecordKind::Device, true},
    {MonitorPipeCommand::ReplyOneDeviceInfo, WM_PIPE_CMD_REPLY_ONE_DEVICE_INFO, RecordKind::Device, true},
    {MonitorPipeCommand::ShowQuorlane, WM_PIPE_CMD_SHOW_QUORLANE, RecordKind::None, false},
    {MonitorPipeCommand::CloseQuorlane, WM_PIPE_CMD_CLOSE_QUORLANE, RecordKind::None, false},
    {MonitorPipeCommand::UpdateStatus, WM_PIPE_CMD_UPDATE_STATUS, RecordKind::Status, false},
    {MonitorPipeCommand::DelOneDevice, WM_PIPE_CMD_DEL_ONE_DEVICE, RecordKind::Address, false},
    {MonitorPipeCommand::NotifyDelMsg, WM_PIPE_CMD_NOTIFY_DEL_MSG, RecordKind::None, false},
    {MonitorPipeCommand::KillFocusQuorlane, WM_PIPE_CMD_KILL_FOCUS_QUORLANE, RecordKind::None, false},
    {MonitorPipeCommand::EchoDeviceInfo, WM_PIPE_CMD_ECHO_DEVICE_INFO, RecordKind::Device, true},
    {MonitorPipeCommand::DeleteAllDevice, WM_PIPE_CMD_DELETE_ALL_DEVICE, RecordKind::None, true},
};

// The second value is true for exactly the words whose row in kMonitorWords has a record kind
// other than None.
constexpr PipeWord kWords[] = {
    {PIPE_ADD_ONE_DEVICE, true},
    {PIPE_REPLY_ONE_DEVICE_INFO, true},
    {PIPE_SHOW_QUORLANE, false},
    {PIPE_CLOSE_QUORLANE, false},
    {PIPE_UPDATE_STATUS, true},
    {PIPE_DEL_ONE_DEVICE, true},
    {PIPE_NOTIFY_DEL_MSG, false},
    {PIPE_KILL_FOCUS_QUORLANE, false},
    {PIPE_ECHO_DEVICE_INFO, true},
    {PIPE_DELETE_ALL_DEVICE, false},
};

// Only the lengths are checked; the two tables must also list the words in the same order.
static_assert(std::size(kWords) == std::size(kMonitorWords));

// Copies into the ring's current slot and advances the index with wrap: at index 249 it writes
// slot 249 and the next index is 0, so a slot is overwritten 250 records later.
template<typename Record>
const Record *intoRing(Record (&ring)[PIPE_RING_SLOTS], int &index, const char *record, size_t recordLen)
{
    Record &slot = ring[index];
    CopyPipeRecord(&slot, sizeof slot, record, recordLen);
    index = (index + 1) % PIPE_RING_SLOTS;
    return &slot;
}

} // namespace

// Gives the first pointer that is set; commands without a record have none set and get the null
// address pointer.
WPARAM MonitorPipeEvent::wParam() const
{
    if (device)
        return reinterpret_cast<WPARAM>(device);
    if (status)
        return reinterpret_cast<WPARAM>(status);
    return reinterpret_cast<WPARAM>(address);
}

// The three rings sit in one heap block that lasts as long as the dispatcher.
MonitorPipeDispatch::MonitorPipeDispatch() : m_rings(std::make_unique<MonitorPipeRings>()) {}

void MonitorPipeDispatch::Dispatch(const char *data, size_t size, const EventSink &sink)
{
    WalkPipeMessages(data, size, kWords, [&](size_t index, const char *record, size_t recordLen) {
        const Word &word = kMonitorWords[index];
        MonitorPipeEvent event {word.command, word.message, word.sendAndWait};
        MonitorPipeRings &rings = *m_rings;
        switch (word.record) {
        case RecordKind::Device:
            event.device = intoRing(rings.device, rings.deviceIndex, record, recordLen);
            break;
        case RecordKind::Status:
            event.status = intoRing(rings.status, rings.statusIndex, record, recordLen);
            break;
        case RecordKind::Address:
            event.address = intoRing(rings.address, rings.addressIndex, record, recordLen);
            break;
        case RecordKind::None:
            break;
        }
        // Called inside the walk, so a sink that waits for the dialog holds back the rest of this
        // read.
        sink(event);
    });
}

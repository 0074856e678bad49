#pragma once
// The pipe's messages: an ASCII command word, a NUL, and for some words a
// record whose first u32 is its own length. One message is one write of at
// most PIPE_MAX_MESSAGE bytes.
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

constexpr size_t PIPE_MAX_MESSAGE = 1024;
constexpr size_t PIPE_READ_BUFFER = 61440;
// The longest word a reader looks at.
constexpr size_t PIPE_MAX_WORD = 29;

// Console to device monitor.
constexpr const char *PIPE_ADD_ONE_DEVICE = "ADD_ONE_DEVICE";
constexpr const char *PIPE_REPLY_ONE_DEVICE_INFO = "REPLY_ONE_DEVICE_INFO";
constexpr const char *PIPE_ECHO_DEVICE_INFO = "ECHO_DEVICE_INFO";
constexpr const char *PIPE_UPDATE_STATUS = "UPDATE_STATUS";
constexpr const char *PIPE_DEL_ONE_DEVICE = "DEL_ONE_DEVICE";
constexpr const char *PIPE_NOTIFY_DEL_MSG = "NOTIFY_DEL_MSG";
constexpr const char *PIPE_DELETE_ALL_DEVICE = "DELETE_ALL_DEVICE";
constexpr const char *PIPE_SHOW_QUORLANE = "SHOW_QUORLANE";
// Where the device monitor also hears a request to show itself, for while it
// waits in a box with its pipe not yet connected (ShowRequestListener).
constexpr const char *DEVICE_MONITOR_SHOW_NAME = "Quorlane";
constexpr const char *PIPE_CLOSE_QUORLANE = "CLOSE_QUORLANE";
constexpr const char *PIPE_KILL_FOCUS_QUORLANE = "KILL_FOCUS_QUORLANE";
// Device monitor to console.
constexpr const char *PIPE_GET_ALL_DEVICE_INFO = "GET_ALL_DEVICE_INFO";
constexpr const char *PIPE_GET_DEVICE_INFO = "GET_DEVICE_INFO";

// The console's requests: from the reader to the pipe thread with the
// received record (a ReceivedPipeRecord payload), and on to the main frame.
constexpr UINT WM_PIPE_GET_ALL_DEVICE_INFO = WM_USER + 101;
// To the frame: a PipeAddressRecord payload, the request.
constexpr UINT WM_PIPE_GET_DEVICE_INFO = WM_USER + 110;
// Posted by the client end to its owner when the pipe cannot be opened.
constexpr UINT WM_PIPE_OPEN_FAILED = WM_USER + 105;

// One word a reader accepts.
struct PipeWord
{
    std::string_view word;
    bool hasRecord;
};

// Called for each accepted message: the index of its word in the table, and
// its record (recordLen bytes, all inside the read; none for a word without one).
using PipeWordHandler = std::function<void(size_t index, const char *record, size_t recordLen)>;

// Walks the messages of one read in order. A word outside `words`, a word
// without its NUL, or a record that is shorter than its length word or runs
// past the bytes read ends the walk; what follows in that read is dropped.
void WalkPipeMessages(const char *data, size_t size, std::span<const PipeWord> words,
                      const PipeWordHandler &handler);

// Lays out one message in `buffer`: the word, its NUL, and the record's
// ipc_dwLen bytes. Its size, or 0 when it would not fit into
// PIPE_MAX_MESSAGE bytes.
size_t BuildPipeMessage(char (&buffer)[PIPE_MAX_MESSAGE], const char *word, const void *record);

#pragma once
// The close request: 1,024 bytes of memory "KT_UNINSTALL_MEMORY" guarded by
// the lock "KT_UNINSTALL_MUTEX", both files in the user's runtime folder, so
// that no other user can make or reach them and only the programs that
// meet in that folder (one login's) find them. The console owns the memory
// for as long as it runs; UnInstall writes into it.
//
// The Windows section vanishes with its last handle, so a request written
// while no console runs is lost. Here the console makes the file new
// (zeros), holds a shared flock on it for its whole run and removes it when
// it ends (or leaves it to the next one to look, which removes a memory
// nobody holds); a writer writes only while some process holds that flock. So
// neither a request written without a console nor one left by a console
// that died can close a later console.
//
// Layout: the request text, UTF-16 and NUL-ended, in the first 1,016 bytes;
// at 1,016 the number of requests written so far, at 1,020 the number of the
// last one a console took. Every console that shares the memory sees the
// text, and each takes only a request numbered after it joined. A console
// that has taken one holds a lock on byte 1,024 until its process ends:
// it is closing.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class CloseRequestChannel
{
public:
    static constexpr size_t Size = 1024;
    static constexpr size_t TextBytes = 1016;

    struct Names
    {
        std::string memory;   // path, "<runtime folder>KT_UNINSTALL_MEMORY-<uid>"
        std::string lockFile; // path, "<runtime folder>KT_UNINSTALL_MUTEX-<uid>"
    };
    // Both empty when there is no runtime folder.
    static Names defaultNames();

    enum class Status {
        Ok,
        NoConsole,    // writer: no console runs; nothing written, nothing left
        CreateFailed, // "Creation of file mapping failed"
        MapFailed,    // "MapViewOfFile function failed"
    };

    // Console side: makes the memory, or joins that of another console
    // that runs in the same folder, and keeps it while the channel lives.
    static std::unique_ptr<CloseRequestChannel> create(Status *status, const Names &names = defaultNames());
    // Writer side: the memory of a running console.
    static std::unique_ptr<CloseRequestChannel> open(Status *status, const Names &names = defaultNames());

    ~CloseRequestChannel();
    CloseRequestChannel(const CloseRequestChannel &) = delete;
    CloseRequestChannel &operator=(const CloseRequestChannel &) = delete;

    // The UTF-16 text at offset 0 up to its NUL, at most `maxChars`
    // characters; read under the lock unless the memory is empty.
    QString readText(size_t maxChars = 499);
    // Under the lock: `text` and a NUL at offset 0, and one more request
    // counted; the other bytes of the text are left as they are. False when
    // it does not fit.
    bool writeText(std::u16string_view text);

    // Console side: the text of a request written since this channel made
    // or joined the memory, or since the last call that returned one.
    std::optional<QString> readNewRequest(size_t maxChars = 499);
    // Marks the request last returned by readNewRequest as taken, and this
    // process as closing until it ends.
    void markTaken();
    // Console side: the text of a request written before this channel
    // joined the memory that no console has taken yet, if any.
    std::optional<QString> readUntakenRequest(size_t maxChars = 499);
    // Whether some console has taken a request and still runs.
    bool closing() const;
    // Marks the requests written before this channel joined as taken: once
    // this console owns the trap port, the console they were meant for is
    // gone, and no later console may wait for one to take them.
    void dismissEarlierRequests();

private:
    class Lock;
    CloseRequestChannel(const Names &names, bool console, int memoryFd, int lockFd, void *view);

    QString readTextLocked(size_t maxChars) const;
    void raiseTaken(uint32_t number);

    Names m_names;
    bool m_console;
    uint32_t m_joined = 0; // the number of requests written when this console came
    uint32_t m_seen = 0;   // the number of the last request this console has looked at
    int m_memoryFd;
    int m_lockFd;
    void *m_view;
};

} // namespace platform

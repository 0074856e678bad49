#include "platform/core/CloseRequest.h"

#include "platform/core/RuntimeFolder.h"

#include <QFile>
#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

void flockRetrying(int fd, int operation)
{
    while (flock(fd, operation) != 0 && errno == EINTR) {
    }
}

bool ownedByUser(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 && info.st_uid == getuid();
}

bool isOwnMemory(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid()
           && info.st_size >= off_t(CloseRequestChannel::Size);
}

int openLockFile(const std::string &path)
{
    if (path.empty())
        return -1;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && !ownedByUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The memory of a console, when one holds it. One that no console holds is
// a left-over of a console that died: it is removed. Under the lock.
int openLiveMemory(const std::string &path, CloseRequestChannel::Status *status)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        *status = errno == ENOENT ? CloseRequestChannel::Status::NoConsole : CloseRequestChannel::Status::CreateFailed;
        return -1;
    }
    if (!isOwnMemory(fd)) {
        ::close(fd);
        *status = CloseRequestChannel::Status::CreateFailed;
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(path.c_str());
        ::close(fd);
        *status = CloseRequestChannel::Status::NoConsole;
        return -1;
    }
    *status = CloseRequestChannel::Status::Ok;
    return fd;
}

// A new memory file: made here, so nobody else can have it open, all zeros.
int makeMemory(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (!ownedByUser(fd) || ftruncate(fd, CloseRequestChannel::Size) != 0) {
        ::unlink(path.c_str());
        ::close(fd);
        return -1;
    }
    return fd;
}

void *mapView(int fd)
{
    void *view = mmap(nullptr, CloseRequestChannel::Size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return view == MAP_FAILED ? nullptr : view;
}

constexpr size_t WrittenOffset = CloseRequestChannel::TextBytes;
constexpr size_t TakenOffset = WrittenOffset + 4;

// Read without the lock on the console's every poll, so reached atomically.
std::atomic_ref<uint32_t> countAt(void *view, size_t offset)
{
    return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t *>(static_cast<char *>(view) + offset));
}

// A lock on the byte just past the memory, one per process that took a
// request, on its own open file: the system drops it when that process ends.
struct flock closingByte(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(CloseRequestChannel::Size);
    range.l_len = 1;
    return range;
}

} // namespace

// The named mutex: an exclusive flock on the lock file, which the system
// releases when its holder dies, so a crash never leaves it taken.
class CloseRequestChannel::Lock
{
public:
    explicit Lock(int fd) : m_fd(fd) { flockRetrying(m_fd, LOCK_EX); }
    ~Lock() { flockRetrying(m_fd, LOCK_UN); }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

private:
    int m_fd;
};

CloseRequestChannel::Names CloseRequestChannel::defaultNames()
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return {};
    const std::string prefix = QFile::encodeName(folder).toStdString();
    const std::string uid = std::to_string(getuid());
    return {prefix + "KT_UNINSTALL_MEMORY-" + uid, prefix + "KT_UNINSTALL_MUTEX-" + uid};
}

CloseRequestChannel::CloseRequestChannel(const Names &names, bool console, int memoryFd, int lockFd, void *view)
    : m_names(names), m_console(console), m_memoryFd(memoryFd), m_lockFd(lockFd), m_view(view)
{
}

std::unique_ptr<CloseRequestChannel> CloseRequestChannel::create(Status *status, const Names &names)
{
    const int lockFd = openLockFile(names.lockFile);
    if (lockFd < 0) {
        *status = Status::CreateFailed;
        return nullptr;
    }
    Lock lock(lockFd);
    // Another console in this folder shares its memory, as it would the
    // section; a request there closes both.
    int fd = openLiveMemory(names.memory, status);
    if (*status == Status::NoConsole)
        fd = makeMemory(names.memory);
    if (fd < 0) {
        ::close(lockFd);
        *status = Status::CreateFailed;
        return nullptr;
    }
    // The shared flock says "a console runs" for as long as this fd lives.
    flockRetrying(fd, LOCK_SH);
    void *view = mapView(fd);
    *status = view ? Status::Ok : Status::MapFailed;
    std::unique_ptr<CloseRequestChannel> channel(new CloseRequestChannel(names, true, fd, lockFd, view));
    // Requests written before this console came are not its own.
    if (view)
        channel->m_seen = channel->m_joined = countAt(view, WrittenOffset).load();
    return channel;
}

std::unique_ptr<CloseRequestChannel> CloseRequestChannel::open(Status *status, const Names &names)
{
    const int lockFd = openLockFile(names.lockFile);
    if (lockFd < 0) {
        *status = Status::CreateFailed;
        return nullptr;
    }
    Lock lock(lockFd);
    const int fd = openLiveMemory(names.memory, status);
    if (fd < 0) {
        ::close(lockFd);
        return nullptr;
    }
    void *view = mapView(fd);
    *status = view ? Status::Ok : Status::MapFailed;
    return std::unique_ptr<CloseRequestChannel>(new CloseRequestChannel(names, false, fd, lockFd, view));
}

CloseRequestChannel::~CloseRequestChannel()
{
    {
        Lock lock(m_lockFd);
        if (m_view)
            munmap(m_view, Size);
        // The last console takes the object with it, as the section goes
        // with its last handle.
        if (m_console && flock(m_memoryFd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(m_names.memory.c_str());
        ::close(m_memoryFd);
    }
    ::close(m_lockFd);
}

QString CloseRequestChannel::readText(size_t maxChars)
{
    if (!m_view)
        return {};
    // The console looks every 300 ms for its whole run and nearly always
    // finds nothing: an empty memory is seen without the lock. A writer's
    // text shows by its first unit and is then read under the lock.
    if (std::atomic_ref<char16_t>(*static_cast<char16_t *>(m_view)).load(std::memory_order_relaxed) == 0)
        return {};
    Lock lock(m_lockFd);
    return readTextLocked(maxChars);
}

QString CloseRequestChannel::readTextLocked(size_t maxChars) const
{
    const char16_t *units = static_cast<const char16_t *>(m_view);
    size_t length = 0;
    while (length < maxChars && length < TextBytes / 2 && units[length] != 0)
        ++length;
    return QString::fromUtf16(units, qsizetype(length));
}

bool CloseRequestChannel::writeText(std::u16string_view text)
{
    if (!m_view || (text.size() + 1) * 2 > TextBytes)
        return false;
    Lock lock(m_lockFd);
    char16_t *units = static_cast<char16_t *>(m_view);
    std::memcpy(units, text.data(), text.size() * 2);
    units[text.size()] = 0;
    countAt(m_view, WrittenOffset).fetch_add(1);
    return true;
}

std::optional<QString> CloseRequestChannel::readNewRequest(size_t maxChars)
{
    // Looked at every 300 ms for the console's whole run: nothing new is
    // seen without the lock.
    if (!m_view || countAt(m_view, WrittenOffset).load() == m_seen)
        return std::nullopt;
    Lock lock(m_lockFd);
    m_seen = countAt(m_view, WrittenOffset).load();
    return readTextLocked(maxChars);
}

void CloseRequestChannel::markTaken()
{
    if (!m_view)
        return;
    // Closing before taken: a console looking in between must not find the
    // request taken and nobody closing.
    struct flock range = closingByte(F_RDLCK);
    fcntl(m_memoryFd, F_OFD_SETLK, &range);
    raiseTaken(m_seen);
}

void CloseRequestChannel::raiseTaken(uint32_t number)
{
    Lock lock(m_lockFd);
    // A console that shares the memory may have taken a later one.
    const std::atomic_ref<uint32_t> taken = countAt(m_view, TakenOffset);
    if (int32_t(number - taken.load()) > 0)
        taken.store(number);
}

std::optional<QString> CloseRequestChannel::readUntakenRequest(size_t maxChars)
{
    if (!m_view)
        return std::nullopt;
    Lock lock(m_lockFd);
    if (int32_t(m_joined - countAt(m_view, TakenOffset).load()) <= 0)
        return std::nullopt;
    return readTextLocked(maxChars);
}

void CloseRequestChannel::dismissEarlierRequests()
{
    if (m_view)
        raiseTaken(m_joined);
}

bool CloseRequestChannel::closing() const
{
    struct flock range = closingByte(F_WRLCK);
    return fcntl(m_memoryFd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

} // namespace platform

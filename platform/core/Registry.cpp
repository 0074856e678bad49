/*
 * Keeps the registry in one JSON file that every call loads anew under a single lock, so edits
 * made to the file between calls are seen at once. Opening a key turns parent handle and subkey
 * into a full path and hands out a numbered handle mapped to it; queries and writes look that path
 * up again in the fresh load, and each write saves the whole store back. Queued background writes
 * run on one thread, and every call waits for them before locking.
 */
#include "platform/core/Registry.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/RegistryFile.h"
#include "platform/core/Trace.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// One lock for the store and the handle table: every call reads the file,
// and a write is read-modify-write, so two writers must not interleave.
std::mutex storeLock;
std::map<HKEY, QString> openKeys;
// Handles count up from here and are not reused, so a closed handle stays unknown to pathOf.
HKEY nextHandle = 0x1000;
// The last problem told to the user, so repeated calls on the same bad file print it once; cleared
// when a load succeeds.
QString lastReportedProblem;

enum class StoreState { Missing, Good, Broken };

struct Store
{
    StoreState state = StoreState::Missing;
    RegistryData data;
};

void report(const QString &problem)
{
    if (problem == lastReportedProblem)
        return;
    lastReportedProblem = problem;
    platform::report(lcRegistry, problem);
}

// A missing file is not Broken: it reads as no keys and the first write creates it.
Store loadStore()
{
    const QString path = registryStorePath();
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("Registry store %1 cannot be read (%2); settings are not saved until it can.")
                   .arg(path, file.errorString()));
        return {StoreState::Broken, {}};
    }
    QString problem;
    std::optional<RegistryData> data = parseRegistry(file.readAll(), &problem);
    if (!data) {
        report(QStringLiteral("Registry store %1 is damaged (%2); settings are not saved until it is repaired or removed.")
                   .arg(path, problem));
        return {StoreState::Broken, {}};
    }
    lastReportedProblem.clear();
    return {StoreState::Good, std::move(*data)};
}

// Makes the missing folders of `folder` owner-only, as the settings inside
// may hold secrets.
bool makePrivateFolders(const QString &folder)
{
    // Walks down from the root, so "/home/u/.config/app" makes "/home", then "/home/u", and so on;
    // a folder already there keeps its mode.
    QString walked;
    for (const QString &part : folder.split(u'/', Qt::SkipEmptyParts)) {
        walked += u'/' + part;
        const QByteArray path = QFile::encodeName(walked);
        if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// A reader sees the old store or the new one, never a part.
LSTATUS saveStore(const RegistryData &data)
{
    const QString path = registryStorePath();
    const QString folder = path.left(path.lastIndexOf(u'/'));
    if (!makePrivateFolders(folder))
        return ERROR_ACCESS_DENIED;
    const platform::AtomicFileResult saved = platform::ReplaceFileAtomically(path, serializeRegistry(data));
    // A temporary file that cannot be created means the folder refuses new files, reported as
    // denied access; a failure at any later step is a write fault.
    if (saved.failedAt == platform::AtomicFileStep::CreateTemporary)
        return ERROR_ACCESS_DENIED;
    return saved.ok() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

// The writes queued by RegWriteInBackground, done one after another.
class BackgroundWrites
{
public:
    ~BackgroundWrites()
    {
        {
            std::unique_lock lock(m_mutex);
            m_ending = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void queue(std::function<void()> writes)
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_queued.push_back(std::move(writes));
        m_wake.notify_all();
    }

    // Returns once the writes queued so far are done; on the writing thread at once.
    void wait()
    {
        std::unique_lock lock(m_mutex);
        // Registry calls made inside a queued batch also call wait(); returning at once there
        // keeps the writing thread from waiting on itself.
        if (std::this_thread::get_id() == m_thread.get_id())
            return;
        // Waiting on m_busy as well as the queue keeps a batch that run() has already taken out
        // from looking finished while it still writes.
        m_done.wait(lock, [this] { return m_queued.empty() && !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_ending || !m_queued.empty(); });
            // Ending is acted on only once the queue is empty, so the destructor lets every queued
            // batch run before the join returns.
            if (m_queued.empty())
                return; // ending, with nothing left to write
            std::function<void()> writes = std::move(m_queued.front());
            m_queued.pop_front();
            m_busy = true;
            // The lock is dropped while the batch runs so that queue() and wait() on other threads
            // are not held up by the disk flush.
            lock.unlock();
            writes();
            lock.lock();
            m_busy = false;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_queued;
    bool m_busy = false;
    bool m_ending = false;
    std::thread m_thread;
};

// Declared after the store's lock and handles, so it ends before them.
BackgroundWrites backgroundWrites;

QStringList components(const QString &subKey)
{
    return subKey.split(u'\\', Qt::SkipEmptyParts);
}

// The path of an open handle, "" for the root; false for a handle that is
// not open.
bool pathOf(HKEY key, QString *path)
{
    // The root needs no opening and maps to the empty path, which the calls below treat as the top
    // of the store.
    if (key == HKEY_LOCAL_MACHINE) {
        path->clear();
        return true;
    }
    const auto it = openKeys.find(key);
    if (it == openKeys.end())
        return false;
    *path = it->second;
    return true;
}

QString join(const QString &parent, const QString &subKey)
{
    QStringList parts = components(parent);
    parts += components(subKey);
    return parts.join(u'\\');
}

HKEY newHandle(const QString &path)
{
    const HKEY handle = nextHandle++;
    openKeys[handle] = path;
    return handle;
}

} // namespace

QString registryStorePath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.startsWith(u'/'))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Tollary_Velmora/registry.json");
}

// The full path of `subKey` below `parent`, for the calls that open a key.
static LSTATUS subKeyPath(HKEY parent, const QString &subKey, HKEY *result, QString *path)
{
    QString parentPath;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    if (!pathOf(parent, &parentPath))
        return ERROR_INVALID_HANDLE;
    *path = join(parentPath, subKey);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyEx(HKEY parent, const QString &subKey, HKEY *result, DWORD *disposition)
{
    // Waiting comes before taking the store lock: the background thread takes that lock for its
    // own writes, so waiting while holding it would never end.
    backgroundWrites.wait();
    std::lock_guard guard(storeLock);
    QString path;
    if (const LSTATUS status = subKeyPath(parent, subKey, result, &path); status != ERROR_SUCCESS)
        return status;
    if (path.isEmpty())
        return ERROR_INVALID_PARAMETER;

    Store store = loadStore();
    if (store.state == StoreState::Broken)
        return ERROR_REGISTRY_CORRUPT;
    bool created = false;
    QStringList walked;
    // Each missing ancestor gets its own entry: creating A\B\C in an empty store lists A, A\B and
    // A\B\C.
    for (const QString &part : components(path)) {
        walked << part;
        const QString prefix = walked.join(u'\\');
        if (!store.data.hasKey(prefix)) {
            store.data.keys.push_back({prefix, {}});
            created = true;
        }
    }
    // The file is written only when a key was added, so opening an existing key this way leaves
    // the store untouched.
    if (created) {
        if (const LSTATUS status = saveStore(store.data); status != ERROR_SUCCESS)
            return status;
    }
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = newHandle(path);
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyEx(HKEY parent, const QString &subKey, HKEY *result)
{
    backgroundWrites.wait();
    std::lock_guard guard(storeLock);
    QString path;
    if (const LSTATUS status = subKeyPath(parent, subKey, result, &path); status != ERROR_SUCCESS)
        return status;
    if (!path.isEmpty()) {
        Store store = loadStore();
        if (!store.data.hasKey(path))
            return ERROR_FILE_NOT_FOUND;
    }
    *result = newHandle(path);
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueEx(HKEY key, const QString &valueName, DWORD *type, BYTE *data, DWORD *dataSize)
{
    backgroundWrites.wait();
    std::lock_guard guard(storeLock);
    QString path;
    if (!pathOf(key, &path))
        return ERROR_INVALID_HANDLE;
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    Store store = loadStore();
    // A key that exists only through a key below it is not listed, so it holds no values and every
    // query on it finds nothing.
    RegistryKey *stored = store.data.findKey(path);
    RegistryValue *value = stored ? stored->findValue(valueName) : nullptr;
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    const DWORD size = DWORD(value->data.size());
    LSTATUS status = ERROR_SUCCESS;
    if (data) {
        // On too small a buffer nothing is copied, yet *dataSize is still set below to the size
        // needed.
        if (*dataSize < size)
            status = ERROR_MORE_DATA;
        else
            std::memcpy(data, value->data.constData(), size);
    }
    if (dataSize)
        *dataSize = size;
    return status;
}

LSTATUS RegSetValueEx(HKEY key, const QString &valueName, DWORD type, const BYTE *data, DWORD dataSize)
{
    backgroundWrites.wait();
    std::lock_guard guard(storeLock);
    QString path;
    if (!pathOf(key, &path))
        return ERROR_INVALID_HANDLE;
    if (path.isEmpty())
        return ERROR_ACCESS_DENIED;
    if (!data && dataSize > 0)
        return ERROR_INVALID_PARAMETER;
    Store store = loadStore();
    if (store.state == StoreState::Broken)
        return ERROR_REGISTRY_CORRUPT;
    RegistryKey *stored = store.data.findKey(path);
    if (!stored) {
        // A parent known only through its child gets its own entry now.
        if (!store.data.hasKey(path))
            return ERROR_KEY_DELETED;
        stored = &store.data.keys.emplace_back(RegistryKey{path, {}});
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(dataSize));
    if (RegistryValue *value = stored->findValue(valueName)) {
        // The stored name keeps its first spelling; a write under another case replaces only type
        // and bytes.
        value->type = type;
        value->data = bytes;
    } else {
        stored->values.push_back({valueName, type, bytes});
    }
    return saveStore(store.data);
}

LSTATUS RegCloseKey(HKEY key)
{
    backgroundWrites.wait();
    std::lock_guard guard(storeLock);
    if (key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    return openKeys.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryKeyValues(HKEY parent, const QString &subKey, RegistryKey *values)
{
    backgroundWrites.wait();
    std::lock_guard guard(storeLock);
    QString path;
    HKEY unused = 0;
    // subKeyPath refuses a null result pointer, so a local one is passed; no handle is made or
    // recorded.
    if (const LSTATUS status = subKeyPath(parent, subKey, &unused, &path); status != ERROR_SUCCESS)
        return status;
    if (!values)
        return ERROR_INVALID_PARAMETER;
    Store store = loadStore();
    if (!path.isEmpty() && !store.data.hasKey(path))
        return ERROR_FILE_NOT_FOUND;
    const RegistryKey *stored = store.data.findKey(path);
    *values = stored ? *stored : RegistryKey{path, {}};
    return ERROR_SUCCESS;
}

void RegWriteInBackground(std::function<void()> writes)
{
    backgroundWrites.queue(std::move(writes));
}

} // namespace platform

#pragma once
// The UUCP lock files by which programs on Linux tell each other that a
// serial device is theirs: "LCK..<device>" in /run/lock (also seen as
// /var/lock), holding the owner's process id as ten characters and a line
// end. The name is the device node's, whatever link the device was reached
// by, as other serial programs name theirs.
//
// A lock counts only while its process lives and its file belongs to that
// process's user or to root. Where that process's open files can be read,
// it counts while the process has the device open; where they cannot, when
// the lock file's owner could open the device node (root, the node's owner,
// a member of its group by the group database, or the node carries an
// access list). A lock naming a thread stands for the thread's process, so
// one naming a thread of this process is its own.
// Anything else in its place (the lock of a program that has ended, of a
// process id used again, another user's lock naming a process not theirs,
// one made by a user the node's rights keep out, text that names no
// process, a FIFO, a link) is stale: it is never waited on, and it is
// replaced when the device is locked.
//
// VELMORA_LOCK_DIR, when set, is the only lock folder, so that tests meet
// no file that another run left on the machine.
#include <QString>

#include <sys/types.h>

namespace platform {

// The lock's name for a device path, after the node it leads to:
// "/dev/ttyS0" gives "LCK..ttyS0", "/dev/pts/3" gives "LCK..pts_3".
QString uucpLockName(const QString &device);

// A live lock of another process on a device.
struct UucpLockHolder
{
    QString lockFile;  // the lock file's path
    pid_t pid = 0;     // the holding process; 0: no such lock
    QString program;   // the process's name, as far as it can be read

    explicit operator bool() const { return pid > 0; }
    bool operator==(const UucpLockHolder &) const = default;
};

// The live lock of another process on `device`; empty when there is none.
UucpLockHolder uucpLockHolder(const QString &device);

class UucpLock
{
public:
    UucpLock() = default;
    // Takes the lock for this process, replacing a stale one; not held
    // when another process holds a live one or none can be written.
    explicit UucpLock(const QString &device);
    // Releases it.
    ~UucpLock();
    UucpLock(UucpLock &&other) noexcept;
    UucpLock &operator=(UucpLock &&other) noexcept;

    bool held() const { return !m_path.isEmpty(); }

private:
    void release();

    QString m_path;
};

} // namespace platform

#pragma once
// The UUCP lock files by which programs on Linux tell each other that a
// serial device is theirs: "LCK..<device>" in /run/lock (also seen as
// /var/lock), holding the owner's process id as ten characters and a line
// end. The name is the device node's, whatever link the device was reached
// by, as other serial programs name theirs.
//
// Whose a lock is, in this order:
// - it names no process that lives, or names PID 1 or this process (a
//   thread stands for its process): stale;
// - the process's status can be read and neither one of its users (real,
//   effective, saved, file-system) nor root made the lock file: stale;
// - the process's open files can be read: it counts while they hold the
//   device;
// - they cannot (another user's process or a setuid one, to one who is not
//   root): it counts when the lock file's owner could open the device node.
//   Root could; anyone else as the kernel judges: by the node's access list
//   where it has one and its mask grants anything (that user's entry, or
//   their groups' entries under the mask), else by the owner's, group's or
//   others' bits. The owner's groups are those of the group database and
//   the named process's own, the owner being one of its users: a service
//   manager may have given them, or whoever ran a setuid program;
// - /proc hides the process (mounted hidepid), which is alive all the same:
//   nothing tells its groups nor whether it has the device, and it counts
//   unless no groups at all could let the lock file's owner in. Such a
//   holder is marked, so that a person can judge the lock.
// Anything else in its place (text that names no process, a FIFO, a link)
// is stale too. A stale lock is never waited on, and it is replaced when the
// device is locked.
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
    uid_t owner = uid_t(-1);  // the lock file's owner
    bool hidden = false;      // /proc hides the process: the lock is taken at its word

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

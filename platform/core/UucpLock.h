#pragma once
// The UUCP lock files by which programs on Linux tell each other that a
// serial device is theirs: "LCK..<device>" in /run/lock (also seen as
// /var/lock), holding the owner's process id as ten characters and a line
// end. A lock whose process has ended is stale and counts for nothing.
#include <QString>

#include <sys/types.h>

namespace platform {

// The lock's name for a device path: "/dev/ttyS0" gives "LCK..ttyS0",
// "/dev/pts/3" gives "LCK..pts_3".
QString uucpLockName(const QString &device);

// The process of a live lock on `device` other than this one; 0 when none,
// -1 for a lock that names no process (honoured, not guessed at).
pid_t uucpLockOwner(const QString &device);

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

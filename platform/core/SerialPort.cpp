#include "platform/core/SerialPort.h"

#include "platform/core/DeviceHolders.h"
#include "platform/core/SerialPorts.h"
#include "platform/core/StopSignal.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

bool speedOf(int baudRate, speed_t &speed)
{
    switch (baudRate) {
    case 1200: speed = B1200; return true;
    case 2400: speed = B2400; return true;
    case 4800: speed = B4800; return true;
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    case 115200: speed = B115200; return true;
    default: return false;
    }
}

// Another program's hold on the port. Root passes TIOCEXCL when opening, so
// the flag is asked for instead of trusting the open to fail. A program
// that took none of the locks still has the line as it set it, so a port
// open anywhere else is left alone too. The flock, taken last, stays ours.
bool heldElsewhere(int fd, const QString &device)
{
    int exclusive = 0;
    if (ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive)
        return true;
    if (openInAnotherProcess(device))
        return true;
    return flock(fd, LOCK_EX | LOCK_NB) != 0;
}

// The line as a Windows port gives it: every byte passes unchanged, reads
// return at once, the modem lines do not block the port. Parity, stop bits
// and flow control are the device's.
bool configure(int fd, speed_t speed)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    settings.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
    settings.c_oflag &= ~tcflag_t(OPOST);
    settings.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag = (settings.c_cflag & ~tcflag_t(CSIZE)) | CS8 | CREAD | CLOCAL;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    return cfsetispeed(&settings, speed) == 0 && cfsetospeed(&settings, speed) == 0
        && tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

CSerialPort::~CSerialPort()
{
    Close();
}

SerialOpenResult CSerialPort::Open(int portNumber, int baudRate)
{
    SerialPortDevices devices;
    return Open(portNumber, baudRate, devices);
}

SerialOpenResult CSerialPort::Open(int portNumber, int baudRate, SerialPortDevices &devices)
{
    if (IsOpen())
        return SerialOpenResult::Opened;
    m_lockHolder = {};
    if (Stopped())
        return SerialOpenResult::Failed;
    speed_t speed = B0;
    if (!speedOf(baudRate, speed))
        return SerialOpenResult::Failed;
    const QString device = devices.device(portNumber);
    if (device.isEmpty())
        return SerialOpenResult::NoDevice;
    // Locked before it is opened, as UUCP programs do: a port that another
    // program has locked is not even opened, and a lock is never judged
    // while our own descriptor of the port is there to be taken for its
    // holder's.
    UucpLock lock(device);
    if (!lock.held() && (m_lockHolder = uucpLockHolder(device)))
        return SerialOpenResult::InUse;
    // Non-blocking, so that a port waiting for its carrier does not hang
    // the open, and reads return at once.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EBUSY)
            return SerialOpenResult::InUse;
        return errno == ENOENT || errno == ENXIO || errno == ENODEV ? SerialOpenResult::NoDevice
                                                                    : SerialOpenResult::Failed;
    }
    if (!isatty(fd)) {
        ::close(fd);
        return SerialOpenResult::Failed;
    }
    if (heldElsewhere(fd, device)) {
        ::close(fd);
        return SerialOpenResult::InUse;
    }
    if (ioctl(fd, TIOCEXCL) != 0 || !configure(fd, speed)) {
        ::close(fd);
        return SerialOpenResult::Failed;
    }
    m_fd = fd;
    m_lock = std::move(lock);
    return SerialOpenResult::Opened;
}

void CSerialPort::Close()
{
    if (m_fd < 0)
        return;
    // The flag belongs to the terminal, not to this open: it would outlive
    // us while anyone else keeps the device open.
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    m_lock = UucpLock();
}

size_t CSerialPort::Write(const QByteArray &bytes)
{
    if (!IsOpen() || Stopped())
        return 0;
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + 5s;
    size_t done = 0;
    while (done < size_t(bytes.size())) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size()) - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            break;
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd wait[2] = {{m_fd, POLLOUT, 0}, {m_stop ? m_stop->wakeHandle() : -1, POLLIN, 0}};
        if (left <= 0 || poll(wait, 2, int(std::min<long long>(left, 1000))) < 1 || Stopped())
            break;
    }
    return done;
}

size_t CSerialPort::BytesWaiting() const
{
    int queued = 0;
    if (!IsOpen() || ioctl(m_fd, FIONREAD, &queued) != 0 || queued < 0)
        return 0;
    return size_t(queued);
}

QByteArray CSerialPort::Read(size_t limit)
{
    if (!IsOpen() || limit == 0)
        return {};
    QByteArray bytes(qsizetype(limit), '\0');
    ssize_t n;
    do
        n = ::read(m_fd, bytes.data(), limit);
    while (n < 0 && errno == EINTR);
    bytes.truncate(n > 0 ? qsizetype(n) : 0);
    return bytes;
}

bool CSerialPort::WaitForInput(int milliseconds) const
{
    if (!IsOpen() || Stopped())
        return false;
    // A negative descriptor is skipped by poll().
    pollfd wait[2] = {{m_fd, POLLIN, 0}, {m_stop ? m_stop->wakeHandle() : -1, POLLIN, 0}};
    return poll(wait, 2, std::max(milliseconds, 0)) >= 1 && (wait[0].revents & POLLIN) && !Stopped();
}

bool CSerialPort::Stopped() const
{
    return m_stop && m_stop->raised();
}

} // namespace platform

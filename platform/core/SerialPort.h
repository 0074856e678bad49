#pragma once
// One serial port COM1..COM32 held by this program alone, on termios. Reads
// never wait: they take what the port has queued, so the modem code measures
// its own time-outs.
#include "platform/core/UucpLock.h"

#include <QByteArray>
#include <cstddef>

namespace platform {

class SerialPortDevices;
class StopSignal;

enum class SerialOpenResult {
    Opened,
    NoDevice, // no device behind the COM number
    InUse,    // another program holds the port; it was left as it was
    Failed,   // the device could not be opened or configured
};

class CSerialPort
{
public:
    CSerialPort() = default;
    ~CSerialPort();
    CSerialPort(const CSerialPort &) = delete;
    CSerialPort &operator=(const CSerialPort &) = delete;

    // Opens COM`portNumber` (its device as serialPortDevice() names it) at
    // `baudRate` with 8 data bits; parity, stop bits and flow control stay as
    // the device has them. Opened at once when the port is already open.
    // A port that another program holds (exclusive mode, an flock, a live
    // UUCP lock file, or merely open) is closed again before anything is
    // written or configured; one with another process's live lock file is
    // not opened at all. While open, the port is held the same ways.
    SerialOpenResult Open(int portNumber, int baudRate);
    // The same, the device looked up in `devices`, which a caller opening
    // one port after another keeps for all of them.
    SerialOpenResult Open(int portNumber, int baudRate, SerialPortDevices &devices);
    // Closes the port and gives up its lock file.
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // The live lock file of another process that kept the last Open from
    // its port; empty when none did.
    const UucpLockHolder &LockHolder() const { return m_lockHolder; }

    // Writes all of `bytes` unless the port stalls for a second or the whole
    // write takes five; returns the bytes written (0 when not open).
    size_t Write(const QByteArray &bytes);
    // Bytes queued for reading; 0 when not open.
    size_t BytesWaiting() const;
    // Up to `limit` of the queued bytes, at once; empty when none or not open.
    QByteArray Read(size_t limit);
    // Waits up to `milliseconds` until bytes are queued; true when they are.
    bool WaitForInput(int milliseconds) const;

    // Once `stop` is raised, opens fail and writes and waits end at once, so
    // that a conversation in progress cannot hold up its owner's end. Not
    // owned; it must outlive the port's use.
    void SetStopSignal(const StopSignal *stop) { m_stop = stop; }
    bool Stopped() const;

private:
    int m_fd = -1;
    UucpLock m_lock;
    UucpLockHolder m_lockHolder;
    const StopSignal *m_stop = nullptr;
};

} // namespace platform

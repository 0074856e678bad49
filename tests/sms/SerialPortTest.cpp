// The serial port on termios: which device a COM number opens, what of the
// line settings it changes, and reading and writing without waiting.
#include "platform/core/SerialPort.h"
#include "platform/core/SerialPorts.h"
#include "tests/harness/PtyModem.h"
#include "tests/sms/SmsFixture.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using harness::PtyModem;
using platform::CSerialPort;
using platform::SerialOpenResult;

namespace {

class SerialPortTest : public SmsFixture {};

TEST_F(SerialPortTest, WhatAComNumberOpens)
{
    CSerialPort port;
    // Hidden by an empty mapping, even on a machine with serial ports.
    EXPECT_EQ(platform::serialPortDevice(7), QString());
    EXPECT_EQ(port.Open(7, 38400), SerialOpenResult::NoDevice);
    MapPort(7, Folder().toStdString() + "/no-such-device");
    EXPECT_EQ(port.Open(7, 38400), SerialOpenResult::NoDevice);
    QFile plain(Folder() + QStringLiteral("/plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    MapPort(7, plain.fileName().toStdString());
    EXPECT_EQ(port.Open(7, 38400), SerialOpenResult::Failed);
    EXPECT_FALSE(port.IsOpen());

    PtyModem modem;
    MapPort(7, modem.devicePath());
    EXPECT_EQ(port.Open(7, 12345), SerialOpenResult::Failed);
    EXPECT_EQ(port.Open(7, 38400), SerialOpenResult::Opened);
    EXPECT_EQ(port.Open(8, 38400), SerialOpenResult::Opened);  // already open
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Write("AT\r"), 0u);
    EXPECT_TRUE(port.Read(10).isEmpty());
    EXPECT_EQ(port.BytesWaiting(), 0u);
}

TEST_F(SerialPortTest, ChangesOnlyTheSpeedAndTheDataBits)
{
    PtyModem modem;
    MapPort(1, modem.devicePath());
    {
        const int fd = open(modem.devicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        termios t{};
        ASSERT_EQ(tcgetattr(fd, &t), 0);
        t.c_cflag = (t.c_cflag & ~tcflag_t(CSIZE)) | CS7 | PARENB | PARODD | CSTOPB | CRTSCTS;
        t.c_lflag |= ICANON | ECHO;
        t.c_iflag |= ICRNL | IXON;
        cfsetspeed(&t, B9600);
        ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
        close(fd);
    }
    CSerialPort port;
    ASSERT_EQ(port.Open(1, 38400), SerialOpenResult::Opened);
    const int fd = open(modem.devicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    close(fd);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B38400));
    EXPECT_EQ(cfgetispeed(&t), speed_t(B38400));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    // parity, stop bits and flow control as they were (a pty forces 8 data
    // bits and no parity by itself, so only the odd-parity flag can show)
    EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB | CRTSCTS), tcflag_t(PARODD | CSTOPB | CRTSCTS));
    EXPECT_TRUE(t.c_iflag & IXON);
    // every byte passes unchanged
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
    EXPECT_FALSE(t.c_iflag & ICRNL);
}

TEST_F(SerialPortTest, ReadsTakeWhatIsQueuedAtOnce)
{
    PtyModem modem;
    MapPort(1, modem.devicePath());
    CSerialPort port;
    ASSERT_EQ(port.Open(1, 38400), SerialOpenResult::Opened);
    EXPECT_TRUE(port.Read(100).isEmpty());
    EXPECT_FALSE(port.WaitForInput(10));
    EXPECT_EQ(port.Write("AT\r"), 3u);
    const QByteArray answer = "AT\r\r\nOK\r\n";
    // The echo may come before the answer: wait for all of it.
    for (int i = 0; i < 6000 && port.BytesWaiting() < size_t(answer.size()); ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(port.BytesWaiting(), size_t(answer.size()));
    EXPECT_EQ(port.Read(4), "AT\r\r");
    EXPECT_EQ(port.Read(100), "\nOK\r\n");
}

} // namespace

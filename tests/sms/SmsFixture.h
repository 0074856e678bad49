#pragma once
// What the SMS tests share: a private registry store, program folder (for
// "sms.log") and lock folder, every COM port hidden unless a test maps it to
// a pty modem, a PDU decoder written from the SMS-SUBMIT layout, and a clock
// that runs ten times faster for the tests that wait out a modem's silence.
#include "platform/core/Clock.h"
#include "platform/core/Registry.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <string>

class SmsFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // COM`number` is the device at `path`.
    void MapPort(int number, const std::string &path);
    QString Folder() const { return m_dir.path(); }
    // The UUCP lock folder the serial port uses in these tests.
    QString LockFolder() const { return m_dir.path() + QStringLiteral("/lock"); }
    // The bytes of "sms.log" as they lie in the file.
    QByteArray SmsLogBytes() const;

private:
    QTemporaryDir m_dir;
};

// Ten virtual milliseconds pass for each real one; sleeps are as short.
// Between hold() and release() the ticks stand still, so a wait on the
// modem lasts as long as the test needs, however busy the machine.
class FastClock : public platform::Clock
{
public:
    FastClock();
    ~FastClock() override;
    QDateTime localNow() override { return QDateTime::currentDateTime(); }
    uint64_t tickCount() override;
    void sleep(uint32_t milliseconds) override;
    void hold();
    void release();

private:
    static constexpr uint64_t kRunning = ~uint64_t(0);
    uint64_t m_start;
    std::atomic<uint64_t> m_heldAt{kRunning};
    std::atomic<uint64_t> m_skipped{0};  // virtual milliseconds spent held
};

// An SMS-SUBMIT as the modem receives it, taken apart.
struct DecodedSubmit
{
    int firstOctet = -1;
    int addressDigits = -1;
    int addressType = -1;
    std::string number;
    int pid = -1;
    int dcs = -1;
    int validity = -1;
    int userDataLength = -1;
    QString text;
    int tpduLength = -1;
    bool complete = false;  // every field was there and nothing followed
};
DecodedSubmit DecodeSubmit(const std::string &pdu);

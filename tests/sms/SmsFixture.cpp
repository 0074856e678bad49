/*
 * Gives each SMS test its own temporary folder for config, UUCP locks and the program folder,
 * hides every COM port from 1 to 32, and undoes the environment and clock in TearDown. MapPort
 * writes a COM number's device path into the shared registry store, which the serial port code
 * later reads. FastClock installs itself as the process clock for as long as it lives and reports
 * virtual milliseconds that run ten times faster than real ones, minus whatever time was spent
 * held. DecodeSubmit takes apart a hex PDU as a modem would receive it.
 */
#include "tests/sms/SmsFixture.h"

#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <thread>

using namespace platform;

void SmsFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    // Lock files of the ptys go to the test's own folder: none that another
    // run left on the machine can take a modem from a test.
    ASSERT_TRUE(QDir().mkpath(LockFolder()));
    qputenv("VELMORA_LOCK_DIR", QFile::encodeName(LockFolder()));
    overrideProgramFolder(m_dir.path());
    // Tests never open a real serial device: an empty mapping hides the port.
    for (int n = 1; n <= 32; ++n)
        MapPort(n, "");
    // Creates the SMS key so it exists from the start of each test; the handle is closed at once.
    HKEY sms = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\SMS"), &sms), ERROR_SUCCESS);
    RegCloseKey(sms);
}

void SmsFixture::TearDown()
{
    // Resets the clock, program folder and both variables that SetUp set, so the next test starts
    // from the defaults.
    setClock(nullptr);
    overrideProgramFolder({});
    qunsetenv("VELMORA_LOCK_DIR");
    qunsetenv("XDG_CONFIG_HOME");
}

void SmsFixture::MapPort(int number, const std::string &path)
{
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\Ports"), &key), ERROR_SUCCESS);
    const QString text = QString::fromStdString(path);
    // The size is in bytes of UTF-16 without a terminating null: "/dev/x" is 6 code units, so 12
    // bytes, and an empty path writes 0 bytes.
    EXPECT_EQ(RegSetValueEx(key, QStringLiteral("COM%1").arg(number), REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()),
                            DWORD(text.size() * 2)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

QByteArray SmsFixture::SmsLogBytes() const
{
    QFile file(m_dir.filePath(QStringLiteral("sms.log")));
    // A missing file gives an empty array, so no log and an empty log look the same to a test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

uint64_t realMilliseconds()
{
    using namespace std::chrono;
    // The steady clock keeps changes to the wall clock from moving the virtual ticks.
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

FastClock::FastClock() : m_start(realMilliseconds())
{
    setClock(this);
}

FastClock::~FastClock()
{
    setClock(nullptr);
}

uint64_t FastClock::tickCount()
{
    // Any value other than kRunning is the frozen tick from hold().
    if (const uint64_t held = m_heldAt.load(); held != kRunning)
        return held;
    // Example: 25 real ms after construction with 100 skipped gives 250 - 100 = 150.
    return (realMilliseconds() - m_start) * 10 - m_skipped.load();
}

void FastClock::hold()
{
    // A second hold while held stores the same value, because tickCount returns the held tick.
    m_heldAt = tickCount();
}

void FastClock::release()
{
    // Time goes on from where it stood.
    m_skipped = (realMilliseconds() - m_start) * 10 - m_heldAt.load();
    // m_skipped is replaced rather than added to, since the held tick already excludes earlier
    // holds; it is stored first so a reader that sees kRunning sees the new offset. Example: held
    // at 150 and released 40 real ms in, so skipped is 400 - 150 = 250, and one real ms later the
    // tick is 410 - 250 = 160.
    m_heldAt = kRunning;
}

void FastClock::sleep(uint32_t milliseconds)
{
    // One tenth of the requested time: 50 virtual ms sleep 5000 µs.
    std::this_thread::sleep_for(std::chrono::microseconds(milliseconds * 100));
}

DecodedSubmit DecodeSubmit(const std::string &pdu)
{
    DecodedSubmit d;
    size_t at = 0;
    // Running past the end gives -1 instead of throwing; non-hex digits still make std::stoi
    // throw.
    const auto octet = [&]() -> int {
        if (at + 2 > pdu.size())
            return -1;
        const int value = std::stoi(pdu.substr(at, 2), nullptr, 16);
        at += 2;
        return value;
    };
    const int scaLength = octet();
    // Only PDUs with an empty SMSC field are decoded; any other returns defaults with complete
    // false.
    if (scaLength != 0)
        return d;
    // tpduLength counts from here, so it leaves out the SMSC octet.
    const size_t tpduStart = at;
    d.firstOctet = octet();
    if (octet() < 0)  // message reference
        return d;
    d.addressDigits = octet();
    d.addressType = octet();
    if (d.addressDigits < 0)
        return d;
    // Digits are swapped in pairs and padded with F: 3 digits "21F3" gives "12" then "3", the F
    // being skipped.
    for (int i = 0; i < (d.addressDigits + 1) / 2; ++i) {
        if (at + 2 > pdu.size())
            return d;
        d.number += pdu[at + 1];
        if (pdu[at] != 'F' || 2 * i + 1 < d.addressDigits)
            d.number += pdu[at];
        at += 2;
    }
    d.pid = octet();
    d.dcs = octet();
    d.validity = octet();
    d.userDataLength = octet();
    // Only two-octet characters are read, so an odd octet count stops decoding.
    if (d.userDataLength < 0 || d.userDataLength % 2)
        return d;
    for (int i = 0; i < d.userDataLength / 2; ++i) {
        if (at + 4 > pdu.size())
            return d;
        d.text += QChar(char16_t(std::stoi(pdu.substr(at, 4), nullptr, 16)));
        at += 4;
    }
    d.tpduLength = int(at - tpduStart) / 2;
    // Trailing characters, or any early return above, leave this false.
    d.complete = at == pdu.size();
    return d;
}

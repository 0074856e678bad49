#pragma once
// What the trap benches share: the traps they send, a sender that keeps to a
// rate, and a counter of the lines a log gains.
#include "engine/Ber.h"
#include "engine/SnmpRequestPdus.h"
#include "platform/core/Registry.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <arpa/inet.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace trapstorms {

inline QByteArray berOid(const char *dotted)
{
    const std::vector<uint8_t> arcs = OidTableFromText(dotted);
    return QByteArray(1, char(0x2B)) + QByteArray(reinterpret_cast<const char *>(arcs.data()), qsizetype(arcs.size()));
}

inline QByteArray varbind(const char *name, uint8_t tag, const QByteArray &value)
{
    QByteArray pair;
    AppendBerElement(pair, BER_OID, berOid(name));
    AppendBerElement(pair, tag, value);
    QByteArray out;
    AppendBerElement(out, BER_SEQUENCE, pair);
    return out;
}

constexpr const char *kAlarmAdded = "1.3.6.1.2.1.33.2.0.3";
constexpr const char *kAlarmRemoved = "1.3.6.1.2.1.33.2.0.4";

// An SNMPv2c UPS-MIB alarm trap for alarm 2 (input bad), which the listener
// forwards as "<trapOid>^2^1.3.6.1.2.1.33.1.6.3.2".
inline QByteArray alarmTrap(const char *trapOid)
{
    const QByteArray list = varbind("1.3.6.1.2.1.1.3.0", BER_TIMETICKS, QByteArray(1, '\0'))
                            + varbind("1.3.6.1.6.3.1.1.4.1.0", BER_OID, berOid(trapOid))
                            + varbind("1.3.6.1.2.1.33.1.6.2.1.1.2", BER_INTEGER, QByteArray(1, char(2)))
                            + varbind("1.3.6.1.2.1.33.1.6.2.1.2.2", BER_OID, berOid("1.3.6.1.2.1.33.1.6.3.2"));
    const QByteArray zero(1, '\0');
    QByteArray pdu;
    AppendBerElement(pdu, BER_INTEGER, QByteArray(1, char(1)));
    AppendBerElement(pdu, BER_INTEGER, zero);
    AppendBerElement(pdu, BER_INTEGER, zero);
    QByteArray message;
    AppendBerElement(message, BER_INTEGER, QByteArray(1, char(1))); // SNMPv2c
    AppendBerElement(message, BER_OCTET_STRING, QByteArrayLiteral("public"));
    QByteArray whole;
    if (!AppendBerElement(pdu, BER_SEQUENCE, list) || !AppendBerElement(message, 0xA7, pdu)
        || !AppendBerElement(whole, BER_SEQUENCE, message))
        qFatal("the alarm trap does not fit a short-form length");
    return whole;
}

// A UDP socket from `source` (dotted IPv4) to 127.0.0.1:`port`.
inline int trapSocket(uint16_t port, const char *source = "127.0.0.1")
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    bind(s, reinterpret_cast<sockaddr *>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(s, reinterpret_cast<sockaddr *>(&to), sizeof to);
    return s;
}

// Sends `count` copies of `trap` to 127.0.0.1:`port`, `rate` a second,
// each when its time has come. Returns the seconds the sending took.
inline double sendPaced(uint16_t port, int rate, int count, const QByteArray &trap)
{
    const int s = trapSocket(port);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const auto since = [&] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
    };
    for (int sent = 0; sent < count;) {
        const int due = std::min(count, int(since() * rate) + 1);
        for (; sent < due; ++sent)
            send(s, trap.constData(), size_t(trap.size()), 0);
        if (sent < count) {
            const double at = double(sent) / rate;
            timespec wake = start;
            wake.tv_sec += time_t(at);
            wake.tv_nsec += long((at - double(time_t(at))) * 1e9);
            if (wake.tv_nsec >= 1000000000L) {
                ++wake.tv_sec;
                wake.tv_nsec -= 1000000000L;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
        }
    }
    close(s);
    return since();
}

// Counts the lines a log gains from the moment it is marked on.
class LineCounter
{
public:
    // `utf16` for "kttrap.log"; else lines count only when they hold `marker`.
    LineCounter(std::string path, bool utf16, std::string marker = {})
        : m_path(std::move(path)), m_utf16(utf16), m_marker(std::move(marker))
    {
    }
    void mark()
    {
        m_lines = 0;
        m_pending.clear();
        std::ifstream file(m_path, std::ios::binary | std::ios::ate);
        m_offset = file ? int64_t(file.tellg()) : 0;
    }
    int64_t lines()
    {
        std::ifstream file(m_path, std::ios::binary);
        if (!file)
            return m_lines;
        file.seekg(m_offset);
        std::string chunk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        m_offset += int64_t(chunk.size());
        m_pending += chunk;
        const size_t unit = m_utf16 ? 2 : 1;
        size_t lineStart = 0;
        for (size_t k = 0; k + unit <= m_pending.size(); k += unit) {
            if (m_pending[k] != '\n' || (m_utf16 && m_pending[k + 1] != '\0'))
                continue;
            if (m_marker.empty()
                || std::string_view(m_pending).substr(lineStart, k - lineStart).find(m_marker) != std::string_view::npos)
                ++m_lines;
            lineStart = k + unit;
        }
        m_pending.erase(0, lineStart);
        return m_lines;
    }

private:
    std::string m_path;
    bool m_utf16;
    std::string m_marker;
    int64_t m_offset = 0;
    std::string m_pending;
    int64_t m_lines = 0;
};

// The notification thread's modem probe must not open the machine's serial
// ports: an empty mapping of COM1..COM32 in a private registry store (in
// `folder`) hides every port.
inline void hideSerialPorts(const QString &folder)
{
    using namespace platform;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/config")));
    HKEY key = 0;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\Ports"), &key) != ERROR_SUCCESS)
        qFatal("the serial ports cannot be hidden");
    for (int n = 1; n <= 32; ++n)
        RegSetValueEx(key, QStringLiteral("COM%1").arg(n), REG_SZ, reinterpret_cast<const BYTE *>(u""), 0);
    RegCloseKey(key);
}

} // namespace trapstorms

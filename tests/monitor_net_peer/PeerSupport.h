#pragma once
// What the socket peer tests share: an owner window that keeps copies of the
// replies it is sent, and a scripted device, a plain UDP socket on a device
// address that shows what arrives and answers whatever the test says.
#include "monitor/net/SnmpReply.h"
#include "monitor/net/SocketMessages.h"
#include "monitor/net/TftpSocket.h"
#include "platform/core/MessageTarget.h"
#include "tests/harness/EventWait.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ReplyOwner : public platform::MessageTarget
{
public:
    ReplyOwner() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_SNMP_REPLY) {
            snmp.push_back(*reinterpret_cast<const CInfoSnmp *>(wParam));
            if (afterSnmp)
                afterSnmp();
        }
        if (message == WM_TFTP_REPLY)
            tftp.push_back(*reinterpret_cast<const CInfoTFTP *>(wParam));
        return 0;
    }
    bool waitForSnmp(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        return harness::pumpUntil([&] { return snmp.size() >= count; }, timeout);
    }
    bool waitForTftp(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        return harness::pumpUntil([&] { return tftp.size() >= count; }, timeout);
    }

    // Runs inside the reply's handling, as an owner's own work would.
    std::function<void()> afterSnmp;
    std::vector<CInfoSnmp> snmp;
    std::vector<CInfoTFTP> tftp;
};

class ScriptedPeer
{
public:
    ScriptedPeer(const std::string &address, uint16_t port);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer &) = delete;
    ScriptedPeer &operator=(const ScriptedPeer &) = delete;

    struct Datagram
    {
        QByteArray bytes;
        std::string fromAddress;
        uint16_t fromPort = 0;
    };
    // The next datagram, waiting up to `timeout` while the test's events run.
    std::optional<Datagram> receive(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    void sendTo(const QByteArray &bytes, const std::string &address, uint16_t port);

private:
    int fd_ = -1;
    int family_ = 0;
};

QByteArray hexBytes(const char *text);

#pragma once
// What the pipe tests share: a private runtime folder per test, a client
// that speaks the wire format on a raw socket, golden message bytes and a
// message-box recorder.
#include "platform/core/MessageBoxService.h"

#include <QString>
#include <QTemporaryDir>
#include <mutex>
#include <string>
#include <vector>

namespace pipetest {

// Points the runtime folder at a fresh private folder while it lives.
class RuntimeFolderScope
{
public:
    RuntimeFolderScope();
    ~RuntimeFolderScope();
    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld;
};

// A client of the pipe written straight on the socket calls.
class RawClient
{
public:
    RawClient() = default;
    ~RawClient();
    bool connectTo(const QString &path);
    bool send(const std::string &bytes);
    // One message; false when none comes in time or the peer has gone.
    bool receive(std::string *message, int timeoutMs = 3000);
    void close();
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// Wire bytes built by hand from the layouts, independent of the code's records.
std::string le32(uint32_t value);
std::string field(const std::string &text, size_t size);
std::string statusRecord(const std::string &ip, uint8_t status);
std::string addressRecord(const std::string &ip, uint32_t length = 44);
// The fields of a device record; the defaults are what a plain v1 device sends.
struct DeviceFields
{
    std::string group = "Root Node", name{}, ip{};
    uint32_t type = 0;
    std::string readCommunity{}, v3User{}, authPassword{}, privPassword{};
    uint32_t securityLevel = 0, authProtocol = 0, v3Option = 1, snmpVersion = 1, interfaceIndex = 0;
    std::string writeCommunity{};
    uint8_t status = 0;
};
std::string deviceRecord(const DeviceFields &f);
std::string message(const std::string &word, const std::string &record = {});

// Answers every box with OK and keeps its text.
class BoxRecorder : public platform::MessageBoxService
{
public:
    BoxRecorder();
    ~BoxRecorder() override;
    int show(HWND owner, const QString &text, const QString &caption, UINT style) override;
    std::vector<QString> texts();
    std::vector<UINT> styles();

private:
    std::mutex m_mutex;
    std::vector<QString> m_texts;
    std::vector<UINT> m_styles;
};

} // namespace pipetest

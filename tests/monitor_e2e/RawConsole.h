#pragma once
// The console's end of the link, as bare as the wire: one listening
// SOCK_SEQPACKET socket, one connection.
#include <QString>
#include <cstdint>
#include <string>

class RawServer
{
public:
    explicit RawServer(const QString &path);
    ~RawServer();
    RawServer(const RawServer &) = delete;
    RawServer &operator=(const RawServer &) = delete;

    bool accept(int timeoutMs = 10000);
    bool send(const std::string &bytes);
    bool receive(std::string *message, int timeoutMs = 3000);
    void hangUp();

private:
    int m_listen = -1;
    int m_peer = -1;
};

// A device record as the console sends it: read community "public", the
// other fields empty.
std::string consoleDevice(const std::string &name, const std::string &ip, uint32_t type);

#pragma once
// A TFTP server (tftpd-hpa's in.tftpd) serving the files a test writes, the
// way a device serves "sysinfo" or "fennstate".
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>

namespace harness {

class TftpServer
{
public:
    struct Options
    {
        // IPv4 or IPv6 text; "0.0.0.0" or "::" listens on every address of
        // that family, which a device needs to answer broadcast or multicast
        // requests.
        std::string address = "127.0.0.2";
        uint16_t port = 69;
        pid_t netnsPid = 0;  // see PeerNamespace
    };

    explicit TftpServer(Options options);
    explicit TftpServer(const std::string &address) : TftpServer(Options{address}) {}

    // Writes a file that the server then serves under `name`.
    void putFile(const std::string &name, const std::string &content);
    const std::string &folder() const { return dir_.path(); }
    std::string log() const { return tftpd_->output(); }

private:
    Options options_;
    TempDir dir_;
    std::unique_ptr<Process> tftpd_;
};

} // namespace harness

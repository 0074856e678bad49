#pragma once
// An HTTP server (Python's http.server) serving the files a test writes, the
// way a device serves its log pages under "/Page/Page/".
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>

namespace harness {

class HttpServer
{
public:
    struct Options
    {
        std::string address = "127.0.0.2";  // IPv4 or IPv6 text
        uint16_t port = 80;
        pid_t netnsPid = 0;  // see PeerNamespace
    };

    explicit HttpServer(Options options);
    explicit HttpServer(const std::string &address) : HttpServer(Options{address}) {}

    // Serves `content` under "/" + `path` (e.g. "Page/Page/PageLogData.csv").
    void putFile(const std::string &path, const std::string &content);
    const std::string &folder() const { return dir_.path(); }
    // "http://127.0.0.2" or "http://[fd00::2]:8080", without a trailing "/".
    std::string baseUrl() const;
    // The server's request log: one line per request with its path and status.
    std::string log() const { return server_->output(); }

private:
    Options options_;
    TempDir dir_;
    std::unique_ptr<Process> server_;
};

} // namespace harness

#pragma once
// A man in the middle for mail tests: relays each client to a real mail
// server but removes STARTTLS from the server's EHLO replies, and keeps
// every line the client sent, as a listener on the path would see it.
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>

namespace harness {

class StartTlsStripper
{
public:
    struct Options
    {
        std::string address = "127.0.0.3";
        uint16_t port = 25;
        std::string upstreamAddress = "127.0.0.2";
        uint16_t upstreamPort = 25;
        pid_t netnsPid = 0;
    };

    explicit StartTlsStripper(Options options);

    // Every line the clients sent so far, as sent.
    std::string clientLines() const;

private:
    Options options_;
    TempDir dir_;
    std::unique_ptr<Process> relay_;
};

} // namespace harness

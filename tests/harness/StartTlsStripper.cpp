/*
 * Starts the Python STARTTLS-stripping relay as a child process in the given namespace. The
 * constructor blocks until the relay listens. The relay writes client lines to a capture file in
 * its own temp folder, which clientLines() reads whole.
 */
#include "tests/harness/StartTlsStripper.h"

#include "tests/harness/PortWait.h"
#include "tests/harness/Scripts.h"

namespace harness {

StartTlsStripper::StartTlsStripper(Options options) : options_(std::move(options))
{
    Process::Options process;
    process.name = "STARTTLS stripper " + endpointText(Protocol::Tcp, options_.address, options_.port);
    process.argv = {kPython, "-u", scriptPath("starttls_strip.py"), "--host", options_.address,
                    "--port", std::to_string(options_.port), "--upstream-host", options_.upstreamAddress,
                    "--upstream-port", std::to_string(options_.upstreamPort), "--capture", dir_.file("capture")};
    process.netnsPid = options_.netnsPid;
    relay_ = std::make_unique<Process>(process);
    relay_->waitUntil([&] { return portIsBound(Protocol::Tcp, options_.address, options_.port, options_.netnsPid, relay_->pid()); },
                      "listen on " + endpointText(Protocol::Tcp, options_.address, options_.port));
}

// Returns "" before the relay has written the capture file.
std::string StartTlsStripper::clientLines() const
{
    return readFile(dir_.file("capture"));
}

} // namespace harness

/*
 * Runs in.tftpd in secure mode, serving this object's temp folder on the given UDP address and
 * port, and blocks until the port is bound. putFile places files in that folder readable for the
 * daemon.
 */
#include "tests/harness/TftpServer.h"

#include "tests/harness/PortWait.h"

#include <sys/stat.h>

namespace harness {

TftpServer::TftpServer(Options options) : options_(std::move(options))
{
    // in.tftpd serves as its own unprivileged user from inside the folder.
    chmod(dir_.path().c_str(), 0755);
    // An address containing ':' is IPv6 and selects -6 along with bracketed --address text.
    const bool v6 = options_.address.find(':') != std::string::npos;
    const std::string port = std::to_string(options_.port);
    const bool any = options_.address == "0.0.0.0" || options_.address == "::";
    Process::Options process;
    process.name = "in.tftpd " + endpointText(Protocol::Udp, options_.address, options_.port);
    process.argv = {"in.tftpd", "--foreground", "--listen", v6 ? "-6" : "-4", "--secure", "--address",
                    any ? ":" + port : v6 ? "[" + options_.address + "]:" + port : options_.address + ":" + port,
                    dir_.path()};
    process.netnsPid = options_.netnsPid;
    process.aheadOfLoad = true;
    tftpd_ = std::make_unique<Process>(process);
    tftpd_->waitUntil([&] { return portIsBound(Protocol::Udp, options_.address, options_.port, options_.netnsPid, tftpd_->pid()); },
                      "listen on " + endpointText(Protocol::Udp, options_.address, options_.port));
}

void TftpServer::putFile(const std::string &name, const std::string &content)
{
    // Makes the written file world-readable so the daemon, running as its own user, can read it.
    chmod(dir_.write(name, content).c_str(), 0644);
}

} // namespace harness

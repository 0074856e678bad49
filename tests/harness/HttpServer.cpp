/*
 * Runs Python's http.server on the given address and port, serving a temporary folder that putFile
 * fills. The constructor returns only once the port is bound, so requests can start right away,
 * and baseUrl builds the matching URL.
 */
#include "tests/harness/HttpServer.h"

#include "tests/harness/PortWait.h"
#include "tests/harness/Scripts.h"

namespace harness {

HttpServer::HttpServer(Options options) : options_(std::move(options))
{
    Process::Options process;
    process.name = "http.server " + endpointText(Protocol::Tcp, options_.address, options_.port);
    // -u keeps the output unbuffered, so log() sees request lines as they happen.
    process.argv = {kPython, "-u", "-m", "http.server", "--bind", options_.address, "--directory", dir_.path(),
                    std::to_string(options_.port)};
    process.netnsPid = options_.netnsPid;
    process.aheadOfLoad = true;
    server_ = std::make_unique<Process>(process);
    // The bound-port check is tied to this server's pid, so a port already held by another process
    // does not count as ready.
    server_->waitUntil([&] { return portIsBound(Protocol::Tcp, options_.address, options_.port, options_.netnsPid, server_->pid()); },
                       "listen on " + endpointText(Protocol::Tcp, options_.address, options_.port));
}

void HttpServer::putFile(const std::string &path, const std::string &content)
{
    dir_.write(path, content);
}

std::string HttpServer::baseUrl() const
{
    const bool v6 = options_.address.find(':') != std::string::npos;
    std::string url = "http://" + (v6 ? "[" + options_.address + "]" : options_.address);
    if (options_.port != 80)
        url += ":" + std::to_string(options_.port);
    return url;
}

} // namespace harness

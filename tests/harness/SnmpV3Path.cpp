#include "tests/harness/SnmpV3Path.h"

#include "tests/harness/PortWait.h"
#include "tests/harness/Scripts.h"

#include <QByteArray>

namespace harness {

SnmpV3Path::SnmpV3Path(Options options)
{
    Process::Options process;
    process.name = "SNMPv3 path " + options.address;
    process.argv = {kPython, "-u", scriptPath("snmpv3_path.py"), "--host", options.address, "--port", "161",
                    "--upstream-host", options.agentAddress, "--upstream-port", "161"};
    if (options.forgedReport.empty())
        process.argv.push_back("--rewrite-discovery");
    else
        process.argv.insert(process.argv.end(), {"--forge-report", options.forgedReport, "--forge-flags",
                                                 std::to_string(options.forgedFlags)});
    for (const std::string &digest : options.forgedDigests)
        process.argv.insert(process.argv.end(),
                            {"--forge-digest", QByteArray::fromStdString(digest).toHex().toStdString()});
    process.aheadOfLoad = true;
    relay_ = std::make_unique<Process>(process);
    relay_->waitUntil([&] { return portIsBound(Protocol::Udp, options.address, 161, 0, relay_->pid()); },
                      "listen on " + endpointText(Protocol::Udp, options.address, 161));
}

int SnmpV3Path::changed() const
{
    // A path that ended passes nothing on: a check that then went
    // unanswered, as some are meant to, proves nothing.
    if (!relay_->running())
        relay_->fail("ended");
    // The relay writes each count on a line of its own; the last counts.
    int count = 0;
    for (const std::string &line : relay_->wholeLines())
        if (line.rfind("changed ", 0) == 0)
            count = std::stoi(line.substr(8));
    return count;
}

} // namespace harness

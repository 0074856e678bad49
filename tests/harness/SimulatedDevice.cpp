/*
 * Runs snmpd in the foreground as an SNMP device, using a generated configuration in dir_. A
 * pass_persist script answers from a table file of tab-separated OID, type and value, and records
 * the values it is asked to set in a second file. The constructor writes the table, then the
 * configuration, then starts snmpd. start() returns only when the port is bound and one GET has
 * been answered. Tests read and change the table through its file, and a change is rewritten
 * atomically as a whole.
 */
#include "tests/harness/SimulatedDevice.h"

#include "tests/harness/PortWait.h"
#include "tests/harness/Scripts.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>

namespace harness {
namespace {

const char *kTable = "table";
const char *kRecord = "sets";
const char *kConfig = "snmpd.conf";
const char *kPersistent = "persistent";

bool isIpv6(const std::string &address)
{
    return address.find(':') != std::string::npos;
}

// Each line must hold "oid\ttype\tvalue"; the value is everything after the second tab. Empty
// lines, lines starting with "#" and lines with fewer than two tabs are skipped.
OidTable parseTable(const std::string &text)
{
    OidTable table;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto first = line.find('\t');
        const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos)
            continue;
        table.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return table;
}

std::string formatTable(const OidTable &table)
{
    std::string text;
    for (const auto &entry : table)
        text += entry.oid + "\t" + entry.type + "\t" + entry.value + "\n";
    return text;
}

std::string normalOid(const std::string &oid)
{
    return oid.starts_with('.') ? oid : "." + oid;
}

// Privacy without authentication counts as "noauth", the same case in which writeConfig() leaves
// out the privacy setting.
std::string securityLevel(const UsmUser &user)
{
    if (user.authProtocol.empty())
        return "noauth";
    return user.privProtocol.empty() ? "auth" : "priv";
}

} // namespace

SimulatedDevice::SimulatedDevice(Options options) : options_(std::move(options))
{
    // A default engine ID built from the address keeps devices on different addresses distinct to
    // SNMPv3 managers.
    if (options_.engineId.empty())
        options_.engineId = "velmora-" + options_.address;
    std::filesystem::create_directories(dir_.file(kPersistent));
    setTable(options_.table);
    writeConfig();
    start();
}

namespace {

SimulatedDevice::Options withTable(const std::string &address, const OidTable &table)
{
    SimulatedDevice::Options options;
    options.address = address;
    options.table = table;
    return options;
}

} // namespace

SimulatedDevice::SimulatedDevice(const std::string &address, const OidTable &table)
    : SimulatedDevice(withTable(address, table))
{
}

SimulatedDevice::~SimulatedDevice()
{
    stop();
}

std::string SimulatedDevice::tableFile() const
{
    return dir_.file(kTable);
}

void SimulatedDevice::writeConfig() const
{
    std::ostringstream conf;
    // Each non-empty community gets an IPv4 and an IPv6 line, for example "rocommunity public
    // default" and "rocommunity6 public default".
    for (const auto &[community, directive] : {std::pair{options_.readCommunity, "rocommunity"},
                                               std::pair{options_.writeCommunity, "rwcommunity"}}) {
        if (community.empty())
            continue;
        conf << directive << " " << community << " default\n";
        conf << directive << "6 " << community << " default\n";
    }
    conf << "engineID " << options_.engineId << "\n";
    for (const auto &user : options_.users) {
        conf << "createUser " << user.name;
        if (!user.authProtocol.empty()) {
            conf << " " << user.authProtocol << " \"" << user.authPassword << "\"";
            if (!user.privProtocol.empty())
                conf << " " << user.privProtocol << " \"" << user.privPassword << "\"";
        }
        conf << "\n" << (user.writable ? "rwuser " : "rouser ") << user.name << " " << securityLevel(user) << "\n";
    }
    // The script answers the whole .1.3.6.1 subtree and is given the table and record file paths
    // as its arguments.
    conf << "pass_persist .1.3.6.1 " << kPython << " " << scriptPath("device_table.py") << " "
         << tableFile() << " " << dir_.file(kRecord) << "\n";
    dir_.write(kConfig, conf.str());
}

void SimulatedDevice::start()
{
    if (running())
        return;
    // snmpd keeps its engine boot count in the persistent file; reading it
    // back makes a restarted device look rebooted to SNMPv3 managers.
    std::string configs = dir_.file(kConfig);
    const std::string persistent = dir_.file(kPersistent) + "/snmpd.conf";
    if (std::filesystem::exists(persistent))
        configs += "," + persistent;
    const std::string listen = isIpv6(options_.address)
                                   ? "udp6:[" + options_.address + "]:" + std::to_string(options_.port)
                                   : "udp:" + options_.address + ":" + std::to_string(options_.port);
    Process::Options process;
    process.name = "snmpd " + listen;
    // Only the modules a device needs: the table script answers every
    // object, the rest give communities, users and the SNMPv3 engine.
    process.argv = {"snmpd", "-f", "-Lo", "-C", "-c", configs, "-m", "", "-M", "",
                    "-I", "pass_persist,usmConf,usmUser,vacm_conf,snmpEngine", listen};
    process.env = {"SNMP_PERSISTENT_DIR=" + dir_.file(kPersistent), "MIBS=", "MIBDIRS="};
    process.netnsPid = options_.netnsPid;
    process.aheadOfLoad = true;
    snmpd_ = std::make_unique<Process>(process);
    // The port must be bound by this snmpd's own process id, not by some other process holding it.
    snmpd_->waitUntil([&] { return portIsBound(Protocol::Udp, options_.address, options_.port, options_.netnsPid, snmpd_->pid()); },
                      "listen on " + endpointText(Protocol::Udp, options_.address, options_.port));
    waitForAnswer();
}

// The first request also starts the table script, which can be slow on a
// busy machine; one answered request here keeps that out of the test's
// first request and its time-out.
void SimulatedDevice::waitForAnswer()
{
    // Credentials prefer the read community, then the write community, then the first user at the
    // highest level it has. With none of these, start() does not wait for an answer.
    std::vector<std::string> credentials;
    if (!options_.readCommunity.empty() || !options_.writeCommunity.empty()) {
        credentials = {"-v2c", "-c", options_.readCommunity.empty() ? options_.writeCommunity : options_.readCommunity};
    } else if (!options_.users.empty()) {
        const UsmUser &user = options_.users.front();
        credentials = {"-v3", "-u", user.name, "-l", "noAuthNoPriv"};
        if (!user.authProtocol.empty()) {
            credentials = {"-v3", "-u", user.name, "-l", "authNoPriv", "-a", user.authProtocol, "-A", user.authPassword};
            if (!user.privProtocol.empty()) {
                // Index 4 is the value after "-l".
                credentials[4] = "authPriv";
                credentials.insert(credentials.end(), {"-x", user.privProtocol, "-X", user.privPassword});
            }
        }
    } else {
        return;
    }
    const std::string target = (isIpv6(options_.address) ? "udp6:[" + options_.address + "]" : "udp:" + options_.address) +
                               ":" + std::to_string(options_.port);
    // Each try waits one second with no retries; waitUntil repeats the tries until 60 s have
    // passed.
    std::vector<std::string> argv = {"snmpget", "-m", "", "-M", "", "-t", "1", "-r", "0"};
    argv.insert(argv.end(), credentials.begin(), credentials.end());
    argv.insert(argv.end(), {target, ".1.3.6.1.2.1.1.5.0"});
    RunOptions run;
    run.netnsPid = options_.netnsPid;
    // The manager's state lives apart from snmpd's persistent directory, so snmpget cannot change
    // what the device reads back.
    run.env = {"SNMP_PERSISTENT_DIR=" + dir_.file("manager")};
    snmpd_->waitUntil([&] { return runCommand(argv, run).exitCode == 0; }, "answer a GET", 60s);
}

void SimulatedDevice::stop()
{
    // A paused device would hold its SIGTERM until the kill.
    resume();
    if (snmpd_)
        snmpd_->stop();
}

void SimulatedDevice::startAfresh()
{
    // Wiping the persistent directory drops the saved boot count, so the device comes back as new
    // instead of rebooted.
    stop();
    const std::string persistent = dir_.file(kPersistent);
    std::filesystem::remove_all(persistent);
    std::filesystem::create_directories(persistent);
    start();
}

void SimulatedDevice::pause()
{
    // SIGSTOP goes to the snmpd process alone, not to its process group.
    if (snmpd_ && snmpd_->running())
        ::kill(snmpd_->pid(), SIGSTOP);
}

void SimulatedDevice::resume()
{
    if (snmpd_ && snmpd_->running())
        ::kill(snmpd_->pid(), SIGCONT);
}

bool SimulatedDevice::running() const
{
    return snmpd_ && snmpd_->running();
}

std::string SimulatedDevice::log() const
{
    return snmpd_ ? snmpd_->output() : std::string();
}

OidTable SimulatedDevice::table() const
{
    return parseTable(readFile(tableFile()));
}

void SimulatedDevice::setTable(const OidTable &table)
{
    OidTable normal = table;
    for (auto &entry : normal)
        entry.oid = normalOid(entry.oid);
    writeFileAtomically(tableFile(), formatTable(normal));
}

void SimulatedDevice::set(const std::string &anyOid, const std::string &type, const std::string &value)
{
    const std::string oid = normalOid(anyOid);
    // Reads the table file, changes the entry and writes it back whole; the first entry with this
    // OID is replaced, or a new one is appended.
    OidTable now = table();
    auto found = std::find_if(now.begin(), now.end(), [&](const OidValue &entry) { return entry.oid == oid; });
    if (found == now.end())
        now.push_back({oid, type, value});
    else
        *found = {oid, type, value};
    setTable(now);
}

void SimulatedDevice::remove(const std::string &anyOid)
{
    const std::string oid = normalOid(anyOid);
    OidTable now = table();
    // Every entry with this OID is removed.
    std::erase_if(now, [&](const OidValue &entry) { return entry.oid == oid; });
    setTable(now);
}

OidTable SimulatedDevice::recordedSets() const
{
    return parseTable(readFile(dir_.file(kRecord)));
}

void SimulatedDevice::clearRecordedSets()
{
    std::filesystem::remove(dir_.file(kRecord));
}

} // namespace harness

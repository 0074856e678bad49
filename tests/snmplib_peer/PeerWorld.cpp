/*
 * Supplies what the peer tests run among: child processes with their output discarded, and an
 * snmpd set up with the three test users whose counters are read back with snmpget. A TrapSink
 * collects every datagram on the library's forwarding channel on a reader thread. Further helpers
 * bind UDP sockets, sum the kernel's drop counts for a port and take apart forwarded datagrams.
 * The sink's reader thread and its callers share the datagram list under m_lock, and its
 * destructor joins the thread before closing the socket the thread polls.
 */
#include "PeerWorld.h"

#include "platform/snmplib/ForwardChannel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

// Handed to posix_spawnp so each child inherits this process's environment.
extern char **environ;

namespace peer {

const harness::UsmUser kMd5Des = {"mdes", "MD5", "mdesauth1", "DES", "mdespriv1"};
const harness::UsmUser kShaAes = {"saes", "SHA", "saesauth1", "AES", "saespriv1"};
const harness::UsmUser kShaAuth = {"sauth", "SHA", "sauthpass1", "", ""};

std::vector<harness::UsmUser> deviceUsers()
{
    return {kMd5Des, kShaAes, kShaAuth};
}

pid_t spawn(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the child's descriptors 1 and 2 are reopened on /dev/null.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp searches PATH for argv[0]. A nonzero result gives pid -1, which waitFor turns
    // into -1.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid)
{
    int status = 0;
    if (pid < 0)
        return -1;
    // waitpid is retried when a signal interrupts it. A child ended by a signal gives -1, as a
    // failed wait does.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run(const std::vector<std::string> &argv)
{
    return waitFor(spawn(argv));
}

CountingAgent::CountingAgent(const std::string &address) : m_address(address)
{
    std::ostringstream conf;
    // Each user gets a createUser line, with privacy settings only when a priv protocol is given,
    // and read access at the matching level. For kShaAuth the lines are createUser sauth SHA
    // sauthpass1 and rouser sauth auth.
    conf << "rocommunity public default\n";
    for (const harness::UsmUser &user : deviceUsers()) {
        conf << "createUser " << user.name << " " << user.authProtocol << " " << user.authPassword;
        if (!user.privProtocol.empty())
            conf << " " << user.privProtocol << " " << user.privPassword;
        conf << "\nrouser " << user.name << (user.privProtocol.empty() ? " auth\n" : " priv\n");
    }
    m_dir.write("snmpd.conf", conf.str());
    harness::Process::Options options;
    options.name = "snmpd " + address;
    // Empty -m and -M load no MIB files, so every OID stays numeric. -C reads only the config file
    // given with -c. The persistent directory lies inside the test's temporary directory.
    options.argv = {"snmpd", "-f", "-Lo", "-C", "-c", m_dir.file("snmpd.conf"), "-m", "", "-M", "",
                    "udp:" + address + ":161"};
    options.env = {"SNMP_PERSISTENT_DIR=" + m_dir.file("persist")};
    m_snmpd = std::make_unique<harness::Process>(options);
    // A readable sysUpTime is the sign given to waitUntil that the agent answers.
    m_snmpd->waitUntil([&] { return counter(".1.3.6.1.2.1.1.3.0") >= 0; }, "answer a GET");
}

long CountingAgent::counter(const std::string &oid) const
{
    harness::RunOptions options;
    // snmpget gets a persistent directory of its own, apart from the agent's.
    options.env = {"SNMP_PERSISTENT_DIR=" + m_dir.file("manager")};
    const harness::CommandResult r = harness::runCommand(
        {"snmpget", "-v", "2c", "-c", "public", "-m", "", "-M", "", "-Oqvt", "-t", "1", "-r", "2", m_address, oid},
        options);
    if (r.exitCode != 0 || r.out.empty())
        return -1;
    try {
        // Output that stol cannot read as a number, or that is out of range, throws and gives -1.
        return std::stol(r.out);
    } catch (const std::exception &) {
        return -1;
    }
}

TrapSink::TrapSink()
{
    m_socket = snmplib::openForwardChannelReceiver();
    if (m_socket < 0)
        return;
    uint8_t stale[2048];
    // The drain ends at the first recv that fails, which MSG_DONTWAIT brings about as soon as the
    // queue is empty.
    while (recv(m_socket, stale, sizeof stale, MSG_DONTWAIT) >= 0) {
    }
    m_reader = std::thread([this] {
        uint8_t buffer[2048];
        while (!m_stop) {
            pollfd p{m_socket, POLLIN, 0};
            // The 50 ms poll timeout makes the loop check m_stop at least that often, which keeps
            // the destructor's join short.
            if (poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0)
                continue;
            std::lock_guard lock(m_lock);
            // Each datagram is kept as its own byte vector, cut to the 2048 bytes of the buffer.
            m_datagrams.emplace_back(buffer, buffer + n);
        }
    });
}

TrapSink::~TrapSink()
{
    m_stop = true;
    if (m_reader.joinable())
        m_reader.join();
    if (m_socket >= 0)
        close(m_socket);
}

size_t TrapSink::count()
{
    std::lock_guard lock(m_lock);
    return m_datagrams.size();
}

size_t TrapSink::waitFor(size_t wanted, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    size_t have = count();
    // Checks every 5 ms. The count returned may be below wanted once the limit has passed.
    while (have < wanted && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        have = count();
    }
    return have;
}

std::vector<std::vector<uint8_t>> TrapSink::datagrams()
{
    std::lock_guard lock(m_lock);
    // Returns a copy, so the caller can read it while the reader thread keeps adding datagrams.
    return m_datagrams;
}

int boundUdpSocket(const std::string &address, uint16_t port)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    // The address must be dotted IPv4. On any failure the socket is closed and -1 returned.
    if (s < 0 || inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1
        || bind(s, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0) {
        if (s >= 0)
            close(s);
        return -1;
    }
    return s;
}

uint64_t udpDrops(uint16_t port)
{
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line); // heading
    char wanted[8];
    // The local address field ends in the port as four hex digits, so port 162 matches ":00A2".
    // Sockets on any address with that port are all summed.
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    uint64_t drops = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, field, last;
        fields >> slot >> local;
        if (local.size() < 5 || local.substr(local.size() - 5) != wanted)
            continue;
        while (fields >> field) // the drop counter is the last field
            last = field;
        drops += std::stoull(last);
    }
    return drops;
}

std::string forwardedText(const std::vector<uint8_t> &d)
{
    if (d.size() <= 20)
        return {};
    // The text starts at byte 20. strnlen keeps it inside the datagram even when no NUL is
    // present.
    const char *text = reinterpret_cast<const char *>(d.data() + 20);
    return std::string(text, strnlen(text, d.size() - 20));
}

std::string forwardedSender(const std::vector<uint8_t> &d)
{
    if (d.size() < 16)
        return {};
    char dotted[16];
    // Bytes 12 to 15 hold the sender's IPv4 address, most significant byte first.
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", d[12], d[13], d[14], d[15]);
    return dotted;
}

} // namespace peer

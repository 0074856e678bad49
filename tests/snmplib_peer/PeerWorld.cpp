#include "PeerWorld.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char **environ;

namespace peer {

const DeviceUser kMd5Des = {"mdes", "MD5", "mdesauth1", "DES", "mdespriv1"};
const DeviceUser kShaAes = {"saes", "SHA", "saesauth1", "AES", "saespriv1"};
const DeviceUser kShaAuth = {"sauth", "SHA", "sauthpass1", "", ""};


bool enterNetNamespace(std::string &why)
{
    if (geteuid() != 0) {
        why = "needs root for a private network namespace";
        return false;
    }
    if (unshare(CLONE_NEWNET) != 0) {
        why = std::string("unshare(CLONE_NEWNET) failed: ") + std::strerror(errno);
        return false;
    }
    if (run({"ip", "link", "set", "lo", "up"}) != 0) {
        why = "cannot bring lo up";
        return false;
    }
    return true;
}

pid_t spawn(const std::vector<std::string> &argv, const std::string &output)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid)
{
    int status = 0;
    if (pid < 0)
        return -1;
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

std::string makeTempDir()
{
    char pattern[] = "/tmp/velmora-snmplib-XXXXXX";
    const char *dir = mkdtemp(pattern);
    // Never fall back to a shared folder: the tests remove what this gives.
    if (!dir)
        throw std::runtime_error("no temporary folder");
    return dir;
}

SimulatedDevice::SimulatedDevice(std::string address, const std::vector<std::string> &rows)
    : m_address(std::move(address)), m_dir(makeTempDir())
{
    const std::string entry = ".1.3.6.1.4.1.37662.1.2.1.1.10.25.1";
    {
        std::ofstream file(m_dir + "/rows");
        for (const std::string &row : rows)
            file << row << "\n";
    }
    {
        std::ofstream conf(m_dir + "/snmpd.conf");
        conf << "agentAddress udp:" << m_address << ":161\n"
             << "rocommunity public 127.0.0.0/8\n"
             << "createUser " << kMd5Des.name << " MD5 " << kMd5Des.authPassword << " DES "
             << kMd5Des.privPassword << "\n"
             << "createUser " << kShaAes.name << " SHA " << kShaAes.authPassword << " AES "
             << kShaAes.privPassword << "\n"
             << "createUser " << kShaAuth.name << " SHA " << kShaAuth.authPassword << "\n"
             << "rwuser " << kMd5Des.name << " priv\n"
             << "rwuser " << kShaAes.name << " priv\n"
             << "rwuser " << kShaAuth.name << " auth\n"
             << "pass_persist " << entry << " /usr/bin/python3 " << SNMPLIB_PEER_DIR "/trap_table.py " << entry << " " << m_dir << "/rows\n";
    }
    setenv("SNMP_PERSISTENT_DIR", (m_dir + "/persist").c_str(), 1);
    m_pid = spawn({"snmpd", "-f", "-Lf", m_dir + "/snmpd.log", "-C", "-c", m_dir + "/snmpd.conf",
                   "-m", "", "-M", "", "-p", m_dir + "/snmpd.pid"});
    for (int i = 0; i < 100 && m_pid > 0; ++i) {
        // The table's helper starts with the first question to it.
        if (!get(entry + ".4.1").empty()) {
            m_ready = true;
            break;
        }
        usleep(50000);
    }
}

SimulatedDevice::~SimulatedDevice()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitFor(m_pid);
    }
    run({"rm", "-rf", m_dir});
}

std::string SimulatedDevice::get(const std::string &oid) const
{
    const std::string out = m_dir + "/get.out";
    const pid_t pid = spawn({"snmpget", "-v", "2c", "-c", "public", "-m", "", "-M", "", "-Oqv",
                             "-t", "1", "-r", "2", m_address, oid},
                            out);
    if (waitFor(pid) != 0)
        return {};
    std::ifstream file(out);
    std::string value;
    std::getline(file, value);
    return value;
}

TrapSink::TrapSink()
{
    m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int size = 64 * 1024 * 1024;
    setsockopt(m_socket, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(23130);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_socket, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(m_socket);
        m_socket = -1;
        return;
    }
    m_reader = std::thread([this] {
        uint8_t buffer[2048];
        while (!m_stop) {
            pollfd p{m_socket, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0)
                continue;
            std::lock_guard lock(m_lock);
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
    while (have < wanted && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        have = count();
    }
    return have;
}

std::vector<std::vector<uint8_t>> TrapSink::datagrams()
{
    std::lock_guard lock(m_lock);
    return m_datagrams;
}

uint64_t udpDrops(uint16_t port)
{
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line); // heading
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    uint64_t drops = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, field;
        fields >> slot >> local;
        if (local.size() < 5 || local.substr(local.size() - 5) != wanted)
            continue;
        // The drop counter is the last field.
        std::string last;
        while (fields >> field)
            last = field;
        drops += std::stoull(last);
    }
    return drops;
}

std::string forwardedText(const std::vector<uint8_t> &d)
{
    if (d.size() <= 20)
        return {};
    const char *text = reinterpret_cast<const char *>(d.data() + 20);
    return std::string(text, strnlen(text, d.size() - 20));
}

std::string forwardedSender(const std::vector<uint8_t> &d)
{
    if (d.size() < 16)
        return {};
    char dotted[16];
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", d[12], d[13], d[14], d[15]);
    return dotted;
}

} // namespace peer

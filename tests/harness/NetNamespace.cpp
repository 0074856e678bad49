/*
 * Sets up private networks for tests: NetNamespace moves the calling thread into a fresh network
 * namespace and runs `ip` there. PeerNamespace forks a child that holds a second namespace, links
 * it to the first with a veth pair, addresses both ends and waits until both are up. It then runs
 * commands or makes sockets inside that namespace, and it ends the child, and so the namespace,
 * when destroyed. NetNamespaceTest enters a namespace in SetUp or skips the test.
 */
#include "tests/harness/NetNamespace.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace harness {
namespace {

std::vector<std::string> addressArguments(const std::string &cidr, const std::string &device)
{
    std::vector<std::string> arguments = {"addr", "add", cidr, "dev", device};
    // Duplicate address detection would keep a fresh IPv6 address unusable
    // for a while.
    if (cidr.find(':') != std::string::npos)
        arguments.push_back("nodad");
    return arguments;
}

std::vector<std::string> ipCommand(const std::vector<std::string> &arguments)
{
    std::vector<std::string> argv = {"ip"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

} // namespace

std::unique_ptr<NetNamespace> NetNamespace::enter(std::string &whyNot)
{
    // unshare here moves only the calling thread and what it starts afterwards.
    if (unshare(CLONE_NEWNET) != 0) {
        whyNot = std::string("this test needs its own network namespace (root or CAP_SYS_ADMIN): unshare(CLONE_NEWNET) failed: ") +
                 std::strerror(errno);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<NetNamespace> netns(new NetNamespace);
    netns->ip({"link", "set", "lo", "up"});
    netns->addAddress(std::string(kHostIpv4) + "/32");
    netns->addAddress(std::string(kHostIpv6) + "/128");
    return netns;
}

void NetNamespace::addAddress(const std::string &cidr, const std::string &device)
{
    ip(addressArguments(cidr, device));
}

std::string NetNamespace::ip(const std::vector<std::string> &arguments)
{
    return runChecked(ipCommand(arguments));
}

std::string NetNamespace::nextInterfaceName()
{
    // Post-increment: the first name is "vh0", then "vh1".
    return "vh" + std::to_string(interfaces_++);
}

PeerNamespace::PeerNamespace(NetNamespace &home, const std::vector<std::string> &localCidrs,
                             const std::vector<std::string> &peerCidrs)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        throw PeerError(std::string("pipe failed: ") + std::strerror(errno));
    const pid_t parent = getpid();
    holder_ = fork();
    if (holder_ < 0)
        throw PeerError(std::string("fork failed: ") + std::strerror(errno));
    if (holder_ == 0) {
        // Only async-signal-safe calls here: the parent may have threads.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Catches a parent that died before PR_SET_PDEATHSIG took effect.
        if (getppid() != parent)
            _exit(1);
        // The child holds the namespace only by staying alive, so after reporting it just pauses.
        const char answer = unshare(CLONE_NEWNET) == 0 ? '1' : '0';
        if (write(ready[1], &answer, 1) != 1 || answer != '1')
            _exit(1);
        for (;;)
            pause();
    }
    // With its copy of the write end closed, a child that dies without writing makes read return
    // 0, and ok is false.
    close(ready[1]);
    char answer = '0';
    const bool ok = read(ready[0], &answer, 1) == 1 && answer == '1';
    close(ready[0]);
    if (!ok) {
        kill(holder_, SIGKILL);
        waitpid(holder_, nullptr, 0);
        holder_ = -1;
        throw PeerError("cannot create a second network namespace");
    }

    try {
        local_ = home.nextInterfaceName();
        // The peer's name follows the local one, e.g. "vh0" and "vh0p".
        peer_ = local_ + "p";
        const std::string holder = std::to_string(holder_);
        // The peer end is created straight into the holder's namespace, named by its pid.
        home.ip({"link", "add", local_, "type", "veth", "peer", "name", peer_, "netns", holder});
        for (const auto &cidr : localCidrs)
            home.addAddress(cidr, local_);
        home.ip({"link", "set", local_, "up"});
        auto inside = [this](const std::vector<std::string> &arguments) {
            RunOptions options;
            // Each command runs in the holder's namespace through netnsPid.
            options.netnsPid = holder_;
            runChecked(ipCommand(arguments), options);
        };
        inside({"link", "set", "lo", "up"});
        for (const auto &cidr : peerCidrs)
            inside(addressArguments(cidr, peer_));
        inside({"link", "set", peer_, "up"});
        waitUntilUp(home);
    } catch (...) {
        // Killing the holder ends the half-built namespace before the error goes on.
        kill(holder_, SIGKILL);
        waitpid(holder_, nullptr, 0);
        throw;
    }
}

// The kernel activates a link that has come up a little later, and drops
// what is sent before; a test's first broadcast must not be lost that way.
void PeerNamespace::waitUntilUp(NetNamespace &home) const
{
    RunOptions inside;
    inside.netnsPid = holder_;
    auto up = [](const std::string &state) {
        // A link counts as up only when it reports "state UP" and its qdisc is no longer "noop".
        return state.find("state UP") != std::string::npos && state.find("qdisc noop") == std::string::npos;
    };
    // Polls every 20 ms for up to 5 s; the error carries both ends' `ip` output.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        const std::string local = home.ip({"-o", "link", "show", "dev", local_});
        const std::string peer = runChecked({"ip", "-o", "link", "show", "dev", peer_}, inside);
        if (up(local) && up(peer))
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            throw PeerError("the link " + local_ + " did not come up:\n" + local + peer);
        std::this_thread::sleep_for(20ms);
    }
}

PeerNamespace::~PeerNamespace()
{
    // holder_ is positive only when a holder was forked.
    if (holder_ > 0) {
        kill(holder_, SIGKILL);
        waitpid(holder_, nullptr, 0);
    }
}

CommandResult PeerNamespace::run(const std::vector<std::string> &argv, RunOptions options) const
{
    // Always overrides the caller's netnsPid, so the command runs in this namespace.
    options.netnsPid = holder_;
    return runCommand(argv, options);
}

void NetNamespaceTest::SetUp()
{
    std::string whyNot;
    netns_ = NetNamespace::enter(whyNot);
    // When skipped, netns_ stays null, so a derived SetUp must check IsSkipped() before calling
    // netns().
    if (!netns_)
        GTEST_SKIP() << whyNot;
}

platform::UniqueFd PeerNamespace::socket(int type, int protocol) const
{
    // Made on a thread of its own, which alone enters the namespace.
    int made = -1;
    // setns changes only the thread that calls it, so a short-lived thread keeps the test's
    // threads in their own namespace; the socket stays in the namespace it was made in after the
    // thread ends.
    std::thread([&] {
        const int ns = ::open(("/proc/" + std::to_string(holder_) + "/ns/net").c_str(), O_RDONLY | O_CLOEXEC);
        if (ns >= 0 && ::setns(ns, CLONE_NEWNET) == 0)
            made = ::socket(AF_INET, type, protocol);
        if (ns >= 0)
            ::close(ns);
    }).join();
    return platform::UniqueFd(made);
}

} // namespace harness

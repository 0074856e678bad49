#pragma once
// A private network for one test: the test process (its calling thread and
// whatever it starts afterwards) moves into a fresh network namespace, so
// peers can use fixed addresses and the standard ports without meeting the
// machine or other tests, and no packet leaves.
#include "platform/core/UniqueFd.h"
#include "tests/harness/Process.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace harness {

// This computer's own addresses inside the namespace. The IPv4 one is not a
// loopback address, which in.tftpd and the product's address choice need.
inline constexpr const char *kHostIpv4 = "198.18.0.1";
inline constexpr const char *kHostIpv6 = "fd00::1";

class NetNamespace
{
public:
    // Enters a fresh namespace: lo up with 127.0.0.1, ::1, kHostIpv4/32 and
    // kHostIpv6/128. Gives null with the reason in `whyNot` when this process
    // may not have one (not root, no namespaces); throws PeerError when the
    // namespace came but could not be set up.
    static std::unique_ptr<NetNamespace> enter(std::string &whyNot);

    // Adds an address ("127.0.0.2/8", "fd00::2/128") to `device`.
    void addAddress(const std::string &cidr, const std::string &device = "lo");
    // Runs `ip` with these arguments in this namespace.
    std::string ip(const std::vector<std::string> &arguments);

    // A fresh name for an interface of this namespace ("vh0", "vh1", ...).
    std::string nextInterfaceName();

private:
    NetNamespace() = default;
    int interfaces_ = 0;
};

// A second namespace joined to the test's by a veth pair: a separate host on
// a link, for what a loopback cannot carry (broadcasts, multicast to ff02::1,
// a device answering from another machine). Peers run inside it by giving
// pid() as their netnsPid. Ends with its object (and with the test process).
class PeerNamespace
{
public:
    // `localCidrs` go on the test's end of the link, `peerCidrs` on the other
    // end, e.g. {"198.51.100.1/24", "fd01::1/64"} and {"198.51.100.2/24", "fd01::2/64"}.
    PeerNamespace(NetNamespace &home, const std::vector<std::string> &localCidrs,
                  const std::vector<std::string> &peerCidrs);
    ~PeerNamespace();
    PeerNamespace(const PeerNamespace &) = delete;
    PeerNamespace &operator=(const PeerNamespace &) = delete;

    // The process that holds the namespace: the netnsPid of peers inside it.
    pid_t pid() const { return holder_; }
    const std::string &localInterface() const { return local_; }
    const std::string &peerInterface() const { return peer_; }

    CommandResult run(const std::vector<std::string> &argv, RunOptions options = {}) const;
    // An IPv4 socket made inside the namespace: a sender on that host.
    platform::UniqueFd socket(int type, int protocol) const;

private:
    void waitUntilUp(NetNamespace &home) const;

    pid_t holder_ = -1;
    std::string local_;
    std::string peer_;
};

// Fixture: each test enters its own namespace in SetUp, or is skipped with
// the reason. A derived SetUp calls this one first and returns when
// IsSkipped().
class NetNamespaceTest : public ::testing::Test
{
protected:
    void SetUp() override;
    NetNamespace &netns() { return *netns_; }

private:
    std::unique_ptr<NetNamespace> netns_;
};

} // namespace harness

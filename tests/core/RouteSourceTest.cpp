// One RouteSource asked about hosts on different networks in turn names
// each network's own source: its sockets are reused, and a reused socket
// must not keep the source of an earlier route.
#include "platform/core/RouteSource.h"
#include "tests/harness/NetNamespace.h"

#include <gtest/gtest.h>

namespace {

class RouteSourceTest : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *name : {"net1", "net2"})
            netns().ip({"link", "add", name, "type", "veth", "peer", "name", std::string(name) + "p"});
        netns().ip({"addr", "add", "192.0.2.1/24", "dev", "net1"});
        netns().ip({"addr", "add", "2001:db8:1::1/64", "dev", "net1", "nodad"});
        netns().ip({"addr", "add", "198.51.100.1/24", "dev", "net2"});
        netns().ip({"addr", "add", "2001:db8:2::1/64", "dev", "net2", "nodad"});
        for (const char *name : {"net1", "net1p", "net2", "net2p"})
            netns().ip({"link", "set", name, "up"});
    }
};

} // namespace

TEST_F(RouteSourceTest, EachHostGetsTheSourceOfItsOwnRoute)
{
    platform::RouteSource routes;
    const struct
    {
        const char *host;
        const char *source;   // nullptr: no route
    } cases[] = {
        {"192.0.2.9", "192.0.2.1"},       {"198.51.100.9", "198.51.100.1"}, {"192.0.2.10", "192.0.2.1"},
        {"2001:db8:2::9", "2001:db8:2::1"}, {"2001:db8:1::9", "2001:db8:1::1"}, {"203.0.113.9", nullptr},
        {"not an address", nullptr},      {"198.51.100.10", "198.51.100.1"},
    };
    for (const auto &c : cases) {
        const std::optional<QString> source = routes.sourceToward(QString::fromLatin1(c.host));
        EXPECT_EQ(source ? source->toStdString() : "(none)", c.source ? c.source : "(none)") << c.host;
    }
}

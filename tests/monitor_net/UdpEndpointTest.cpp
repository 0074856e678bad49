// Device address texts as the sockets take them, by family.
#include "monitor/net/UdpEndpoint.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {

TEST(UdpEndpoint, AddressTextsOfEachFamily)
{
    struct Case
    {
        const char *text;
        int family;
        // A null host marks a text that must be refused for that family.
        const char *host; // nullptr: refused
    };
    // The family must match the text. IPv6 host text is bracketed and lowercased. A bracketed form
    // with a port is accepted, but the port argument, 161, is kept. The zone "%lo" is dropped from
    // the host text. Leading blanks, incomplete or out-of-range dotted forms, and names are
    // refused.
    const Case cases[] = {
        {"192.0.2.7", AF_INET, "192.0.2.7"},
        {"192.0.2.7", AF_INET6, nullptr},
        {"fd00::2", AF_INET, nullptr},
        {"fd00::2", AF_INET6, "[fd00::2]"},
        {"[FD00::2]", AF_INET6, "[fd00::2]"},
        {"[fd00::2]:161", AF_INET6, "[fd00::2]"},
        {"fe80::1%lo", AF_INET6, "[fe80::1]"},
        {"192.0.2.256", AF_INET, nullptr},
        {"192.0.2", AF_INET, nullptr},
        {" 192.0.2.7", AF_INET, nullptr},
        {"", AF_INET, nullptr},
        {"fd00::zz", AF_INET6, nullptr},
        {"example.com", AF_INET, nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<UdpAddress> a = ParseUdpAddress(QString::fromLatin1(c.text), c.family, 161);
        ASSERT_EQ(a.has_value(), c.host != nullptr) << c.text;
        if (!a)
            continue;
        EXPECT_EQ(a->hostText(), QString::fromLatin1(c.host)) << c.text;
        EXPECT_EQ(a->port(), 161) << c.text;
        // The address keeps the family that was asked for.
        EXPECT_EQ(a->family(), c.family) << c.text;
    }
    // A link-local address keeps its interface, which a send needs.
    const std::optional<UdpAddress> linkLocal = ParseUdpAddress(QStringLiteral("fe80::1%lo"), AF_INET6, 69);
    ASSERT_TRUE(linkLocal);
    // The zone name is stored as its interface index in sin6_scope_id.
    EXPECT_EQ(reinterpret_cast<const sockaddr_in6 &>(linkLocal->storage).sin6_scope_id, if_nametoindex("lo"));

    // `sameHost` compares the address only, ignoring port and brackets. The any-addresses of the
    // two families are not the same host.
    EXPECT_TRUE(ParseUdpAddress("fd00::2", AF_INET6, 161)->sameHost(*ParseUdpAddress("[fd00::2]:5", AF_INET6, 69)));
    EXPECT_FALSE(ParseUdpAddress("fd00::2", AF_INET6, 161)->sameHost(*ParseUdpAddress("fd00::3", AF_INET6, 161)));
    EXPECT_FALSE(ParseUdpAddress("0.0.0.0", AF_INET, 161)->sameHost(*ParseUdpAddress("::", AF_INET6, 161)));
}

} // namespace

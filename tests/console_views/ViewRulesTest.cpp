// The rules behind the two panes that need no window: new group names,
// names an operator may type, the order of the list's columns and the web
// address of a device.
#include "console/BrowseAddress.h"
#include "console/FileViewSort.h"
#include "console/NewGroupName.h"
#include "console/NodeNames.h"
#include "tests/support/MapNodes.h"

#include <gtest/gtest.h>

namespace {

// Builds a group node with id 0 under `parent`; top-level groups (parent 0) get 1 as the fourth
// argument and nested ones get 2.
Node group(uint32_t parent, const QString &name)
{
    return mapnodes::treeNode(NodeKind::Group, 0, parent, parent ? 2 : 1, name);
}

// The name is Group<N> for the smallest N not already taken by a group directly under the same
// parent. Names under other parents, device names and names differing only in case do not block N.
TEST(NewGroupName, SmallestNumberNoGroupDirectlyUnderTheParentUses)
{
    const struct
    {
        QList<Node> nodes;
        uint32_t parent;
        const char *name;
    } cases[] = {
        {{}, 0, "Group1"},
        {{group(0, "Group1"), group(0, "Group2")}, 0, "Group3"},
        {{group(0, "Group2"), group(0, "Group1")}, 0, "Group3"},   // found in any order
        {{group(0, "Lab"), group(0, "Group2")}, 0, "Group1"},      // Group1 renamed away
        {{group(5, "Group1")}, 0, "Group1"},                       // another parent's
        {{group(0, "Group1")}, 5, "Group1"},
        {{mapnodes::treeNode(NodeKind::Device, 0, 0, 1, "Group1")}, 0, "Group1"}, // a device
        {{group(0, "group1")}, 0, "Group1"},                       // case counts
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeNewGroupName(c.nodes, c.parent), QString::fromLatin1(c.name)) << c.name;

    // With Group1 to Group99999 all taken, the result is GroupMax. Removing index 41, which holds
    // Group42, makes 42 the smallest free number.
    QList<Node> full;
    for (int number = 1; number < 100000; ++number)
        full << group(0, QStringLiteral("Group%1").arg(number));
    EXPECT_EQ(MakeNewGroupName(full, 0), "GroupMax");
    full.removeAt(41);
    EXPECT_EQ(MakeNewGroupName(full, 0), "Group42");
}

// Accepted names have 1 to 63 characters, so 64 is too long. The characters $, * and ^ are
// refused. A trailing space is refused while a leading one is not, and non-ASCII letters pass.
TEST(NodeNames, LengthCharactersAndTheLastSpace)
{
    const struct
    {
        QString name;
        bool accepted;
    } cases[] = {
        {"", false},          {"a", true},          {QString(63, 'x'), true}, {QString(64, 'x'), false},
        {"Cash$", false},     {"a*b", false},       {"^", false},             {"Trailing ", false},
        {" Leading", true},   {"Room 4", true},     {"Zürich", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAcceptableNodeName(c.name), c.accepted) << c.name.toStdString();
}

// Only a bare IPv4 or IPv6 literal yields a web address, with IPv6 wrapped in brackets. Each of
// these yields nothing: an octet over 255, three parts, anything after the address, brackets
// already present, a zone suffix, a host name, an empty text, or nine IPv6 groups.
TEST(BrowseAddress, OnlyAddressLiteralsBecomeWebAddresses)
{
    const struct
    {
        const char *address;
        const char *web; // null: nothing is opened
    } cases[] = {
        {"192.168.1.20", "http://192.168.1.20"},
        {"fd00::1:5", "http://[fd00::1:5]"},
        {"::ffff:10.0.0.1", "http://[::ffff:10.0.0.1]"},
        {"256.1.1.1", nullptr},
        {"10.0.0", nullptr},
        {"10.0.0.1/evil", nullptr},
        {"10.0.0.1 --new-window", nullptr},
        {"file:///etc/passwd", nullptr},
        {"[fd00::1]", nullptr},
        {"fd00::1%eth0", nullptr},
        {"example.com", nullptr},
        {"", nullptr},
        {"fd00:1:2:3:4:5:6:7:8", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QString> web = BrowseAddressOf(QString::fromLatin1(c.address));
        if (c.web)
            EXPECT_EQ(web, std::optional<QString>(QString::fromLatin1(c.web))) << c.address;
        else
            EXPECT_FALSE(web.has_value()) << c.address;
    }
}

TEST(SortKeys, AddressesAsIPv4NumbersAndIgnoreLastBothWays)
{
    EXPECT_EQ(SortKeys::Ipv4Number("10.0.0.2"), 0x0A000002u);
    EXPECT_EQ(SortKeys::Ipv4Number("255.255.255.254"), 0xFFFFFFFEu);
    for (const char *other : {"fd00::1", "10.0.0", "1.2.3.256", "a.b.c.d", ""})
        EXPECT_EQ(SortKeys::Ipv4Number(QString::fromLatin1(other)), 0xFFFFFFFFu) << other;

    QList<Node> nodes;
    const uint8_t statuses[] = {6, 2, 5, 0};
    for (uint32_t id = 1; id <= 4; ++id) {
        Node n = mapnodes::treeNode(NodeKind::Device, id, 0, 1);
        n.m_cStatus = statuses[id - 1];
        nodes << n;
    }
    // Compare has the list-control sort callback shape: two item ids, with the keys passed through
    // the third argument. In both orders node 1 sorts after nodes 3 and 4, while only nodes 2 and
    // 3 swap with the order.
    for (const int order : {1, 2}) {
        const SortKeys keys = SortKeys::Of(nodes, {1, 2, 3, 4}, 3, order);
        const auto compare = [&](uint32_t a, uint32_t b) {
            return SortKeys::Compare(LPARAM(a), LPARAM(b), reinterpret_cast<LPARAM>(&keys));
        };
        EXPECT_GT(compare(1, 3), 0) << order; // Ignored after Critical
        EXPECT_LT(compare(4, 1), 0) << order;
        EXPECT_EQ(compare(2, 3) < 0, order == 1);
    }
}

} // namespace

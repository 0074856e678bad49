// Address comparison and the device pages' group look-ups.
#include "CfgGolden.h"
#include "monitor/core/AddressCompare.h"
#include "monitor/core/GroupLookup.h"
#include "monitor/core/StaticTextBuffer.h"

#include <gtest/gtest.h>

using namespace cfgtest;

// Each pair is checked in both orders, so IsSameIP must give the same answer whichever text comes
// first.
TEST(AddressCompare, SameDeviceTable)
{
    struct Case
    {
        const char *a, *b;
        BOOL same;
    };
    const Case cases[] = {
        {"10.0.0.1", "10.0.0.1", TRUE},
        {"10.0.0.1", "10.0.0.01", FALSE},                // no ':' in either: texts only
        {"fe80::1", "FE80::1", TRUE},                    // read as IPv6
        {"2001:db8::1", "2001:0db8:0:0:0:0:0:1", TRUE},
        {"fe80::1%2", "fe80::1", TRUE},                  // the scope is not compared
        {"[2001:db8::1]:161", "2001:db8::1", TRUE},      // nor the port
        {"2001:db8::1", "2001:db8::2", FALSE},
        {"2001:db8::1", "10.0.0.1", FALSE},              // one is no IPv6 text
        {"::1", "::0:1", FALSE},                         // ':' first in both: texts only
        {"::1", "::1", TRUE},
        {"::1", "0::1", TRUE},                           // the second text's ':' comes later
        {"", "", TRUE},
    };
    for (const Case &c : cases) {
        const QString a = QString::fromLatin1(c.a);
        const QString b = QString::fromLatin1(c.b);
        EXPECT_EQ(IsSameIP(a, b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(IsSameIP(b, a), c.same) << c.b << " / " << c.a;
    }
    // On its own, IsSameIPv6Address reads "::1" and "::0:1" as one address, so the texts-only
    // answer for them comes from IsSameIP. It refuses two equal IPv4 texts because neither reads
    // as IPv6.
    EXPECT_TRUE(IsSameIPv6Address(QStringLiteral("::1"), QStringLiteral("::0:1")));
    EXPECT_FALSE(IsSameIPv6Address(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1")));
}

namespace {

// Filling the community, SNMP version and unit beside the address and name lets the equality check
// in the first lookup test compare more than the address and name.
CIPC_DEVICE device(const QString &ip, const QString &name)
{
    CIPC_DEVICE d;
    d.m_strIP = ip;
    d.m_strName = name;
    d.m_strReadCommunity = QStringLiteral("public");
    d.m_nSnmpVersionIpc = 2;
    d.m_strUnit = QStringLiteral("Master");
    return d;
}

} // namespace

// Group 4 is made current, and its slot 2 holds two devices with one address. The lookup must
// return the first of them, and only the current group's devices may match. After a miss with a
// slot of 0 or above, out keeps its earlier value; a negative slot resets it to a default device.
TEST(GroupLookup, FindsInTheSlotOfTheCurrentGroup)
{
    CCfgData cfg(EnglishText);
    cfg.m_nCurGroup[KIND_TERVALON_PRO] = 4;
    cfg.m_grpTervalonPro[4].m_slots[2].m_arrDevices = {device(QStringLiteral("fe80::a"), QStringLiteral("first")),
                                                       device(QStringLiteral("fe80::a"), QStringLiteral("second"))};
    cfg.m_grpTervalonPro[0].m_slots[2].m_arrDevices = {device(QStringLiteral("10.0.0.1"), QStringLiteral("other group"))};

    CIPC_DEVICE out;
    EXPECT_TRUE(GetGroupDeviceTervalonPro(cfg, QStringLiteral("fe80::a"), 2, out));
    EXPECT_TRUE(out == cfg.m_grpTervalonPro[4].m_slots[2].m_arrDevices[0]) << "the first match, every field";

    const CIPC_DEVICE kept = out;
    EXPECT_FALSE(GetGroupDeviceTervalonPro(cfg, QStringLiteral("FE80::A"), 2, out)) << "letter case counts";
    EXPECT_FALSE(GetGroupDeviceTervalonPro(cfg, QStringLiteral("10.0.0.1"), 2, out)) << "another group";
    EXPECT_FALSE(GetGroupDeviceTervalonPro(cfg, QStringLiteral("fe80::a"), 1, out)) << "another slot";
    EXPECT_FALSE(GetGroupDeviceTervalonPro(cfg, QStringLiteral("fe80::a"), 3, out)) << "past the slots";
    EXPECT_TRUE(out == kept) << "a miss leaves the out record alone";

    EXPECT_FALSE(GetGroupDeviceTervalonPro(cfg, QStringLiteral("fe80::a"), -1, out));
    EXPECT_TRUE(out == CIPC_DEVICE()) << "a negative slot empties it";
}

// Each kind gets its own current group. The Halvendor kind's current group selects from m_grpNas,
// which the Nas lookup reads. Every lookup is then tried with the other kinds' address and slot,
// and it must find nothing there.
TEST(GroupLookup, EachKindLooksInItsOwnGroups)
{
    CCfgData cfg(EnglishText);
    cfg.m_nCurGroup[KIND_SORVIK8000] = 1;
    cfg.m_nCurGroup[KIND_SORVIK1200] = 2;
    cfg.m_nCurGroup[KIND_TERVALON2] = 3;
    cfg.m_nCurGroup[KIND_HALVENDOR] = 4;
    cfg.m_nCurGroup[KIND_DREVAN] = 19;
    cfg.m_grpSorvik8000[1].m_slots[0].m_arrDevices = {device(QStringLiteral("10.1.0.1"), QStringLiteral("s8000"))};
    cfg.m_grpSorvik1200[2].m_slots[0].m_arrDevices = {device(QStringLiteral("10.1.0.2"), QStringLiteral("s1200"))};
    cfg.m_grpTervalon2[3].m_slots[3].m_arrDevices = {device(QStringLiteral("10.1.0.3"), QStringLiteral("t2"))};
    cfg.m_grpNas[4].m_slots[1].m_arrDevices = {device(QStringLiteral("10.1.0.4"), QStringLiteral("nas"))};
    cfg.m_grpDrevan[19].m_slots[2].m_arrDevices = {device(QStringLiteral("10.1.0.5"), QStringLiteral("drevan"))};

    struct Case
    {
        BOOL (*lookup)(const CCfgData &, const QString &, int, CIPC_DEVICE &);
        const char *ip;
        int slot;
        const char *name;
    };
    const Case cases[] = {
        {GetGroupDeviceSorvik8000, "10.1.0.1", 0, "s8000"},
        {GetGroupDeviceSorvik1200, "10.1.0.2", 0, "s1200"},
        {GetGroupDeviceTervalon2, "10.1.0.3", 3, "t2"},
        {GetGroupDeviceNas, "10.1.0.4", 1, "nas"},
        {GetGroupDeviceDrevan, "10.1.0.5", 2, "drevan"},
    };
    for (const Case &c : cases) {
        CIPC_DEVICE out;
        EXPECT_TRUE(c.lookup(cfg, QString::fromLatin1(c.ip), c.slot, out)) << c.name;
        EXPECT_EQ(out.m_strName, QString::fromLatin1(c.name));
        EXPECT_EQ(out.m_strUnit, QStringLiteral("Master"));
        for (const Case &other : cases) {
            if (other.lookup != c.lookup) {
                EXPECT_FALSE(other.lookup(cfg, QString::fromLatin1(c.ip), c.slot, out)) << other.name << " finds " << c.name;
            }
        }
    }
    cfg.m_nCurGroup[KIND_HALVENDOR] = 25;
    CIPC_DEVICE out;
    EXPECT_FALSE(GetGroupDeviceNas(cfg, QStringLiteral("10.1.0.4"), 1, out)) << "a group past the 20 reads nothing";
}

// Both calls return the same pointer, so the second text overwrites the first. A 100-character
// text comes back cut to its first 63 characters.
TEST(StaticTextBuffer, KeepsAtMost63CharactersOfTheLastText)
{
    const char16_t *first = CopyToStaticBuffer(QStringLiteral("Group"));
    EXPECT_EQ(QString::fromUtf16(first), QStringLiteral("Group"));
    const char16_t *second = CopyToStaticBuffer(QString(100, u'x'));
    EXPECT_EQ(first, second);
    EXPECT_EQ(QString::fromUtf16(second), QString(63, u'x'));
}

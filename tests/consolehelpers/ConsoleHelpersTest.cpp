/*
 * Exercises the engine's console helpers: IP address equality, the choice of the first map
 * message, a fixed-size static text buffer and the collection of local addresses. Several of them
 * read or write process-wide globals (g_bAutoLoadMap, g_strMapFilePath, g_nIpMode, g_bIPv6Usable
 * and the local address table). Each test therefore sets what it needs, and the fixture or the
 * test restores defaults afterwards. Local addresses are collected inside the network namespace of
 * harness::NetNamespaceTest, whose interfaces the tests add or flush. Message boxes are caught by
 * swapping in a recording MessageBoxService.
 */
#include "engine/ConsoleMessages.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/OrbaDocumentLoadMap.h"
#include "tests/harness/NetNamespace.h"

#include "platform/core/MessageBoxService.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <thread>

// IPv4 texts match only character for character. IPv6 texts match after case, leading zeros and ::
// compression are normalised. An IPv4 text never matches an IPv6 one, even a mapped form. Each
// pair is checked both ways, so the result must be symmetric.
TEST(IsSameIpAddress, NamesOneDeviceOnlyForEqualTextsOrOneIPv6Address)
{
    const struct
    {
        const char *a;
        const char *b;
        BOOL same;
    } cases[] = {
        {"192.168.1.20", "192.168.1.20", TRUE},
        {"192.168.1.20", "192.168.1.021", FALSE},           // a leading zero makes another text
        {"192.168.1.20", "192.168.1.21", FALSE},
        {"2001:db8::1", "2001:0DB8:0000:0000:0000:0000:0000:0001", TRUE},
        {"2001:DB8::1", "2001:db8:0:0::1", TRUE},
        {"::1:2", "0:0:0:0:0:0:1:2", TRUE},                  // leading double colon
        {"::1:2", "0::1:2", TRUE},
        {"fd00::2", "fd00::3", FALSE},
        {"198.18.0.1", "::ffff:198.18.0.1", FALSE},          // IPv4 never equals IPv6
        {"198.18.0.1", "::198.18.0.1", FALSE},
        {"fd00::2", "not an address:", FALSE},
        {"", "", TRUE},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsSameIpAddress(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same) << c.a << " vs " << c.b;
        EXPECT_EQ(IsSameIpAddress(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), c.same) << c.b << " vs " << c.a;
    }
}

// With auto-load off, the answer is WM_NEW_DEFAULT_MAP whatever the path. With it on, a path of at
// least two characters gives WM_AUTOLOAD_MAP and a shorter one gives 0.
TEST(FirstMapMessage, StoredMapOnlyWithAPathOfTwoCharactersOrMore)
{
    const struct
    {
        int32_t autoLoad;
        const char *path;
        UINT message;
    } cases[] = {
        {0, "", WM_NEW_DEFAULT_MAP},
        {0, "/maps/plant.mapv4", WM_NEW_DEFAULT_MAP},
        {1, "/maps/plant.mapv4", WM_AUTOLOAD_MAP},
        {1, "ab", WM_AUTOLOAD_MAP},
        {1, "a", 0},
        {1, "", 0},
    };
    for (const auto &c : cases) {
        g_bAutoLoadMap = c.autoLoad;
        g_strMapFilePath = QString::fromLatin1(c.path);
        EXPECT_EQ(FirstMapMessage(), c.message) << c.autoLoad << " \"" << c.path << '"';
    }
    // Resets the globals so later tests see auto-load off and no path.
    g_bAutoLoadMap = 0;
    g_strMapFilePath.clear();
}

// A bracketed address with a port is accepted and matches the plain form. Two equal IPv4 texts
// still give false, because both sides must be IPv6.
TEST(CompareIPv6Address, NeedsTwoIPv6Texts)
{
    EXPECT_TRUE(CompareIPv6Address(QStringLiteral("[fd00::2]:162"), QStringLiteral("FD00:0::2")));
    EXPECT_FALSE(CompareIPv6Address(QStringLiteral("198.18.0.1"), QStringLiteral("198.18.0.1")));
}

// Every call copies into the same buffer, keeps at most 63 characters and returns the buffer's
// address. The second call therefore overwrites what the first pointer shows, so a caller must
// copy the text before calling again.
TEST(CStringToStatic, KeepsTheFirst63CharactersInOneSharedBuffer)
{
    QString seventy;
    for (int i = 0; i < 70; ++i)
        seventy.append(QChar(u'a' + i % 26));
    const char16_t *first = CStringToStatic(seventy);
    EXPECT_EQ(QString::fromUtf16(first), seventy.left(63));
    const char16_t *second = CStringToStatic(QStringLiteral("short"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(QString::fromUtf16(second), QStringLiteral("short"));
}

// No version class applies on this platform, so 0 comes back.
TEST(GetWindowsVersionClass, NoneOfTheClassifiedVersions)
{
    EXPECT_EQ(GetWindowsVersionClass(), 0);
}

namespace {

class CollectLocalAddressesTest : public harness::NetNamespaceTest
{
protected:
    // A skipped namespace leaves the globals alone. Otherwise every address slot is cleared, the
    // count is zeroed and IPv6 is marked usable before each test.
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        g_strLocalAddresses.fill(QString());
        g_nLocalAddressCount = 0;
        g_bIPv6Usable = 1;
    }
    // Puts back IP mode 1 and IPv6 usability, which some tests change.
    void TearDown() override
    {
        g_nIpMode = 1;
        g_bIPv6Usable = 1;
    }

    // `count` veth pairs with fd01::<n> on the end that is up.
    void addIPv6Adapters(int count)
    {
        // Each pair is va<n> and vb<n>. Only va<n> is brought up and given fd01::<n>/64, with
        // nodad so the address is usable at once instead of waiting for duplicate address
        // detection.
        for (int n = 1; n <= count; ++n) {
            const std::string up = "va" + std::to_string(n);
            netns().ip({"link", "add", up, "type", "veth", "peer", "name", "vb" + std::to_string(n)});
            netns().ip({"link", "set", up, "up"});
            netns().ip({"-6", "addr", "add", "fd01::" + std::to_string(n) + "/64", "dev", up, "nodad"});
        }
    }
};

} // namespace

TEST_F(CollectLocalAddressesTest, IPv4MapNamesTheFirstAddressOutsideLoopback)
{
    netns().addAddress("198.18.0.2/32");
    g_strLocalAddresses[5] = QStringLiteral("kept");
    QString address;
    EXPECT_TRUE(CollectLocalAddresses(address));
    EXPECT_EQ(address, QStringLiteral("198.18.0.1"));
    EXPECT_EQ(g_nLocalAddressCount, 2);
    EXPECT_EQ(g_strLocalAddresses[0], QStringLiteral("198.18.0.1"));
    EXPECT_EQ(g_strLocalAddresses[1], QStringLiteral("198.18.0.2"));
    EXPECT_EQ(g_strLocalAddresses[5], QStringLiteral("kept"));
}

// Of 35 adapters, only the first 30 addresses are stored, in slots 0 to 29. The count is still 35,
// and the returned address is the last one found, fd01::35.
TEST_F(CollectLocalAddressesTest, IPv6MapKeeps30AdaptersCountsAllAndNamesTheLast)
{
    addIPv6Adapters(35);
    g_nIpMode = 0;
    QString address = QStringLiteral("before");
    EXPECT_TRUE(CollectLocalAddresses(address));
    EXPECT_EQ(g_nLocalAddressCount, 35);
    EXPECT_EQ(address, QStringLiteral("fd01::35"));
    EXPECT_EQ(g_strLocalAddresses[0], QStringLiteral("fd01::1"));
    EXPECT_EQ(g_strLocalAddresses[29], QStringLiteral("fd01::30"));
}

// With IPv6 unusable in IPv6 mode, the call still succeeds. It resets the count from 7 to 0 and
// leaves both the address and the table untouched.
TEST_F(CollectLocalAddressesTest, IPv6MapCollectsNothingWithoutIPv6)
{
    addIPv6Adapters(1);
    g_nIpMode = 0;
    g_bIPv6Usable = 0;
    g_nLocalAddressCount = 7;
    QString address = QStringLiteral("before");
    EXPECT_TRUE(CollectLocalAddresses(address));
    EXPECT_EQ(g_nLocalAddressCount, 0);
    EXPECT_EQ(address, QStringLiteral("before"));
    EXPECT_TRUE(g_strLocalAddresses[0].isEmpty());
}

namespace {

// Records each box and whether another thread could take the SNMP request
// lock while it was up.
class RecordingBoxes final : public platform::MessageBoxService
{
public:
    // Records the text, then tries g_csSnmp from a second thread, so the answer shows whether a
    // thread other than the one showing the box could take the lock. The lock is released only if
    // the try took it. join makes sure snmpLockFree is set before show returns.
    int show(HWND, const QString &text, const QString &, UINT) override
    {
        texts.append(text);
        std::thread other([this] {
            snmpLockFree = g_csSnmp.TryEnter();
            if (snmpLockFree)
                g_csSnmp.Leave();
        });
        other.join();
        return IDOK;
    }
    QStringList texts;
    bool snmpLockFree = false;
};

} // namespace

// Flushing lo leaves no IPv4 address at all. The call must fail with exactly one box, must not
// hold g_csSnmp while the box is up, and must leave the address and slot 0 as they were. The
// service is reset before `boxes` goes out of scope.
TEST_F(CollectLocalAddressesTest, NoIPv4AddressAtAllIsReportedWithTheLockLeft)
{
    netns().ip({"addr", "flush", "dev", "lo"});
    g_strLocalAddresses[0] = QStringLiteral("198.51.100.7");
    RecordingBoxes boxes;
    platform::setMessageBoxService(&boxes);
    QString address = QStringLiteral("198.51.100.7");
    EXPECT_FALSE(CollectLocalAddresses(address));
    platform::setMessageBoxService(nullptr);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Cannot get host information !")});
    EXPECT_TRUE(boxes.snmpLockFree);
    EXPECT_EQ(address, QStringLiteral("198.51.100.7"));
    EXPECT_EQ(g_strLocalAddresses[0], QStringLiteral("198.51.100.7"));
}

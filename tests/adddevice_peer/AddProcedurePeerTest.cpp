// The add procedure against simulated devices: SNMPv1/v2c registration by
// the console's own requests with the refusals the operator is told of, and
// SNMPv3 through the support library with its user-name rules.
#include "PeerWorld.h"

#include "console/AddDeviceDlg.h"
#include "engine/AddDeviceProcedure.h"
#include "engine/OrbaMap.h"
#include "engine/PelwickIds.h"
#include "platform/core/MessageBoxService.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

#include <future>

using namespace adddevicepeer;
using harness::OidTable;

namespace {

// OID prefix of the receiver table's columns; a column number and a row index are appended to it.
const std::string kColumns = ".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.";

// The default class's table: `rows` rows held by other receivers, row
// `freeRow` (when within them) empty.
OidTable receiverTable(int rows, int freeRow)
{
    // For example, receiverTable(8, 3) gives rows 1 to 8 holding "10.0.0.<row>", with row 3 empty.
    // A freeRow of 0 leaves the table full.
    OidTable table;
    for (int row = 1; row <= rows; ++row) {
        const std::string r = std::to_string(row);
        table.push_back({kColumns + "2." + r, "string", row == freeRow ? "" : "10.0.0." + r});
        table.push_back({kColumns + "4." + r, "integer", "2"});
        table.push_back({kColumns + "5." + r, "integer", "1"});
    }
    return table;
}

std::unique_ptr<harness::SimulatedDevice> device(const std::string &address, const OidTable &table,
                                                 std::vector<harness::UsmUser> users = {})
{
    harness::SimulatedDevice::Options options;
    options.address = address;
    // Each device serves its own table and knows only the USM users given to it.
    options.table = table;
    options.users = std::move(users);
    return std::make_unique<harness::SimulatedDevice>(options);
}

Node candidate(const char *address, int version, const char *read = "public", const char *write = "private")
{
    Node node;
    node.m_cKind = NodeKind::Device;
    node.m_strIP = QString::fromLatin1(address);
    // The name is the address itself.
    node.m_strName = node.m_strIP;
    node.m_product.edit().m_strModel = QStringLiteral("21010217");
    node.m_product.edit().m_strFirmware = QStringLiteral("v2.13");
    SnmpAccess &access = node.m_access.edit();
    access.m_nSnmpVersion = uint32_t(version);
    access.m_strReadCommunity = QString::fromLatin1(read);
    access.m_strWriteCommunity = QString::fromLatin1(write);
    return node;
}

Node v3Candidate(const char *address, const harness::UsmUser &user, const char *authPassword = nullptr)
{
    // No communities: access to a v3 candidate comes from the user fields.
    Node node = candidate(address, 3, "", "");
    SnmpAccess &access = node.m_access.edit();
    access.m_strV3User = QString::fromStdString(user.name);
    // A password given here replaces the user's, to make a wrong one or a second one for the same
    // name.
    access.m_strV3AuthPassword = QString::fromLatin1(authPassword ? authPassword : user.authPassword.c_str());
    access.m_strV3PrivPassword = QString::fromStdString(user.privPassword);
    // The level is 3 when the user has a privacy protocol and 2 when it has none. The auth
    // protocol is 1 for MD5 and 2 otherwise.
    access.m_nV3SecurityLevel = user.privProtocol.empty() ? 2 : 3;
    access.m_nV3AuthProtocol = user.authProtocol == "MD5" ? 1 : 2;
    return node;
}

const harness::UsmUser kMd5Des = {"mdes", "MD5", "mdesauth1", "DES", "mdespriv1"};
const harness::UsmUser kShaAuth = {"sauth", "SHA", "sauthpass1", "", ""};

std::string valueAt(const harness::SimulatedDevice &d, const std::string &oid)
{
    for (const harness::OidValue &v : d.table())
        if (v.oid == oid)
            return v.value;
    // Tells an absent OID apart from one whose value is an empty string.
    return "(none)";
}

// Answers every box with OK and notes whether another thread could take the
// document lock meanwhile (the poller and the trap receiver need it).
class LockWatchingBoxes final : public platform::MessageBoxService
{
public:
    LockWatchingBoxes() { platform::setMessageBoxService(this); }
    ~LockWatchingBoxes() override { platform::setMessageBoxService(nullptr); }
    int show(HWND, const QString &text, const QString &, UINT style) override
    {
        texts << text;
        // The probe runs on a separate thread, and get() waits for it. So each box records whether
        // another thread could take the document lock while the box was up.
        lockFree << std::async(std::launch::async, [] {
                        if (!g_csDocument.TryEnter())
                            return false;
                        g_csDocument.Leave();
                        return true;
                    }).get();
        return platform::defaultAnswer(style);
    }
    QStringList texts;
    QList<bool> lockFree;
};

} // namespace

TEST_F(AddDevicePeer, Version1And2RegisterOrTellWhyNot)
{
    // Gives the host the address .5, where no simulated device runs.
    netns().addAddress("127.0.0.5/8");
    auto good = device("127.0.0.2", receiverTable(8, 3));
    auto full = device("127.0.0.3", receiverTable(8, 0));
    auto readOnly = device("127.0.0.4", receiverTable(8, 5));
    g_addDeviceList = {};

    LockWatchingBoxes boxes;
    AddDeviceDlg dialog(nullptr);
    const INT_PTR result = dialogdriver::runModal(dialog, [&](dialogdriver::DialogDriver &d) {
        // Four candidates: a free row at .2 and a full table at .3. The candidate for .4 uses the
        // read community as its write community, and the one for .5 uses a wrong read community.
        g_addDeviceList = {candidate("127.0.0.2", 1), candidate("127.0.0.3", 2), candidate("127.0.0.4", 1, "public", "public"),
                           candidate("127.0.0.5", 2, "wrong")};
        dialog.FillDiscoveredList();
        // Selects all four rows; every row after the first extends the selection.
        for (int row = 0; row < 4; ++row)
            d.selectListItem(5000, row, row > 0);
        d.click(add_device_dialog::IDC_ADD);
    });
    EXPECT_EQ(result, IDOK);
    // One box for each refusal, in list order. Only .2 is marked added, yet all four stay in the
    // list.
    EXPECT_EQ(boxes.texts, (QStringList{"Configuration Fault: 127.0.0.3 Trap Receiver Table is Full !!  ",
                                        "Configuration Fault: 127.0.0.4 Write-Community is Wrong !!  ",
                                        "Configuration Fault: 127.0.0.5 Read-Community is Wrong !!  "}));
    ASSERT_EQ(g_addDeviceList.size(), 4);
    EXPECT_EQ(g_addDeviceList[0].m_extras->m_strMark, kMarkAddUp);
    for (int i = 1; i < 4; ++i)
        EXPECT_NE(g_addDeviceList[i].m_extras->m_strMark, kMarkAddUp) << i;
    // The host's IPv4 address is written into the free row 3. The device at .4 records no write
    // attempt at all.
    EXPECT_EQ(valueAt(*good, kColumns + "2.3"), harness::kHostIpv4);
    EXPECT_TRUE(readOnly->recordedSets().empty());
}

TEST_F(AddDevicePeer, Version3RegistersThroughTheLibraryAndGuardsItsUserNames)
{
    auto md5 = device("127.0.0.2", receiverTable(8, 2), {kMd5Des, kShaAuth});
    auto sha = device("127.0.0.3", receiverTable(8, 4), {kMd5Des, kShaAuth});

    OrbaMap document;
    Node inMap = v3Candidate("127.0.0.7", kShaAuth, "another-pass");
    document.m_nodeList << inMap;

    // One run remembers the user names and passwords it has added, besides the ones in the map.
    SnmpV3AddRun run(&document);
    const AddOutcome first = run.Add(v3Candidate("127.0.0.2", kMd5Des));
    EXPECT_TRUE(first.accepted) << first.message.toStdString();
    // The MD5/DES user is accepted, and the host is written into the free row 2.
    EXPECT_EQ(valueAt(*md5, kColumns + "2.2"), harness::kHostIpv4);
    // The same user with another password in this run: refused without a request.
    const AddOutcome again = run.Add(v3Candidate("127.0.0.3", kMd5Des, "otherauth1"));
    EXPECT_FALSE(again.accepted);
    EXPECT_EQ(again.message, QStringLiteral("Configuration Fault: 127.0.0.3 The user name was already used\n"
                                            "Please change SNMPv3 user name !!  "));
    // A user the map knows with another password: refused.
    const AddOutcome mapped = run.Add(v3Candidate("127.0.0.3", kShaAuth));
    EXPECT_FALSE(mapped.accepted);
    EXPECT_TRUE(mapped.message.contains(QLatin1String("The user name was already used")));
    // Row 4 of the second device stays empty, so neither refusal wrote anything.
    EXPECT_EQ(valueAt(*sha, kColumns + "2.4"), "");

    document.m_nodeList.clear();
    // A new run against an empty map forgets every earlier user.
    SnmpV3AddRun fresh(&document);
    const AddOutcome wrong = fresh.Add(v3Candidate("127.0.0.3", kShaAuth, "not-the-password"));
    EXPECT_FALSE(wrong.accepted);
    EXPECT_EQ(wrong.message, QStringLiteral("Configuration Fault: 127.0.0.3 Password parameter is Wrong !!  "));
    // After the wrong password was refused, the same user with the right one is accepted in the
    // same run.
    const AddOutcome right = fresh.Add(v3Candidate("127.0.0.3", kShaAuth));
    EXPECT_TRUE(right.accepted) << right.message.toStdString();
    EXPECT_EQ(valueAt(*sha, kColumns + "2.4"), harness::kHostIpv4);
}

TEST_F(AddDevicePeer, Version3RefusalIsShownWithTheDocumentLockFree)
{
    auto full = device("127.0.0.2", receiverTable(8, 0), {kMd5Des});
    OrbaMap document;
    LockWatchingBoxes boxes;
    AddDeviceDlg dialog(nullptr, &document);
    const INT_PTR result = dialogdriver::runModal(dialog, [&](dialogdriver::DialogDriver &d) {
        // Two candidates: one for a full table at .2, the other moved to .9, where no device runs.
        g_addDeviceList = {v3Candidate("127.0.0.2", kMd5Des), v3Candidate("127.0.0.2", kMd5Des, "wrongauth1")};
        g_addDeviceList[1].m_strIP = QStringLiteral("127.0.0.9");
        dialog.FillDiscoveredList();
        d.selectListItem(5000, 0);
        d.selectListItem(5000, 1, true);
        d.click(add_device_dialog::IDC_ADD);
        d.click(add_device_dialog::IDC_CLOSE);
    });
    // Nothing was accepted, so Add leaves the dialog open, and Close ends it with IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Configuration Fault: 127.0.0.2 Trap Receiver Table is Full !!  "));
    EXPECT_TRUE(boxes.texts[1].startsWith(QLatin1String("Configuration Fault: 127.0.0.9 ")));
    // Both refusal boxes were up while another thread could still take the document lock.
    EXPECT_EQ(boxes.lockFree, (QList<bool>{true, true}));
}

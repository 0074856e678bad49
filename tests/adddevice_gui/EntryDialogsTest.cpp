// The Add Device dialog and its entry dialogs driven as a person would;
// what needs a device on the network is in tests/adddevice_peer.
#include "console/AddDeviceDlg.h"
#include "console/CListCtrlNotify.h"
#include "console/DlgRWCommunityV3.h"
#include "console/NewDeviceDlg.h"
#include "console/RWCommunityDlg.h"
#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/Node.h"
#include "engine/PelwickIds.h"
#include "platform/framework/WinApp.h"
#include "tests/support/DialogDriver.h"

#include <QAbstractItemView>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dialogdriver;

// Lets gtest print a QString that fails a check as quoted text.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class TestApp : public framework::CWinApp
{
public:
    TestApp() : CWinApp(QStringLiteral("Velmora")) {}
};
// A namespace-scope application object, built before any test runs and shared by all of them.
TestApp theApp;

// Control ID of the Add Device dialog's candidate list, as passed to selectListItem and
// listSelection.
constexpr int kList = 5000;

// Builds a Device node with the given address, name and model. The default model is one the
// discovery tests treat as supported.
Node candidate(const char *address, const char *name, const char *model = "21010217")
{
    Node node;
    node.m_cKind = NodeKind::Device;
    node.m_strIP = QString::fromLatin1(address);
    node.m_strName = QString::fromLatin1(name);
    node.m_product.edit().m_strModel = QString::fromLatin1(model);
    return node;
}

QStringList column(CListCtrl *list, int column)
{
    // Reads the column row by row in display order, so after a header click it shows the sort.
    QStringList texts;
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts << list->GetItemText(row, column);
    return texts;
}

void clickHeader(CListCtrl *list, int section)
{
    QHeaderView *header = nullptr;
    // Takes the last visible horizontal header among the list's children. It then clicks 10 pixels
    // into the section at half the header's height.
    for (QHeaderView *found : list->findChildren<QHeaderView *>())
        if (found->orientation() == Qt::Horizontal && found->isVisible())
            header = found;
    // ASSERT here only leaves this helper; the calling test goes on.
    ASSERT_TRUE(header);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
}

// Candidates as the dialog's New or Discovery leaves them; the dialog empties
// the list when it opens, so they come in afterwards.
void seed(AddDeviceDlg &dialog, const QList<Node> &nodes)
{
    // FillDiscoveredList rebuilds the rows from g_addDeviceList, so the global must be set first.
    g_addDeviceList = nodes;
    dialog.FillDiscoveredList();
}

class EntryDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The IP mode and the candidate list are globals shared by every test. Each test starts
        // from the same values, and TearDown empties the list again so no candidates leak into the
        // next test.
        g_nIpMode = 1;
        g_addDeviceList.clear();
    }
    void TearDown() override { g_addDeviceList.clear(); }
};

} // namespace

TEST_F(EntryDialogs, CommunityDialogAsksForTheOneCommunity)
{
    using namespace rw_community_dialog;
    QString result = QStringLiteral("old");
    // Mode 0 asks for the write community only. OK with nothing typed overwrites "old" with an
    // empty text.
    RWCommunityDlg write(nullptr, &result, 0);
    EXPECT_EQ(runModal(write, [](DialogDriver &d) {
                  EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("R/W Community"));
                  EXPECT_FALSE(d.isEnabled(IDC_READ));
                  EXPECT_TRUE(d.isEnabled(IDC_WRITE));
                  EXPECT_EQ(d.text(IDC_READ), QString());
                  EXPECT_EQ(d.text(IDC_WRITE), QString());
                  d.click(IDC_OK);
              }),
              IDOK);
    EXPECT_EQ(result, QString());

    // In mode 1 only the read edit is enabled, and the answer is cut to 20 characters:
    // "a-read-community-longer-than-20" becomes "a-read-community-lon".
    RWCommunityDlg read(nullptr, &result, 1);
    EXPECT_EQ(runModal(read, [](DialogDriver &d) {
                  EXPECT_FALSE(d.isEnabled(IDC_WRITE));
                  d.setText(IDC_READ, QStringLiteral("a-read-community-longer-than-20"));
                  d.screenshot(QStringLiteral("w15-rw-community"));
                  d.click(IDC_OK);
              }),
              IDOK);
    EXPECT_EQ(result, QStringLiteral("a-read-community-lon"));
}

TEST_F(EntryDialogs, V3DialogEnablesTheControlOfItsModeAndAnswersItsText)
{
    using namespace rw_community_v3_dialog;
    // The mode indexes this array. In each mode exactly the control at that index is enabled.
    const int controls[] = {IDC_PRIV, IDC_AUTH, IDC_USER, IDC_LEVEL, IDC_PROTOCOL};
    for (int mode = 0; mode < 5; ++mode) {
        QString result;
        DlgRWCommunityV3 dialog(nullptr, &result, mode);
        runModal(dialog, [&](DialogDriver &d) {
            for (int other = 0; other < 5; ++other)
                EXPECT_EQ(d.isEnabled(controls[other]), other == mode) << mode << ' ' << other;
            if (mode == 2)
                d.setText(IDC_USER, QStringLiteral("a-user-name-of-twenty-five"));
            if (mode == 4) {
                d.selectCombo(IDC_PROTOCOL, QStringLiteral("HMAC-SHA"));
                d.screenshot(QStringLiteral("w15-rw-community-v3"));
            }
            d.click(IDOK);
        });
        // The user name is cut to 19 characters, so "a-user-name-of-twenty-five" becomes
        // "a-user-name-of-twen". In mode 3 the level's default text comes back untouched; modes 0
        // and 1 with nothing typed give an empty text.
        const QString expected[] = {"", "", "a-user-name-of-twen", "noAuthNOPriv", "HMAC-SHA"};
        EXPECT_EQ(result, expected[mode]) << mode;
    }
}

TEST_F(EntryDialogs, NewDeviceRefusesLinkLocalIllegalNamesAndListedAddresses)
{
    using namespace new_device_dialog;
    // One candidate, "fd00::a", is listed before the dialog opens.
    g_addDeviceList = {candidate("fd00::a", "UPS")};
    ScriptedMessageBoxes boxes;
    NewDeviceDlg dialog(nullptr);
    EXPECT_EQ(runModal(dialog, [](DialogDriver &d) {
                  EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("New Device"));
                  EXPECT_TRUE(d.isChecked(IDC_SNMP_V1));
                  EXPECT_FALSE(d.isVisible(IDC_SNMP_V3));
                  EXPECT_FALSE(d.isVisible(IDC_USER));
                  d.setText(IDC_NAME, QStringLiteral("UPS room 1"));
                  // Both spellings of a link-local address are refused with the same box.
                  // "FD00::A" then matches the listed "fd00::a" despite the case, and the box
                  // quotes the address as typed.
                  for (const char *address : {"FE80::1", "fe80::1"}) {
                      d.setText(IDC_ADDRESS, QString::fromLatin1(address));
                      d.click(IDC_OK);
                  }
                  d.setText(IDC_ADDRESS, QStringLiteral("FD00::A"));
                  d.click(IDC_OK);
                  // An empty name is refused like the illegal characters. Each refusal leaves the
                  // dialog open, so the next attempt runs in the same dialog.
                  for (const char *name : {"^", "", "a*b", "$"}) {
                      d.setText(IDC_NAME, QString::fromLatin1(name));
                      d.click(IDC_OK);
                  }
                  EXPECT_EQ(d.text(IDC_ADDRESS), QStringLiteral("FD00::A")); // the input stays
                  d.click(IDCANCEL);
              }),
              IDCANCEL);
    const QList<ScriptedMessageBoxes::Box> asked = boxes.boxes();
    // Two link-local boxes, one duplicate box and four name boxes. Nothing was added, so the list
    // still holds one node.
    ASSERT_EQ(asked.size(), 7);
    EXPECT_EQ(asked[0].text, QStringLiteral("Please enter IPv6 Global Address !!"));
    EXPECT_EQ(asked[1].text, QStringLiteral("Please enter IPv6 Global Address !!"));
    EXPECT_EQ(asked[2].text, QStringLiteral("FD00::A is already in list."));
    for (int i = 3; i < 7; ++i) {
        EXPECT_EQ(asked[i].text, QStringLiteral("Device name is illegal !"));
        EXPECT_EQ(asked[i].caption, QStringLiteral("Illegal Device Name"));
        EXPECT_TRUE(asked[i].style & MB_ICONERROR);
    }
    EXPECT_EQ(g_addDeviceList.size(), 1);
}

// The name reaches the device monitor 8-bit: what the language's code page
// cannot hold is refused before the device is asked anything.
TEST_F(EntryDialogs, NewDeviceRefusesANameTheCodePageCannotHold)
{
    using namespace new_device_dialog;
    g_addDeviceList = {candidate("fd00::a", "UPS")};
    // Writes a one-line language library into a temporary folder. It is loaded only when the path
    // given is that folder; the "/none/" path loads nothing, and LoadLanguageLibrary reports
    // false.
    QTemporaryDir chinese;
    QFile library(chinese.filePath(QStringLiteral("0804.Dll")));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write("60855\tNone\n");
    library.close();
    ScriptedMessageBoxes boxes;
    for (const bool gbk : {false, true}) {
        // Without the library the name's three characters are refused and each is listed in the
        // box. With it they are accepted, so the check reaches the duplicate address instead.
        ASSERT_EQ(LoadLanguageLibrary(gbk ? chinese.path() + u'/' : chinese.path() + QStringLiteral("/none/")), gbk);
        NewDeviceDlg dialog(nullptr);
        runModal(dialog, [](DialogDriver &d) {
            d.setText(IDC_ADDRESS, QStringLiteral("FD00::A"));
            d.setText(IDC_NAME, QStringLiteral("泵站 UPS★"));
            d.click(IDC_OK);
            EXPECT_EQ(d.text(IDC_NAME), QStringLiteral("泵站 UPS★")); // the input stays
            d.click(IDCANCEL);
        });
    }
    // Loads from the empty path again, so the temporary library is not left in use after the test.
    LoadLanguageLibrary(chinese.path() + QStringLiteral("/none/"));
    const QList<ScriptedMessageBoxes::Box> asked = boxes.boxes();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, QStringLiteral("Illegal Device/Group name !\n\nCannot use '泵','站','★': not in the character "
                                            "set of the language in use.\n"));
    EXPECT_EQ(asked[0].caption, QStringLiteral("Error"));
    EXPECT_TRUE(asked[0].style & MB_ICONSTOP);
    EXPECT_EQ(asked[1].text, QStringLiteral("FD00::A is already in list.")) << "GBK holds the name";
    EXPECT_EQ(g_addDeviceList.size(), 1);
}

TEST_F(EntryDialogs, ModifyShowsTheCandidateWithItsAddressFixed)
{
    using namespace new_device_dialog;
    // The address comes first and the last argument selects SNMP v2c, as the checks below show.
    NewDeviceDlg dialog(nullptr, QStringLiteral("198.51.100.2"), QStringLiteral("UPS"), QStringLiteral("public"),
                        QStringLiteral("private"), QString(), QString(), QString(), 0, 0, 2);
    runModal(dialog, [](DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Modify Device"));
        EXPECT_EQ(d.text(IDC_ADDRESS), QStringLiteral("198.51.100.2"));
        // When modifying, the address is shown but cannot be edited.
        EXPECT_FALSE(d.isEnabled(IDC_ADDRESS));
        EXPECT_EQ(d.text(IDC_NAME), QStringLiteral("UPS"));
        EXPECT_EQ(d.text(IDC_READ), QStringLiteral("public"));
        EXPECT_TRUE(d.isChecked(IDC_SNMP_V2C));
        EXPECT_FALSE(d.isChecked(IDC_SNMP_V1));
        // The version buttons exclude one another, and v1 leaves the write community enabled and
        // the v3 level disabled.
        d.setChecked(IDC_SNMP_V1, true);
        EXPECT_FALSE(d.isChecked(IDC_SNMP_V2C));
        EXPECT_TRUE(d.isEnabled(IDC_WRITE));
        EXPECT_FALSE(d.isEnabled(IDC_LEVEL));
        d.screenshot(QStringLiteral("w15-modify-device"));
        d.click(IDCANCEL);
    });
}

TEST_F(EntryDialogs, AddDeviceOpensEmptyEditsEveryCandidateSortsAndRemoves)
{
    using namespace add_device_dialog;
    // A node left over from an earlier run, which opening the dialog must throw away.
    g_addDeviceList = {candidate("10.0.0.1", "left over")};
    AddDeviceDlg dialog(nullptr);
    EXPECT_EQ(runModal(dialog, [&](DialogDriver &d) {
                  CListCtrl *list = dialog.list();
                  EXPECT_TRUE(g_addDeviceList.isEmpty());
                  EXPECT_EQ(list->GetItemCount(), 0);
                  EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Add Device"));
                  EXPECT_FALSE(d.isEnabled(IDC_ADD));
                  EXPECT_FALSE(d.isVisible(IDC_LIST_PLACEHOLDER));
                  // With no candidates the count text has no number and Add stays disabled.
                  EXPECT_EQ(d.text(IDC_COUNT), QStringLiteral("Total found: "));

                  seed(dialog, {candidate("198.51.100.20", "b"), candidate("198.51.100.3", "c"),
                                candidate("198.51.100.100", "a")});
                  // The read community for every candidate; nothing entered changes nothing.
                  {
                      // NextModal answers the modal dialog that opens within its scope. A click on
                      // the read community header asks one community for every candidate at once.
                      NextModal ask([](DialogDriver &c) {
                          c.setText(rw_community_dialog::IDC_READ, QStringLiteral("public"));
                          c.click(rw_community_dialog::IDC_OK);
                      });
                      clickHeader(list, 2);
                  }
                  {
                      // The second ask is answered with nothing typed, and the communities stay
                      // "public".
                      NextModal ask([](DialogDriver &c) { c.click(rw_community_dialog::IDC_OK); });
                      clickHeader(list, 2);
                  }
                  for (const Node &node : std::as_const(g_addDeviceList))
                      EXPECT_EQ(node.m_access->m_strReadCommunity, QStringLiteral("public"));
                  // The read community is shown masked. The write community column stays empty
                  // because none was set.
                  EXPECT_EQ(column(list, 2), (QStringList{"****", "****", "****"}));
                  EXPECT_EQ(column(list, 3), (QStringList{"", "", ""}));

                  clickHeader(list, 0);
                  // Addresses sort by value, not as text: .3, .20, .100. A second click on the
                  // same header reverses the order.
                  EXPECT_EQ(column(list, 0), (QStringList{"198.51.100.3", "198.51.100.20", "198.51.100.100"}));
                  clickHeader(list, 0);
                  EXPECT_EQ(column(list, 0), (QStringList{"198.51.100.100", "198.51.100.20", "198.51.100.3"}));
                  clickHeader(list, 1);
                  EXPECT_EQ(column(list, 1), (QStringList{"a", "b", "c"}));

                  // One selected row enables Modify. Adding a second row enables Add and disables
                  // Modify.
                  d.selectListItem(kList, 0);
                  EXPECT_TRUE(d.isEnabled(IDC_MODIFY));
                  d.selectListItem(kList, 2, true);
                  EXPECT_TRUE(d.isEnabled(IDC_ADD));
                  EXPECT_FALSE(d.isEnabled(IDC_MODIFY));
                  d.screenshot(QStringLiteral("w15-add-device-selected"));
                  // After the name sort the rows are a, b, c, so removing rows 0 and 2 leaves only
                  // "b". Both the list and g_addDeviceList lose them.
                  d.click(IDC_REMOVE);
                  EXPECT_EQ(column(list, 1), (QStringList{"b"}));
                  ASSERT_EQ(g_addDeviceList.size(), 1);
                  EXPECT_EQ(g_addDeviceList[0].m_strName, QStringLiteral("b"));
                  EXPECT_EQ(d.text(IDC_COUNT), QStringLiteral("Total found: 1Device"));

                  // Ctrl+A selects every row, Delete removes them.
                  seed(dialog, {candidate("198.51.100.20", "b"), candidate("198.51.100.3", "c")});
                  QWidget *rows = list->currentView();
                  rows->setFocus();
                  // Ctrl+A and Delete need the row view itself to have focus.
                  QTest::keyClick(rows, Qt::Key_A, Qt::ControlModifier);
                  EXPECT_EQ(d.listSelection(kList), (QList<int>{0, 1}));
                  QTest::keyClick(rows, Qt::Key_Delete);
                  EXPECT_EQ(list->GetItemCount(), 0);
                  EXPECT_TRUE(g_addDeviceList.isEmpty());
                  d.click(IDC_CLOSE);
              }),
              IDCANCEL);
}

TEST_F(EntryDialogs, AddAcceptsFennAndStorageCandidatesWithoutARequest)
{
    using namespace add_device_dialog;
    AddDeviceDlg dialog(nullptr);
    EXPECT_EQ(runModal(dialog, [&](DialogDriver &d) {
                  // A candidate of model 20010005 and a storage box. No simulated device exists
                  // here, yet both end up marked added and the dialog closes with IDOK.
                  Node box = candidate("198.51.100.7", "box", "56788888");
                  box.m_cKind = NodeKind::StorageBox;
                  seed(dialog, {candidate("198.51.100.5", "fenn", "20010005"), box});
                  d.selectListItem(kList, 0);
                  d.selectListItem(kList, 1, true);
                  d.click(IDC_ADD);
              }),
              IDOK);
    ASSERT_EQ(g_addDeviceList.size(), 2);
    for (const Node &node : std::as_const(g_addDeviceList))
        EXPECT_EQ(node.m_extras->m_strMark, kMarkAddUp) << node.m_strName.toStdString();
}

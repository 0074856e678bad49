// A user database that never answers (a directory service down) must not
// stop the trap log: the console's runs log their traps on, whoever made
// the log, and after Clear History.
#include "LogFixture.h"

#include "engine/TrapHistory.h"
#include "engine/TrapLog.h"
#include "tests/harness/ChildUserDatabase.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/TeamUsers.h"
#include "tests/support/FileOwner.h"

namespace {

using SilentUserDatabaseTest = LogFixture;

const QString kStartUp = QStringLiteral("05/03/2026^07:08:09^Velmora^Velmora^Velmora Start Up !!^0^2^10^10^0^0");
const QString kTrapLine = QStringLiteral("05/03/2026^07:09:00^ups-1^10.0.0.5^Communication lost^2^2^6^3^98^0");

TrapSet lostTrap()
{
    TrapSet r;
    r.m_strName = QStringLiteral("ups-1");
    r.m_strIP = QStringLiteral("10.0.0.5");
    r.m_strDate = QStringLiteral("05/03/2026");
    r.m_strTime = QStringLiteral("07:09:00");
    r.m_strMessage = QStringLiteral("Communication lost");
    r.m_cSeverity = 2;
    r.m_nSource = 2;
    r.m_cTrapType = 6;
    r.m_cEventKind = 3;
    r.m_nEventCode = 98;
    return r;
}

// Whose run, in whose folder, on whose log, and whether it clears the
// history first. A run that a lookup holds is ended by the child's alarm.
TEST_F(SilentUserDatabaseTest, TrapsAreLoggedOn)
{
    using harness::kAlice;
    using harness::kBob;
    using harness::kTeam;
    using fileowner::Owner;
    const struct
    {
        const char *name;
        Owner folder;
        Owner log;
        uid_t runner;
        bool clear;
    } cases[] = {
        {"alice's Clear History in her folder of her private group", {kAlice, kAlice, 0775}, {kAlice, kAlice, 0600},
         kAlice, true},
        {"bob's run on alice's log in a team folder of root's", {0, kTeam, 02775}, {kAlice, kTeam, 0660}, kBob, false},
        {"root's run on alice's log in a team folder of root's", {0, kTeam, 02775}, {kAlice, kTeam, 0660}, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        platform::overrideProgramFolder(fileowner::folderOf(root.path(), c.folder));
        const QString log = TrapLogPath();
        filebytes::write(log, utf16File({kStartUp}));
        fileowner::give(log, c.log);
        const harness::SilentUserDatabase silent;
        std::string outcome;
        try {
            outcome = harness::runAsUser(c.runner, {kTeam}, [&] {
                BeginTrapLogPeriod();
                if (c.clear)
                    ClearTrapLog();
                const TrapSet trap = lostTrap();
                AppendTrapLog(&trap);
                return std::string("logged");
            }, silent.inChild());
        } catch (const harness::PeerError &held) {
            outcome = held.what();
        }
        EXPECT_EQ(outcome, "logged");
        EXPECT_EQ(filebytes::read(log), c.clear ? utf16File({kStartUp, kTrapLine})
                                                : utf16File({kStartUp, kStartUp, kTrapLine}));
    }
}

} // namespace

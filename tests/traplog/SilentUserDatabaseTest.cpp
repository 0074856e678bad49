// A user database that never answers (a directory service down) must not
// hold the trap log: a run goes on as where the database fails, and logs
// its traps in the user's own log, after Clear History too.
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

// Runs `step` as `runner`, in `folder`, with a user database that never
// answers: what it returns, or why the run was ended (the child's alarm
// ends one that a lookup holds).
std::string runWithoutDatabase(const QString &folder, uid_t runner, const std::function<std::string()> &step)
{
    platform::overrideProgramFolder(folder);
    const harness::SilentUserDatabase silent;
    try {
        return harness::runAsUser(runner, {harness::kTeam}, step, silent.inChild());
    } catch (const harness::PeerError &held) {
        return held.what();
    }
}

// Making the log again after Clear History in alice's folder of her private
// group asks whether the group has others, as opening her 0600 log does.
TEST_F(SilentUserDatabaseTest, TrapsAreLoggedOn)
{
    using harness::kAlice;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = fileowner::folderOf(root.path(), {kAlice, kAlice, 0775});
    const QString log = folder + QStringLiteral("/kttrap.log");
    filebytes::write(log, utf16File({kStartUp}));
    fileowner::give(log, {kAlice, kAlice, 0600});
    const std::string outcome = runWithoutDatabase(folder, kAlice, [] {
        BeginTrapLogPeriod();
        ClearTrapLog();
        const TrapSet trap = lostTrap();
        AppendTrapLog(&trap);
        return std::string("logged");
    });
    EXPECT_EQ(outcome, "logged");
    EXPECT_EQ(filebytes::read(log), utf16File({kStartUp, kTrapLine}));
    fileowner::expectOwner(log, {kAlice, kAlice, 0600});
}

// Whether alice, whose log it is, is in team only the database can say: a
// run of bob's or of root's goes on without her log, as where the database
// fails, and the system log tells so with her number for her name.
TEST_F(SilentUserDatabaseTest, ALogOfAMemberItCannotNameIsRefusedAndTheRunGoesOn)
{
    using harness::kAlice;
    using harness::kBob;
    using harness::kTeam;
    for (const uid_t runner : {kBob, uid_t(0)}) {
        SCOPED_TRACE(runner == 0 ? "root's run" : "bob's run");
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString folder = fileowner::folderOf(root.path(), {0, kTeam, 02775});
        const QString log = folder + QStringLiteral("/kttrap.log");
        filebytes::write(log, utf16File({kStartUp}));
        fileowner::give(log, {kAlice, kTeam, 0660});
        const std::string outcome = runWithoutDatabase(folder, runner, [] {
            BeginTrapLogPeriod();
            const TrapSet trap = lostTrap();
            AppendTrapLog(&trap);
            return std::string("went on");
        });
        EXPECT_EQ(outcome, "went on");
        EXPECT_EQ(filebytes::read(log), utf16File({kStartUp}));
        EXPECT_EQ(filebytes::read(folder + QStringLiteral("/system.log")),
                  utf16File({"05/03/2026,07:08:09," + log
                             + " belongs to user 64000: the program does not use it, as that user may read and change "
                               "it. Remove it, and the program makes a file of its own there."}));
    }
}

} // namespace

// The configuration and the logs beside the programs, used by more than one
// person: in a folder its group shares, and as a packaged set-up installs
// them, a link of root's to a configuration of the system's.
#include "CfgGolden.h"
#include "ConsoleAndMonitorFixture.h"
#include "tests/harness/TeamUsers.h"
#include "tests/support/FileOwner.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void expectOwner(const std::string &path, fileowner::Owner expected)
{
    fileowner::expectOwner(QString::fromStdString(path), expected);
}

QByteArray fileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool says(const std::string &output, const std::string &text)
{
    return output.find(text) != std::string::npos;
}

// alice's program folder, whose group team also has bob: bob runs both
// programs there, then alice. What bob's run saved and logged stays the
// group's, so alice's run reads and saves the configuration and writes the
// logs as her own.
TEST_F(ConsoleAndMonitor, AfterAMembersRunTheFolderOwnersRunUsesEveryFileItLeft)
{
    const harness::TeamUsers users;
    using harness::kAlice;
    using harness::kBob;
    using harness::kTeam;
    const std::string cfg = m_folder.file("Quorlane.cfg");
    m_folder.write("Quorlane.cfg", cfgtest::DefaultFile().toStdString());
    ASSERT_EQ(::chown(cfg.c_str(), kAlice, kTeam), 0);
    ASSERT_EQ(::chmod(cfg.c_str(), 0660), 0);
    ASSERT_EQ(::chown(m_folder.path().c_str(), kAlice, kTeam), 0);
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0775), 0);

    harness::TempDir bobsHome;
    makeHome(bobsHome, kBob);
    const std::string bobs = runBothAs(kBob, {kTeam}, bobsHome.path(), m_folder.path());
    expectOwner(cfg, {kBob, kTeam, 0660});
    for (const char *log : {"kttrap.log", "system.log"})
        expectOwner(m_folder.file(log), {kBob, kTeam, 0660});
    const QByteArray saved = fileBytes(cfg);
    const size_t trapLog = fileBytes(m_folder.file("kttrap.log")).size();

    harness::TempDir alicesHome;
    makeHome(alicesHome, kAlice);
    const std::string alices = runBothAs(kAlice, {kTeam}, alicesHome.path(), m_folder.path());
    EXPECT_FALSE(says(alices, "belongs to user bob")) << alices;
    EXPECT_FALSE(says(alices, "Remove Configuration File")) << alices;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(cfg + ".bak")));
    // Read and saved by her run: the rows bob's left, in a file of hers.
    EXPECT_EQ(fileBytes(cfg), saved) << bobs << alices;
    expectOwner(cfg, {kAlice, kTeam, 0660});
    EXPECT_GT(fileBytes(m_folder.file("kttrap.log")).size(), trapLog) << alices;
}

// A packaged set-up: a folder of root's, where Quorlane.cfg is root's link
// to the system's configuration, made or not yet. Root runs both programs
// once, then a user: the link stays, and the configuration is made where it
// leads and keeps its mode. The user's monitor runs on what it may read,
// and removes or replaces nothing it may not.
TEST_F(ConsoleAndMonitor, APackagedConfigurationLinkIsKeptForRootAndUsers)
{
    constexpr uid_t kUser = 64000;
    const struct
    {
        const char *name;
        mode_t made;        // 0: not made yet
        mode_t afterRoot;   // its mode after root's run
        const char *userIsTold;
    } cases[] = {
        {"a configuration every user reads", 0644, 0644, "is read-only: changes will not be saved."},
        {"a configuration not made yet", 0, 0600, "This user may not read "},
    };
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
    const std::string cfg = m_folder.file("Quorlane.cfg");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        harness::TempDir system;
        ASSERT_EQ(::chmod(system.path().c_str(), 0755), 0);
        const std::string shared = system.file("Quorlane.cfg");
        if (c.made) {
            system.write("Quorlane.cfg", cfgtest::DefaultFile().toStdString());
            ASSERT_EQ(::chmod(shared.c_str(), c.made), 0);
        }
        std::filesystem::remove(cfg);
        ASSERT_EQ(::symlink(shared.c_str(), cfg.c_str()), 0);

        harness::TempDir rootsHome;
        makeHome(rootsHome, 0);
        const std::string roots = runBothAs(0, {}, rootsHome.path(), m_folder.path());
        ASSERT_TRUE(std::filesystem::is_symlink(cfg)) << roots;
        expectOwner(shared, {0, 0, c.afterRoot});
        const QByteArray saved = fileBytes(shared);
        EXPECT_FALSE(saved.isEmpty()) << roots;

        harness::TempDir usersHome;
        makeHome(usersHome, kUser);
        const std::string theirs = runBothAs(kUser, {}, usersHome.path(), m_folder.path());
        EXPECT_TRUE(says(theirs, c.userIsTold)) << theirs;
        EXPECT_FALSE(says(theirs, "Remove Configuration File")) << theirs;
        EXPECT_TRUE(std::filesystem::is_symlink(cfg));
        EXPECT_EQ(fileBytes(shared), saved);
        expectOwner(shared, {0, 0, c.afterRoot});
    }
}

} // namespace

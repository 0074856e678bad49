// A root console started in a user's program folder while she, who owns the
// folder above it, trades that folder again and again for her link to a
// folder of root's: the logs root makes land in one or the other, and are
// hers only where they lie in her folder.
#include "ConsoleAndMonitorFixture.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NameSwapper.h"
#include "tests/harness/Process.h"
#include "platform/core/UniqueFd.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr uid_t kOwner = 64000;
constexpr const char *kLogs[] = {"kttrap.log", "system.log"};

TEST_F(ConsoleAndMonitor, ARootConsoleGivesItsLogsOnlyToTheOwnerOfTheFolderTheyLieIn)
{
    const std::string home = m_folder.file("home");
    const std::string program = home + "/program";
    const std::string link = home + "/link";
    const std::string roots = m_folder.file("roots");
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(roots.c_str(), 0700), 0);
    for (const std::string &folder : {home, program}) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::chown(folder.c_str(), kOwner, kOwner), 0);
    }
    std::filesystem::copy_file(m_folder.file("Pelwick"), program + "/Pelwick");
    ASSERT_EQ(::symlink(roots.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), kOwner, kOwner), 0);
    // Held, whatever names them: where each log really lies.
    const platform::UniqueFd hers(::open(program.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const platform::UniqueFd rootsFolder(::open(roots.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(hers.valid() && rootsFolder.valid());
    const auto lies = [&](int folder, const char *name) {
        struct stat info {};
        return ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
    };

    int inHers = 0;
    int inRoots = 0;
    for (int run = 0; run < 60 && (inHers < 2 || inRoots < 6); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        {
            const harness::NameSwapper swapping(kOwner, program, link);
            // Started through the name as the swaps leave it: an exec that
            // meets the link finds no program there and is tried again.
            harness::Process console({"root's Pelwick",
                                      {"/bin/bash", "-c", "shopt -s execfail; until exec \"$0\"; do :; done",
                                       program + "/Pelwick"},
                                      {},
                                      0});
            ASSERT_TRUE(harness::pumpUntil(
                [&] { return lies(hers.get(), kLogs[0]) || lies(rootsFolder.get(), kLogs[0]); }, 30s))
                << console.output();
            console.stop();
        }
        // Whatever the run made, in either folder.
        for (const int folder : {hers.get(), rootsFolder.get()}) {
            const bool inHerFolder = folder == hers.get();
            const std::filesystem::path held = "/proc/self/fd/" + std::to_string(folder);
            for (const auto &entry : std::filesystem::directory_iterator(held)) {
                const std::string name = entry.path().filename().string();
                if (name == "Pelwick")
                    continue;
                struct stat info {};
                ASSERT_EQ(::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW), 0);
                EXPECT_EQ(info.st_uid, inHerFolder ? kOwner : 0u) << name;
                EXPECT_EQ(info.st_gid, inHerFolder ? kOwner : 0u) << name;
                if (name == kLogs[0] || name == kLogs[1])
                    ++(inHerFolder ? inHers : inRoots);
                std::filesystem::remove_all(held / name);
            }
        }
    }
    EXPECT_GE(inHers, 2);
    EXPECT_GE(inRoots, 6);
}

} // namespace

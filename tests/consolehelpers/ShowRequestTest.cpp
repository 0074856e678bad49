/*
 * Checks the single-window handshake. ShowRequestListener owns a per-title socket, and
 * AskWindowToShow makes that listener run its callback and returns whether any listener answered.
 * SetUp points XDG_RUNTIME_DIR at a fresh folder inside a temporary directory, so
 * ShowRequestSocketPath lands there and tests never meet each other's sockets. Tests wait for the
 * callback by pumping events until a counter reaches the expected value.
 */
#include "platform/core/ShowRequest.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class ShowRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string runtime = m_folder.file("run");
        // The runtime folder is created owner-only, with mode 0700.
        mkdir(runtime.c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    }

    static bool waitFor(const int &count, int expected)
    {
        return harness::pumpUntil([&] { return count == expected; });
    }

    harness::TempDir m_folder;
};

} // namespace

TEST_F(ShowRequestTest, TheRunningWindowIsAskedOncePerRequest)
{
    int shown = 0;
    ShowRequestListener listener(QStringLiteral("Velmora"), [&shown] { ++shown; });
    ASSERT_TRUE(listener.isListening());
    EXPECT_TRUE(AskWindowToShow(QStringLiteral("Velmora")));
    EXPECT_TRUE(waitFor(shown, 1));
    EXPECT_TRUE(AskWindowToShow(QStringLiteral("Velmora")));
    EXPECT_TRUE(waitFor(shown, 2));
    // A request under a different title finds no listener and fails.
    EXPECT_FALSE(AskWindowToShow(QStringLiteral("Other"))) << "another title is another window";
}

TEST_F(ShowRequestTest, NoRunningWindowIsNoAnswer)
{
    EXPECT_FALSE(AskWindowToShow(QStringLiteral("Velmora")));
}

// A socket bound and closed without unlinking leaves its file behind. The first listener must take
// over that path. A second listener for the same title finds a live owner, does not listen and
// never receives the request.
TEST_F(ShowRequestTest, ASocketLeftByAnEndedCopyIsTakenOverButALiveOneIsNot)
{
    const QString path = ShowRequestSocketPath(QStringLiteral("Velmora"));
    {
        // A copy that ended without removing its socket.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        // Keeps at least one zero byte of sun_path after the copied name, so the path stays
        // NUL-terminated.
        ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        close(fd);
    }
    int shown = 0;
    ShowRequestListener listener(QStringLiteral("Velmora"), [&shown] { ++shown; });
    EXPECT_TRUE(listener.isListening());

    int secondShown = 0;
    ShowRequestListener second(QStringLiteral("Velmora"), [&secondShown] { ++secondShown; });
    EXPECT_FALSE(second.isListening());
    EXPECT_TRUE(AskWindowToShow(QStringLiteral("Velmora")));
    EXPECT_TRUE(waitFor(shown, 1));
    EXPECT_EQ(secondShown, 0);
}

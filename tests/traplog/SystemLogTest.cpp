/*
 * Checks the event text WriteSystemLog builds for each kind, each line prefixed with the fixed
 * clock's date and time. It also checks that suppressed entries return FALSE and create no file,
 * and that an unwritable folder returns FALSE.
 */
#include "LogFixture.h"

#include "engine/SystemLog.h"

namespace {

using SystemLogTest = LogFixture;

TEST_F(SystemLogTest, EventTextByKind)
{
    struct Case { QString source; QString page; int kind; int value; QString event; };
    // Kind 42 has no text of its own and falls back to "Unknown Error"; kinds 3 and 7 put the
    // value into minutes, so 15 gives "Synchrony-time to 15 minutes".
    const QList<Case> cases = {
        {"10.0.0.5", "PageLogData", 0, 0, "10.0.0.5:Download UPS History Log Failed"},
        {"10.0.0.5", "ATS_PageLogEvent", 1, 0, "10.0.0.5:Write FileATS Events Log Failed"},
        {"", "PageLogAgent", 2, 1, "User change Orba Log to enable Orba Events Log Failed"},
        {"s", "", 2, 7, "s"},
        {"", "", 3, 15, "User change Orba Log Synchrony-time to 15 minutes"},
        {"", "PageLogData", 4, 0, "Sent a Test eMail Successfully. UPS History Log Failed"},
        {"mail:", "Connect failed", 5, 0, "mail:Connect failed"},
        {"", "ATS_PageLogExtData", 6, 0, "User change ATS Log to disableATS Extended Log Failed"},
        {"", "", 7, 30, "User change ATS Log Synchrony-time to 30 minutes"},
        {"Velmora Start Up !!", "", 8, 0, "Velmora Start Up !!"},
        {"x", "PageLogExtData", 42, 0, "x:Unknown Error UPS Extended Log Failed"},
    };
    QStringList expected;
    for (const Case &c : cases) {
        EXPECT_EQ(WriteSystemLog(c.source, c.page, c.kind, c.value), TRUE) << c.kind;
        expected << "05/03/2026,07:08:09," + c.event;
    }
    // Comparing the whole file also checks order, the byte-order mark, UTF-16LE and CR LF.
    EXPECT_EQ(bytesOf("system.log"), utf16File(expected));
}

TEST_F(SystemLogTest, SuppressedAndUnwritableEntriesReturnFalse)
{
    // A value of -1 for kinds 3 and 7 suppresses the entry.
    EXPECT_EQ(WriteSystemLog("", "", 3, -1), FALSE);
    EXPECT_EQ(WriteSystemLog("", "", 7, -1), FALSE);
    EXPECT_FALSE(QFile::exists(path("system.log")));
    // A program folder that does not exist leaves nowhere to write, so even a normal kind 8 entry
    // returns FALSE.
    platform::overrideProgramFolder(path("missing"));
    EXPECT_EQ(WriteSystemLog("x", "", 8, 0), FALSE);
}

} // namespace

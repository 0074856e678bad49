// Appends from many threads at once must neither tear nor lose a line.
#include "LogFixture.h"

#include "engine/SystemLog.h"
#include "engine/TrapLog.h"

#include <QSet>
#include <thread>
#include <vector>

namespace {

// Eight threads of 400 lines each give 3200 lines that each log must hold at the end.
constexpr int kThreads = 8;
constexpr int kLinesEach = 400;

using ConcurrentAppendTest = LogFixture;

// Checks the byte-order mark, then decodes the bytes after it as UTF-16, halving the byte count
// into a count of code units; the text must end in CR LF, so the split leaves one empty last
// element, which is dropped.
QStringList linesOf(const QByteArray &bytes)
{
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.endsWith("\r\n"));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

TEST_F(ConcurrentAppendTest, BothLogsKeepEveryLineWhole)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i) {
                TrapSet r;
                r.m_strName = QStringLiteral("thread%1").arg(t);
                r.m_strIP = QStringLiteral("line%1").arg(i);
                // Each thread writes only its own letter, 50 to 99 of them, so a line torn by
                // another thread's bytes shows mixed letters at the check on f[4].
                r.m_strMessage = QString(50 + i % 50, QChar(u'a' + t));
                AppendTrapLog(&r);
                WriteSystemLog(r.m_strName, r.m_strIP, 5, 0);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();

    const QStringList trapLines = linesOf(bytesOf("kttrap.log"));
    const QStringList systemLines = linesOf(bytesOf("system.log"));
    ASSERT_EQ(trapLines.size(), kThreads * kLinesEach);
    ASSERT_EQ(systemLines.size(), kThreads * kLinesEach);
    QSet<QString> seen;
    for (const QString &line : trapLines) {
        const QStringList f = line.split(u'^');
        ASSERT_EQ(f.size(), 11) << line.toStdString();
        // f[2] is "threadN"; mid(6) drops "thread", leaving the thread number N.
        const int t = f[2].mid(6).toInt();
        EXPECT_EQ(f[4], QString(f[4].size(), QChar(u'a' + t)));
        // Name plus IP is unique per thread and line, so 3200 distinct keys means no line was lost
        // or written twice.
        seen.insert(f[2] + f[3]);
    }
    EXPECT_EQ(seen.size(), kThreads * kLinesEach);
    seen.clear();
    // Only if every system-log line differs does the set reach 3200, so a lost, repeated or merged
    // line fails the check.
    for (const QString &line : systemLines)
        seen.insert(line);
    EXPECT_EQ(seen.size(), kThreads * kLinesEach);
}

} // namespace

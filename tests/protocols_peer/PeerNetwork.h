#pragma once
// Each peer test runs in a network namespace of its own (ctest starts every
// test case as its own process), with its devices on loopback addresses.
// Stand-in until the shared test harness lands.
#include <QFile>
#include <QProcess>
#include <QString>

#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sched.h>
#include <unistd.h>
#include <vector>

class PeerNetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root for a network namespace of its own";
        ASSERT_EQ(unshare(CLONE_NEWNET), 0);
        // in.tftpd wants one address that is not loopback.
        for (const char *command : {"ip link set lo up", "ip addr add 127.0.0.2/8 dev lo",
                                    "ip addr add 198.18.0.1/32 dev lo", "ip -6 addr add fd00::1/128 dev lo nodad",
                                    "ip -6 addr add fd00::2/128 dev lo nodad"})
            ASSERT_EQ(system(command), 0) << command;
    }

    void TearDown() override { stopPeers(); }

    // Ends every peer program this test started.
    void stopPeers()
    {
        for (auto &process : m_processes) {
            process->kill();
            process->waitForFinished(2000);
        }
        m_processes.clear();
    }

    // Starts a peer program; it is killed when the test ends.
    QProcess &start(const QString &program, const QStringList &arguments)
    {
        m_processes.push_back(std::make_unique<QProcess>());
        QProcess &process = *m_processes.back();
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
        return process;
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

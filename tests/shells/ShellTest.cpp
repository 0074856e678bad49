#include "tests/harness/NetNamespace.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/TimeScale.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct ProgramRun
{
    bool finished = false;
    int exitCode = -1;
    QImage grab;
    QStringList qtWarnings; // stderr lines from Qt's own warnings
};

// The programs' folder; beside the test folder when the variable is missing.
QString binDir()
{
    const QString dir = qEnvironmentVariable("VELMORA_BIN_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : dir;
}

// An X server of its own for one test: Xvfb picks a free display and says
// which on its standard output.
class VirtualDisplay
{
public:
    ~VirtualDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(harness::stretchedMs(5000)))
                m_server.kill();
            m_server.waitForFinished();
        }
    }
    // Empty when Xvfb is missing or did not come up; `whyNot` says why.
    QString start(QString &whyNot)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            whyNot = QStringLiteral("Xvfb is not installed (Debian package xvfb)");
            return QString();
        }
        m_server.setProgram(xvfb);
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1024x768x24")});
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        while (m_server.waitForReadyRead(harness::stretchedMs(10000))) {
            if (m_server.canReadLine())
                return QLatin1Char(':') + QString::fromLatin1(m_server.readLine()).trimmed();
        }
        whyNot = QStringLiteral("Xvfb did not start");
        return QString();
    }

private:
    QProcess m_server;
};

// Qt's warnings name a Qt class ("QWidget::...", "QObject: ...") or a Qt
// logging category ("qt.qpa.xcb: ...").
QStringList qtWarningLines(const QByteArray &stderrText)
{
    static const QRegularExpression qtLine(QStringLiteral(R"((^|\W)(Q[A-Z]\w*|Qt|qt\.[\w.]+)\b)"));
    QStringList lines;
    for (const QByteArray &line : stderrText.split('\n')) {
        const QString text = QString::fromLocal8Bit(line);
        if (qtLine.match(text).hasMatch())
            lines << text;
    }
    return lines;
}

// Runs a program on `platform` ("offscreen", or "xcb" on `display`); with
// `grab` it saves a picture of its main window and quits by itself.
ProgramRun runProgram(const QString &name, const QString &platform, const QString &display, bool grab)
{
    ProgramRun run;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("grab.png"));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // No one is at the screen to close a message box.
    env.insert(QStringLiteral("VELMORA_MESSAGE_BOXES"), QStringLiteral("stderr"));
    if (grab)
        env.insert(QStringLiteral("VELMORA_GRAB_PNG"), png);
    process.setProcessEnvironment(env);
    process.start(binDir() + QLatin1Char('/') + name, QStringList());
    run.finished = process.waitForFinished(harness::stretchedMs(30000));
    EXPECT_TRUE(run.finished) << qPrintable(process.program()) << ": " << qPrintable(process.errorString());
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.qtWarnings = qtWarningLines(process.readAllStandardError());
    run.grab.load(png);
    return run;
}

// A window that drew anything shows more than one colour.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

struct Shell
{
    const char *program;
    bool network;    // binds the trap port: runs in a network namespace of its own
    bool hasWindow;  // shows a main window that the test hook grabs
    int minWidth;
};

void PrintTo(const Shell &shell, std::ostream *out)
{
    *out << shell.program;
}

const Shell kShells[] = {
    {"Pelwick", true, true, 400},
    // Hidden until the console asks for it; without one it says so and ends.
    {"Quorlane", false, false, 0},
    {"UnInstall", false, false, 0},
};

class Shells : public ::testing::TestWithParam<std::tuple<Shell, const char *>>
{
};

} // namespace

TEST_P(Shells, StartAndQuitCleanly)
{
    const auto &[shell, platform] = GetParam();
    // UnInstall's close request would end the consoles of parallel tests;
    // without root the consoles' runs are skipped and nothing meets.
    std::string noPrivateMemory;
    harness::enterPrivateSharedMemory(noPrivateMemory);
    std::unique_ptr<harness::NetNamespace> netns;
    if (shell.network) {
        std::string whyNot;
        netns = harness::NetNamespace::enter(whyNot);
        if (!netns)
            GTEST_SKIP() << whyNot;
    }
    VirtualDisplay xvfb;
    QString display;
    if (QLatin1String(platform) == QLatin1String("xcb")) {
        QString whyNot;
        display = xvfb.start(whyNot);
        if (display.isEmpty())
            GTEST_SKIP() << qPrintable(whyNot);
    }
    const ProgramRun run = runProgram(QLatin1String(shell.program), QLatin1String(platform), display, shell.hasWindow);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.qtWarnings.isEmpty()) << qPrintable(run.qtWarnings.join(QLatin1Char('\n')));
    if (!shell.hasWindow)
        return;
    ASSERT_FALSE(run.grab.isNull());
    EXPECT_GE(run.grab.width(), shell.minWidth);
    EXPECT_GT(colourCount(run.grab), 2);
}

INSTANTIATE_TEST_SUITE_P(Programs, Shells,
                         ::testing::Combine(::testing::ValuesIn(kShells), ::testing::Values("offscreen", "xcb")),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).program) + "_" + std::get<1>(info.param);
                         });

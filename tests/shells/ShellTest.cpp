#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun
{
    bool finished = false;
    int exitCode = -1;
    QImage grab;
};

// The programs' folder; beside the test folder when the variable is missing.
QString binDir()
{
    const QString dir = qEnvironmentVariable("VELMORA_BIN_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : dir;
}

ProgramRun runProgram(const QString &name, bool grab)
{
    ProgramRun run;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("grab.png"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    if (grab)
        env.insert(QStringLiteral("VELMORA_GRAB_PNG"), png);
    process.setProcessEnvironment(env);
    process.start(binDir() + QLatin1Char('/') + name, QStringList());
    run.finished = process.waitForFinished(30000);
    EXPECT_TRUE(run.finished) << qPrintable(process.program()) << ": " << qPrintable(process.errorString());
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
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

} // namespace

TEST(Shells, ConsoleShowsItsFrameAndQuits)
{
    const ProgramRun run = runProgram(QStringLiteral("Pelwick"), true);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.grab.isNull());
    EXPECT_GE(run.grab.width(), 400);
    EXPECT_GT(colourCount(run.grab), 2);
}

TEST(Shells, MonitorShowsItsDialogAndQuits)
{
    const ProgramRun run = runProgram(QStringLiteral("Quorlane"), true);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.grab.isNull());
    EXPECT_GT(colourCount(run.grab), 2);
}

TEST(Shells, UninstallRunsWithoutWindowAndEnds)
{
    const ProgramRun run = runProgram(QStringLiteral("UnInstall"), false);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
}

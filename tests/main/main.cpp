#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/core/Registry.h"

#include <cstdio>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never need a display; test discovery runs without ctest's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("VELMORA_SOURCE_DIR"))
        qputenv("VELMORA_SOURCE_DIR", VELMORA_DEFAULT_SOURCE_DIR);
    if (!qEnvironmentVariableIsSet("VELMORA_BIN_DIR"))
        qputenv("VELMORA_BIN_DIR", VELMORA_DEFAULT_BIN_DIR);
    // A home of the program's own, so that no test, nor a program it starts,
    // reads or changes the settings of whoever runs the tests (the registry,
    // the file dialog's history), and none sees what an earlier run left.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/velmora-test-home-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "no home for the tests: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // Registry writes a test left queued land in that home, not in a new one
    // after it is gone: every registry call first waits for them.
    platform::RegCloseKey(0);
    return result;
}

#include <QApplication>
#include <gtest/gtest.h>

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
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

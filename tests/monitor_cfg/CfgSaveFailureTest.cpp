// A save of "Quorlane.cfg" that fails is told in a box with the file and
// the reason, once for each cause, and the next save tries again.
#include "CfgGolden.h"
#include "monitor/core/CfgDocument.h"
#include "platform/core/MessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class RecordedBoxes final : public platform::MessageBoxService
{
public:
    RecordedBoxes() { platform::setMessageBoxService(this); }
    ~RecordedBoxes() override { platform::setMessageBoxService(nullptr); }
    int show(HWND, const QString &text, const QString &, UINT style) override
    {
        texts.append(text);
        styles.append(style);
        return IDOK;
    }
    QStringList texts;
    QList<UINT> styles;
};

TEST(CfgSaveFailure, IsToldOncePerCauseAndTheNextSaveTriesAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorlane.cfg"));
    CCfgDocument doc(&cfgtest::EnglishText);
    RecordedBoxes boxes;
    const auto told = [&](const char *reason) {
        return QStringLiteral("The settings could not be saved to %1: %2.").arg(path, QLatin1String(reason));
    };
    const auto clear = [&] {
        QDir(path).removeRecursively();
        QFile::remove(path);
    };
    const auto folder = [&] {
        clear();
        QDir().mkdir(path);
    };
    const auto readOnlyFile = [&] {
        clear();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner);
    };
    const struct
    {
        const char *what;
        std::function<void()> before;
        bool saved;
        QStringList boxesAfter;
    } steps[] = {
        {"a folder in the file's place", folder, false, {told("Is a directory")}},
        {"the same cause again", [] {}, false, {told("Is a directory")}},
        {"another cause", readOnlyFile, false, {told("Is a directory"), told("Permission denied")}},
        {"the cause gone", clear, true, {told("Is a directory"), told("Permission denied")}},
        {"the first cause back", folder, false,
         {told("Is a directory"), told("Permission denied"), told("Is a directory")}},
        {"a save the person asked for", [&] { doc.TellNextSaveFailure(); }, false,
         {told("Is a directory"), told("Permission denied"), told("Is a directory"), told("Is a directory")}},
    };
    doc.m_nWndWidth = 1024; // a change that must reach the file in the end
    for (const auto &step : steps) {
        step.before();
        EXPECT_EQ(bool(doc.OnSaveDocument(path)), step.saved) << step.what;
        EXPECT_EQ(boxes.texts, step.boxesAfter) << step.what;
    }
    for (UINT style : boxes.styles)
        EXPECT_EQ(style & MB_ICONMASK, UINT(MB_ICONSTOP));

    clear();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), doc.SaveBytes());
    CCfgData loaded(&cfgtest::EnglishText);
    ASSERT_EQ(loaded.LoadFile(path), CfgFileStatus::Loaded);
    EXPECT_EQ(loaded.m_nWndWidth, 1024);
}

} // namespace

#pragma once
// A list view on a document of its own, offscreen: the grid's outside world
// (document, file, console requests, Set DO dialog, shell, boxes) recorded.
#include "engine/PipeRecords.h"
#include "monitor/core/MonitorContext.h"
#include "monitor/grid/ListViews.h"
#include "platform/core/ShellService.h"
#include "tests/support/DialogDriver.h"

#include <QHeaderView>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class RecordingShell final : public platform::ShellService
{
public:
    bool open(const QString &target) override
    {
        opened.append(target);
        return true;
    }
    QStringList opened;
};

class GridFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A view of `View` (CViewOrba, ...) created on the fixture's window.
    template<typename View>
    View *makeView()
    {
        auto *view = new View;
        view->Create(QStringLiteral("View"), QRect(0, 0, 1200, 600), host.get(), context);
        return view;
    }

    static PipeDeviceRecord record(const QString &group, const QString &name, const QString &address,
                                   uint32_t type = 0x20020001, uint32_t version = 2, const QString &community = "public");
    static QHeaderView *header(CListCtrlMib &grid);
    // A real click on a header section / a drag of a section onto another.
    static void clickHeader(CListCtrlMib &grid, int column);
    static void dragHeader(CListCtrlMib &grid, int fromColumn, int toColumn);
    static QStringList columnTexts(const CListCtrlMib &grid, int column);
    static QList<int> columnTypes(const CListCtrlMib &grid);
    QString configPath() const { return dir.filePath(QStringLiteral("Quorlane.cfg")); }
    // The document as the file holds it now.
    std::unique_ptr<CCfgDocument> reloaded() const;
    // Saves a PNG of `widget` to $VELMORA_SCREENSHOTS/<name>.png when asked.
    static void screenshot(QWidget *widget, const QString &name);

    QTemporaryDir dir;
    std::unique_ptr<CCfgDocument> doc;
    MonitorContext context;
    std::unique_ptr<QWidget> host;
    RecordingShell shell;
    std::unique_ptr<dialogdriver::ScriptedMessageBoxes> boxes;
    QStringList infoRequests;
    QList<std::pair<int, int>> selections;
    QList<std::pair<QStringList, QList<CDeviceData>>> setDoDialogs;
};

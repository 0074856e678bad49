/*
 * A gtest fixture for the grid widget. SetUp creates a fresh document and scripted message boxes,
 * and wires the grid context callbacks so device-info requests, selection changes and set-DO
 * dialog openings are appended to lists the tests inspect. It then shows a 1200 by 600 host
 * widget. The helpers build pipe device records, drive the header with real mouse events, read
 * back column texts and types, reopen the saved config, and save screenshots when a folder is set.
 */
#include "GridFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

void GridFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    doc = std::make_unique<CCfgDocument>();
    boxes = std::make_unique<dialogdriver::ScriptedMessageBoxes>();
    context.document = doc.get();
    context.configPath = configPath();
    context.requestDeviceInfo = [this](const QString &address) { infoRequests.append(address); };
    context.selectionChanged = [this](int kind, int count) { selections.append({kind, count}); };
    context.openSetDo = [this](const QStringList &texts, const QList<CDeviceData> &devices) {
        setDoDialogs.append({texts, devices});
    };
    // The shell service is a fixture member, so TearDown clears it to nullptr before the member
    // goes away.
    platform::setShellService(&shell);
    host = std::make_unique<QWidget>();
    host->resize(1200, 600);
    host->show();
}

void GridFixture::TearDown()
{
    // The host is destroyed first, and its queued events are then run while the shell service and
    // scripted boxes still exist.
    host.reset();
    QCoreApplication::processEvents();
    platform::setShellService(nullptr);
    boxes.reset();
}

PipeDeviceRecord GridFixture::record(const QString &group, const QString &name, const QString &address, uint32_t type,
                                     uint32_t version, const QString &community)
{
    PipeDeviceRecord r {};
    // The record carries its own byte length, and every record gets the same write community.
    r.ipc_dwLen = sizeof r;
    SetPipeText(r.ipc_szGroup, group);
    SetPipeText(r.ipc_szName, name);
    SetPipeText(r.ipc_szIP, address);
    SetPipeText(r.ipc_szReadCommunity, community);
    SetPipeText(r.ipc_szWriteCommunity, QStringLiteral("private"));
    r.ipc_dwType = type;
    r.ipc_dwSnmpVersion = version;
    return r;
}

QHeaderView *GridFixture::header(CListCtrlMib &grid)
{
    // Returns null when the grid's current view is not a table.
    auto *table = qobject_cast<QTableView *>(grid.currentView());
    return table ? table->horizontalHeader() : nullptr;
}

void GridFixture::clickHeader(CListCtrlMib &grid, int column)
{
    QHeaderView *h = header(grid);
    // Clicks the middle of the section, in viewport coordinates.
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

void GridFixture::dragHeader(CListCtrlMib &grid, int fromColumn, int toColumn)
{
    QHeaderView *h = header(grid);
    QWidget *port = h->viewport();
    const QPoint from(h->sectionViewportPosition(fromColumn) + h->sectionSize(fromColumn) / 2, h->height() / 2);
    // The drop point is 3 pixels inside the target section's right edge.
    const QPoint to(h->sectionViewportPosition(toColumn) + h->sectionSize(toColumn) - 3, h->height() / 2);
    const auto send = [port](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // A move reports NoButton as its button while buttons still holds LeftButton, so the
        // header sees a held drag.
        QMouseEvent event(type, at, port->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(port, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Ten intermediate moves carry the pointer across, instead of one jump from press to release.
    for (int step = 1; step <= 10; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

QStringList GridFixture::columnTexts(const CListCtrlMib &grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid.GetItemCount(); ++row)
        texts.append(grid.GetItemText(row, column));
    return texts;
}

QList<int> GridFixture::columnTypes(const CListCtrlMib &grid)
{
    QList<int> types;
    for (const CColumnData &column : grid.Columns())
        types.append(column.m_iColType);
    return types;
}

std::unique_ptr<CCfgDocument> GridFixture::reloaded() const
{
    auto copy = std::make_unique<CCfgDocument>();
    // Uses EXPECT because a function that returns a value cannot use ASSERT. The reload reads only
    // what was written to the config path.
    EXPECT_TRUE(copy->OnOpenDocument(configPath()));
    return copy;
}

void GridFixture::screenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    // Does nothing unless the screenshot folder variable is set and a widget is given.
    if (folder.isEmpty() || !widget)
        return;
    widget->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

#pragma once
// The console with a map opened from a file on disk, and the hands of an
// operator on its group tree and device list: clicks, context menus, label
// edits and drags through the real widgets.
#include "ConsoleFrameFixture.h"
#include "console/TreeDialogs.h"
#include "engine/ConsoleMessages.h"
#include "engine/PelwickIds.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessagePayload.h"
#include "platform/core/ShellService.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ToolBar.h"
#include "tests/support/MapNodes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QTreeView>

class RecordedBoxes final : public platform::MessageBoxService
{
public:
    int show(HWND, const QString &text, const QString &caption, UINT) override
    {
        texts << caption + QStringLiteral(": ") + text;
        return IDOK;
    }
    QStringList texts;
};

class RecordedShell final : public platform::ShellService
{
public:
    bool open(const QString &target) override
    {
        opened << target;
        return true;
    }
    QStringList opened;
};

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

class MapViews : public ConsoleFrame
{
public:
    static Node node(uint8_t kind, uint32_t id, uint32_t parent, uint8_t level, const char *name,
                     const char *address = "?", uint8_t status = 0)
    {
        Node n = mapnodes::treeNode(kind, id, parent, level, QString::fromUtf8(name), QString::fromUtf8(address));
        n.m_cStatus = status;
        return n;
    }

protected:
    void SetUp() override
    {
        ConsoleFrame::SetUp();
        if (IsSkipped())
            return;
        platform::setMessageBoxService(&m_boxes);
        platform::setShellService(&m_shell);
        m_savedDialogs = treeDialogs();
        treeDialogs().trapHistory = [this](framework::CWnd *, const QString &address, bool acknowledge) {
            m_trapHistories << (address + (acknowledge ? QStringLiteral(" ack") : QString()));
        };
        treeDialogs().adapterLog = [this](const QString &address) { m_adapterLogs << address; };
        startConsole();
        m_frame->GetWidget()->resize(1000, 700);
        drainMonitor();
    }

    void TearDown() override
    {
        if (m_tree) {
            tree().EndEditLabelNow(TRUE);
            list().CancelEditLabel();
        }
        treeDialogs() = m_savedDialogs;
        g_nodeClipboard.clear();
        g_addDeviceList.clear();
        platform::setMessageBoxService(nullptr);
        platform::setShellService(nullptr);
        ConsoleFrame::TearDown();
    }

    // Writes `nodes` (ids of the run that saved them) to a map file and opens
    // it as the console's auto-load does.
    void openMapFile(const QList<Node> &nodes)
    {
        const QString path = QString::fromStdString(m_folder.file("site.mapv4"));
        {
            // The console's own document writes it: another document would
            // start workers of its own that outlive it.
            platform::CAutoCriticalSection lock(&g_csDocument);
            m_document->m_nodeList = nodes;
            QString error;
            const BOOL written = m_document->WriteMapFile(path, &error);
            m_document->m_nodeList.clear();
            ASSERT_TRUE(written) << qPrintable(error);
        }
        g_strMapFilePath = path;
        m_frame->PostMessage(WM_AUTOLOAD_MAP, 0, 0);
        ASSERT_TRUE(harness::pumpUntil([&] { return tree().GetCount() == UINT(nodes.size() + 1); }));
        drainMonitor();
    }

    CTreeCtrl &tree() { return m_tree->GetTreeCtrl(); }
    CListCtrl &list() { return m_list->GetListCtrl(); }

    // The live node named `name` (the first one).
    Node nodeNamed(const QString &name)
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        for (const Node &n : std::as_const(m_document->m_nodeList))
            if (n.m_strName == name)
                return n;
        return Node();
    }
    uint32_t idOf(const QString &name) { return nodeNamed(name).m_nId; }

    int treeImage(HTREEITEM item)
    {
        int image = -1, selected = -1;
        tree().GetItemImage(item, image, selected);
        return image;
    }

    // Names of the children of `item`, in tree order.
    QStringList treeChildren(HTREEITEM item)
    {
        QStringList names;
        for (HTREEITEM child = tree().GetChildItem(item); child; child = tree().GetNextSiblingItem(child))
            names << tree().GetItemText(child);
        return names;
    }

    QStringList listColumn(int column)
    {
        QStringList texts;
        for (int i = 0; i < list().GetItemCount(); ++i)
            texts << list().GetItemText(i, column);
        return texts;
    }

    int listRow(const QString &name) { return listColumn(0).indexOf(name); }

    QWidget *treeViewport() { return tree().findChild<QTreeView *>()->viewport(); }
    QWidget *listViewport() { return list().currentView()->viewport(); }

    QPoint treeLabel(HTREEITEM item)
    {
        tree().EnsureVisible(item);
        QRect label;
        tree().GetItemRect(item, &label, TRUE);
        return treeViewport()->mapFrom(&tree(), label.center());
    }
    QPoint treeIcon(HTREEITEM item)
    {
        tree().EnsureVisible(item);
        QRect label;
        tree().GetItemRect(item, &label, TRUE);
        return treeViewport()->mapFrom(&tree(), QPoint(label.left() - 10, label.center().y()));
    }
    // A click on the selected item's label would start editing it.
    void clickTree(HTREEITEM item, Qt::MouseButton button = Qt::LeftButton)
    {
        if (button == Qt::LeftButton && tree().GetSelectedItem() == item)
            return;
        QTest::mouseClick(treeViewport(), button, {}, treeLabel(item));
        if (button == Qt::LeftButton)
            harness::pumpUntil([&] { return tree().GetSelectedItem() == item; });
        harness::pumpPosted();
    }

    QPoint listLabel(int row)
    {
        list().EnsureVisible(row, FALSE);
        QRect label;
        list().GetItemRect(row, &label, LVIR_LABEL);
        return listViewport()->mapFrom(&list(), label.center());
    }
    void clickList(int row, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(listViewport(), button, modifiers, listLabel(row));
        harness::pumpPosted();
    }
    void clickHeader(int column)
    {
        QHeaderView *header = nullptr;
        for (QHeaderView *candidate : list().findChildren<QHeaderView *>())
            if (candidate->orientation() == Qt::Horizontal && candidate->isVisible())
                header = candidate;
        ASSERT_NE(header, nullptr);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        harness::pumpPosted();
    }

    // Answers the next context menu with the item `text`; `entries` gets
    // its items as "text" or "text (greyed)".
    // With `shot`, the main window with the open menu goes to the screenshots.
    void chooseInNextMenu(const QString &text, QStringList *entries = nullptr, const QString &shot = QString())
    {
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, text, entries, shot] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            timer->stop();
            timer->deleteLater();
            if (!shot.isEmpty())
                screenshot(shot, menu);
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                if (entries)
                    *entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
                if (action->text() == text && action->isEnabled())
                    chosen = action;
            }
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        timer->start();
    }

    CToolBar *toolBar() { return static_cast<CMainFrameWnd *>(m_frame)->GetToolBar(); }
    // Whether the idle update gives the button of `command` that state.
    bool buttonBecomes(UINT command, bool enabled)
    {
        return harness::pumpUntil([&] { return bool(toolBar()->IsButtonEnabled(command)) == enabled; });
    }
    // The items of the menu bar's pop-up `index` as a person opens it, as
    // "text" or "text (greyed)".
    QStringList menuBarEntries(int index)
    {
        QMenuBar *bar = static_cast<QMainWindow *>(m_frame->GetWidget())->menuBar();
        QAction *title = bar->actions().value(index);
        if (!title)
            return {};
        QWidget *active = QApplication::activeWindow();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QMenu *menu = nullptr;
        harness::pumpUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); });
        QStringList entries;
        if (!menu)
            return entries;
        // Shown: closed before, it would take the activation from the window
        // afterwards.
        QTest::qWaitForWindowExposed(menu, 30000);
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && !action->menu())
                entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
        menu->close();
        // The window is active again, so the next click gives the focus.
        harness::pumpUntil([&] { return !QApplication::activePopupWidget() && QApplication::activeWindow() == active; });
        return entries;
    }

    void useReportView()
    {
        m_list->SendMessage(WM_SET_REPORT_STYLE, 0, 0);
        harness::pumpPosted();
    }


    void deviceStatus(const char *address, int eventKind)
    {
        platform::SendMessage(m_frame->GetSafeHwnd(), WM_DEVICE_STATUS,
                              std::make_unique<QString>(QString::fromLatin1(address)), eventKind);
    }

    // The main window as a PNG in $VELMORA_SCREENSHOTS, when it is set, with
    // `popup` drawn where it stands over the window. Unless `settle`, the
    // window is taken as it is now, before the frame's blink tick can come.
    void screenshot(const QString &name, QWidget *popup = nullptr, bool settle = true)
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        if (!popup && settle)
            harness::pumpFor(std::chrono::milliseconds(100));
        QWidget *window = m_frame->GetWidget();
        QPixmap picture = window->grab();
        if (popup) {
            QPainter painter(&picture);
            painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        }
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(QDir().mkpath(folder) && picture.save(path)) << qPrintable(path);
    }

    RecordedBoxes m_boxes;
    RecordedShell m_shell;
    TreeDialogs m_savedDialogs;
    QStringList m_trapHistories;
    QStringList m_adapterLogs;
};

#pragma once
// The device list: the right pane of the main window. It shows the members
// of the document's current group with their status icons, as icons placed
// freely or as sortable rows; its structural commands run in the group tree.
// It opens the stored map at start-up and is the device monitor's source of
// device records.
#include "engine/Node.h"
#include "engine/PipeRecords.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/ControlViews.h"
#include "platform/framework/ImageList.h"

#include <memory>
#include <optional>
#include <vector>

class OrbaDocument;

// The constant name of a status; "????" outside 0 to 6.
const char *StatusName(uint8_t status);
// The status's name in the running language; "????" outside 0 to 6.
QString StatusDisplayName(uint8_t status);

class OrbaFileView : public framework::CListView
{
public:
    OrbaFileView();

    void OnInitialUpdate() override;
    void OnUpdate(framework::CView *sender, LPARAM hint, void *hintObject) override;

    // The device monitor's record of a device node; the caller sets ipc_dwLen.
    void BuildPipeDeviceRecord(const Node &node, PipeDeviceRecord &record);

    // Whether command `id` is enabled while the list is the active view;
    // nothing for commands the list leaves to others.
    std::optional<bool> IsCommandEnabled(UINT id);
    void OnUpdateCommand(framework::CCmdUI *cmdUI);

    // The control's raw input that the list handles itself.
    void OnListMouseMove(UINT flags, QPoint point);
    void OnListLButtonUp(UINT flags, QPoint point);
    // True when the key was one of the list's shortcuts.
    bool OnListChar(UINT character, UINT flags);

protected:
    CListCtrl *NewListCtrl(QWidget *parent) override;

private:
    OrbaDocument *document() const;
    bool isReport() const;
    // The item image of a node.
    static int imageOf(const Node &node);
    // The list's text of `node` in `column`.
    static QString textOf(const Node &node, int column);
    // The text of the member with `id`, read from its node; the rows keep
    // no texts of their own.
    QString memberText(uint32_t id, int column);
    void showGroupBackground();
    void sortItems();
    // Ids of the selected items, in item order.
    QList<uint32_t> selectedIds() const;
    void postToFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    LRESULT OnAutoLoadMap(WPARAM, LPARAM);
    // wParam the 8-bit address, lParam the new status.
    LRESULT OnListDeviceStatus(WPARAM wParam, LPARAM lParam);
    // wParam the group's Node, valid during the call.
    LRESULT OnListGroupStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnBlinkTick(WPARAM, LPARAM);
    // Keeps the rows whose image blinks as the list changes, so that a tick
    // touches only them.
    void watchBlinkingRows();
    LRESULT OnSetIconStyle(WPARAM, LPARAM);
    LRESULT OnSetReportStyle(WPARAM, LPARAM);
    LRESULT OnToggleListStyle(WPARAM, LPARAM);
    LRESULT OnSetBackgroundColor(WPARAM color, LPARAM);
    LRESULT OnCancelBackgroundColor(WPARAM, LPARAM);
    // wParam a QString payload, the picture's path.
    LRESULT OnSetBackgroundImage(WPARAM path, LPARAM);
    LRESULT OnCancelBackgroundImage(WPARAM, LPARAM);
    LRESULT OnArrangeIcons(WPARAM, LPARAM);

    // Mouse, keys and label edits.
    void OnDblclk(framework::NMHDR *header, LRESULT *);
    void OnRclick(framework::NMHDR *header, LRESULT *);
    void OnColumnclick(framework::NMHDR *header, LRESULT *);
    void OnBegindrag(framework::NMHDR *header, LRESULT *);
    void OnEndlabeledit(framework::NMHDR *header, LRESULT *result);
    void OnKeydown(framework::NMHDR *header, LRESULT *);

    // Commands.
    void OnCommandDelete();
    void OnCommandRename();
    void OnCommandAddGroup();
    void OnCommandAddDevice();
    void OnCommandPaste();
    void OnCommandBrowse();
    void OnCommandTrapHistory();
    void OnCommandAcknowledge();
    void OnCommandProperties();
    void OnCommandIgnore();
    // The adapter log viewer for the first selected device; without a
    // device when that is a group.
    void OnCommandAdapterLog();
    void OnCommandCopy();
    void OnCommandCut();
    void CollectSelectedDevices();

    // The device monitor's feed.
    void OnAppendToDeviceMonitor();
    LRESULT ReplyAllDeviceInfo(WPARAM, LPARAM);
    // A PipeAddressRecord payload, the request.
    LRESULT EchoDeviceInfo(WPARAM wParam, LPARAM);

    // The members' ids, in id order, with the places of their nodes in the
    // node list when the list was filled: a row's node is found at once.
    QVector<std::pair<uint32_t, uint32_t>> m_memberIndex;
    // Rows showing a blinking image or its partner, in row order; to be
    // found anew after rows came, went or moved.
    std::vector<int> m_blinkRows;
    bool m_blinkRowsKnown = false;
    bool m_blinking = false;
    CImageList m_largeImages;
    CImageList m_smallImages;
    uint32_t m_dwListStyle;
    int m_nDragItem = -1;
    std::unique_ptr<CImageList> m_pDragImage;
    int m_nDragging = 0;
    QPoint m_ptHotSpot;
    QPoint m_ptDragStart;
};

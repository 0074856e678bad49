#pragma once
// The group tree: the left pane of the main window. Its item handles are the
// nodes' ids for the whole run; building the tree after a load links the
// stored ids of the map file to them. Its selection decides the current
// group, and its root item shows the map's worst status.
#include "engine/Node.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/ControlViews.h"
#include "platform/framework/ImageList.h"

#include <QPoint>
#include <memory>
#include <optional>

class OrbaDocument;

class OrbaTreeView : public framework::CTreeView
{
public:
    OrbaTreeView();

    void OnInitialUpdate() override;
    void OnUpdate(framework::CView *sender, LPARAM hint, void *hintObject) override;

    // Whether command `id` is enabled while the tree is the active view;
    // nothing for commands the tree leaves to others.
    std::optional<bool> IsCommandEnabled(UINT id);
    void OnUpdateCommand(framework::CCmdUI *cmdUI);

    // The control's raw input that the tree handles itself.
    void OnTreeMouseMove(UINT flags, QPoint point);
    void OnTreeLButtonUp(UINT flags, QPoint point);
    // True when the key was one of the tree's shortcuts.
    bool OnTreeChar(UINT character, UINT flags);
    void OnTreeKillFocus();

protected:
    CTreeCtrl *NewTreeCtrl(QWidget *parent) override;

private:
    OrbaDocument *document() const;
    HTREEITEM root() const { return m_hRoot; }
    void InitRootItem();
    // Empties the tree down to the root item.
    void ResetTree();
    // The worst status of the level-1 nodes onto the root and the tray.
    void SetRootStatus();
    void SetDeviceItemStatus(HTREEITEM item, uint8_t status);
    void SetGroupItemStatus(HTREEITEM item, uint8_t status);
    // Kind of `item`: the root is 1, a node its kind, anything else 0.
    uint8_t KindOf(HTREEITEM item);
    static bool IsDeviceKind(uint8_t kind);

    void OnSelchanged(framework::NMHDR *, LRESULT *);
    // The selected item, or a device's group, becomes the current group.
    void TakeSelectionAsCurrentGroup();
    // Deletes items without the selection change updating the views in the
    // middle of it; the caller settles the current group afterwards.
    void DeleteItemQuietly(HTREEITEM item);
    void OnRclick(framework::NMHDR *, LRESULT *);
    void OnKeyDownNotify(framework::NMHDR *, LRESULT *);
    void ShowContextMenu(QPoint point);

    // Editing commands.
    void OnCommandDelete();
    void OnCommandRename();
    void OnBeginlabeledit(framework::NMHDR *, LRESULT *);
    void OnEndlabeledit(framework::NMHDR *, LRESULT *);
    void OnBegindrag(framework::NMHDR *, LRESULT *);
    void OnCommandAddGroup();
    void OnCommandAddDevice();
    void OnCommandPaste();
    void ResetClipboardMarks();
    void OnCommandTrapHistory();
    void OnCommandBrowse();
    void OnCommandProperties();
    // The message of the address's last unacknowledged trap of this period.
    static QString LoadTrapLogForNode(const QString &address);
    // Sends WM_DEVICE_STATUS for `address` to the main window.
    void SendDeviceStatus(const QString &address, LPARAM kind);

    LRESULT OnOpenGroup(WPARAM item, LPARAM);
    LRESULT OnDeviceInfoChanged(WPARAM, LPARAM);
    LRESULT OnSetMapTitle(WPARAM text, LPARAM);
    LRESULT OnSelectParentGroup(WPARAM, LPARAM);
    LRESULT OnDeleteSelected(WPARAM, LPARAM);
    LRESULT OnSetItemText(WPARAM text, LPARAM item);
    LRESULT OnTreeDeviceStatus(WPARAM id, LPARAM status);
    LRESULT OnTreeGroupStatus(WPARAM id, LPARAM status);
    LRESULT OnNotifyDevicesDeleted(WPARAM, LPARAM);

    HTREEITEM m_hRoot = 0;
    int m_nQuietDeletes = 0;
    int m_nDragging = 0;
    HTREEITEM m_hDragItem = 0;
    HTREEITEM m_hDropTarget = 0;
    HTREEITEM m_hDragParent = 0;
    std::unique_ptr<CImageList> m_pDragImage;
    CImageList m_images;
};

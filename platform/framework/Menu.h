#pragma once
// Menus from the menu resources (resources/menus/<id>.json), addressed by
// command id or by position (separators count), with check marks and
// enabling. A chosen item is posted as WM_COMMAND to the menu's owner.
#include "platform/core/MessageIds.h"

#include <QList>
#include <QString>
#include <memory>

class QAction;
class QJsonArray;
class QMenu;

namespace framework {

class CWnd;

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu
{
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu &) = delete;
    CMenu &operator=(const CMenu &) = delete;

    BOOL LoadMenu(UINT resourceId);
    BOOL CreatePopupMenu();
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const QString &text = QString());

    CMenu *GetSubMenu(int position) const;
    int GetMenuItemCount() const;
    // The command id at `position`; -1 for a pop-up, 0 for a separator.
    UINT GetMenuItemID(int position) const;
    // The command id of this menu's item shown by `action`; 0 for none.
    UINT CommandOf(const QAction *action) const;
    QString GetMenuString(UINT item, UINT flags) const;
    BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR newId, const QString &text);
    // Both return the previous state (MF_CHECKED / MF_GRAYED), or -1 when no item matches.
    UINT CheckMenuItem(UINT item, UINT flags);
    UINT EnableMenuItem(UINT item, UINT flags);
    UINT GetMenuState(UINT item, UINT flags) const;

    // Shows the menu at the screen point; the choice goes to `owner` as a
    // posted WM_COMMAND, or is returned with TPM_RETURNCMD.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd *owner);
    // The window that receives the commands of this menu and its pop-ups.
    void SetOwner(HWND owner);

    QMenu *GetQMenu() const { return m_menu; }

private:
    struct Item;
    Item *find(UINT item, UINT flags) const;
    void append(std::unique_ptr<Item> item);
    void load(const QJsonArray &items);

    QMenu *m_menu = nullptr;
    QList<Item *> m_items;
    HWND m_owner = 0;
};

} // namespace framework

/*
 * Builds a QMenu from a JSON menu resource or from AppendMenu calls, and keeps a parallel list of
 * Item records that tie each QAction to a command id, a separator or an owned sub-CMenu. Lookups
 * go by position or by command id, and state queries and changes read and write the item's
 * QAction. Triggering a command item posts WM_COMMAND with its id to m_owner, which SetOwner
 * passes down to pop-ups. TrackPopupMenu swaps the owner for the length of a nested modal loop.
 */
#include "platform/framework/Menu.h"

#include "platform/core/MessageTarget.h"
#include "platform/framework/ModalRun.h"
#include "platform/framework/Wnd.h"
#include "resources/Resources.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>

namespace framework {

// One entry of m_items: a separator, a pop-up owning its sub-CMenu (action is then that menu's
// menuAction), or a command item whose action m_menu created.
struct CMenu::Item
{
    UINT id = 0;
    bool separator = false;
    std::unique_ptr<CMenu> popup;
    QAction *action = nullptr;
};

CMenu::CMenu() = default;

CMenu::~CMenu()
{
    // Each pop-up's CMenu deletes its own QMenu, since addMenu does not take ownership of it.
    qDeleteAll(m_items);
    delete m_menu;
}

BOOL CMenu::CreatePopupMenu()
{
    // Calling this again keeps the existing menu and its items. AppendMenu relies on that so that
    // a bare CMenu still gets a QMenu.
    if (!m_menu)
        m_menu = new QMenu;
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT resourceId)
{
    resources::initialize();
    // For example, resource 128 reads ":/menus/128.json".
    QFile file(QStringLiteral(":/menus/%1.json").arg(resourceId));
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    if (!json.isObject())
        return FALSE;
    CreatePopupMenu();
    // A missing "items" key gives an empty array, so the result is an empty menu that still
    // returns TRUE.
    load(json.object().value(QStringLiteral("items")).toArray());
    return TRUE;
}

void CMenu::load(const QJsonArray &items)
{
    for (const QJsonValue &value : items) {
        const QJsonObject object = value.toObject();
        const QString text = object.value(QStringLiteral("text")).toString();
        // "separator" wins over "items", and "items" wins over "id". A command with no "id" gets
        // 0.
        if (object.value(QStringLiteral("separator")).toBool()) {
            AppendMenu(MF_SEPARATOR);
        } else if (object.contains(QStringLiteral("items"))) {
            auto item = std::make_unique<Item>();
            item->popup = std::make_unique<CMenu>();
            item->popup->CreatePopupMenu();
            // The pop-up's owner is not set here; append hands it this menu's owner.
            item->popup->m_menu->setTitle(text);
            item->popup->load(object.value(QStringLiteral("items")).toArray());
            append(std::move(item));
        } else {
            const auto id = static_cast<UINT>(object.value(QStringLiteral("id")).toInt());
            UINT flags = MF_STRING;
            if (object.value(QStringLiteral("checked")).toBool())
                flags |= MF_CHECKED;
            if (object.value(QStringLiteral("grayed")).toBool())
                flags |= MF_GRAYED;
            AppendMenu(flags, id, text);
        }
    }
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const QString &text)
{
    CreatePopupMenu();
    auto item = std::make_unique<Item>();
    if (flags & MF_SEPARATOR) {
        item->separator = true;
        item->action = m_menu->addSeparator();
        append(std::move(item));
        return TRUE;
    }
    item->id = static_cast<UINT>(id);
    item->action = m_menu->addAction(text);
    if (flags & MF_CHECKED) {
        item->action->setCheckable(true);
        item->action->setChecked(true);
    }
    // Either MF_GRAYED or MF_DISABLED leaves the action disabled.
    item->action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    append(std::move(item));
    return TRUE;
}

void CMenu::append(std::unique_ptr<Item> item)
{
    if (item->popup) {
        m_menu->addMenu(item->popup->m_menu);
        item->action = item->popup->m_menu->menuAction();
        // A pop-up takes the owner current at append time, and later SetOwner calls reach it
        // through the recursion.
        item->popup->SetOwner(m_owner);
    } else if (!item->separator) {
        const UINT id = item->id;
        // The lambda reads m_owner when it fires, so owner changes need no reconnect. Using m_menu
        // as the context drops the connection with the QMenu. Ids are cut to 16 bits: 0x10005
        // posts 5.
        QObject::connect(item->action, &QAction::triggered, m_menu, [this, id] {
            platform::PostMessage(m_owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        });
    }
    m_items.append(item.release());
}

UINT CMenu::CommandOf(const QAction *action) const
{
    // Only this menu's own items are searched, not its pop-ups'.
    for (const Item *item : m_items)
        if (item->action == action && !item->popup && !item->separator)
            return item->id;
    return 0;
}

void CMenu::SetOwner(HWND owner)
{
    m_owner = owner;
    for (Item *item : std::as_const(m_items)) {
        if (item->popup)
            item->popup->SetOwner(owner);
    }
}

CMenu::Item *CMenu::find(UINT item, UINT flags) const
{
    // Positions count separators and pop-ups alike. An index past the end gives null.
    if (flags & MF_BYPOSITION)
        return item < static_cast<UINT>(m_items.size()) ? m_items.at(static_cast<int>(item)) : nullptr;
    // By command: this menu first, then its pop-ups, as Windows searches.
    for (Item *entry : m_items) {
        if (!entry->popup && !entry->separator && entry->id == item)
            return entry;
    }
    for (Item *entry : m_items) {
        if (entry->popup) {
            if (Item *found = entry->popup->find(item, flags))
                return found;
        }
    }
    return nullptr;
}

CMenu *CMenu::GetSubMenu(int position) const
{
    if (position < 0 || position >= m_items.size())
        return nullptr;
    return m_items.at(position)->popup.get();
}

int CMenu::GetMenuItemCount() const
{
    return static_cast<int>(m_items.size());
}

UINT CMenu::GetMenuItemID(int position) const
{
    // Out of range reads as a pop-up would.
    if (position < 0 || position >= m_items.size())
        return static_cast<UINT>(-1);
    const Item *item = m_items.at(position);
    if (item->popup)
        return static_cast<UINT>(-1);
    return item->separator ? 0 : item->id;
}

QString CMenu::GetMenuString(UINT item, UINT flags) const
{
    const Item *entry = find(item, flags);
    return entry ? entry->action->text() : QString();
}

BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT_PTR newId, const QString &text)
{
    Item *entry = find(item, flags);
    if (!entry || entry->separator)
        return FALSE;
    if (entry->popup) {
        entry->popup->m_menu->setTitle(text);
        return TRUE;
    }
    entry->action->setText(text);
    if (newId != entry->id) {
        entry->id = static_cast<UINT>(newId);
        // This removes every connection to triggered on the action, not only the one made in
        // append, before connecting again with the new id.
        QObject::disconnect(entry->action, &QAction::triggered, nullptr, nullptr);
        const UINT id = entry->id;
        QObject::connect(entry->action, &QAction::triggered, m_menu, [this, id] {
            platform::PostMessage(m_owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        });
    }
    return TRUE;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    const Item *entry = find(item, flags);
    if (!entry)
        return static_cast<UINT>(-1);
    // A pop-up reports MF_POPUP together with its menu action's checked and enabled state.
    UINT state = entry->separator ? MF_SEPARATOR : 0;
    if (entry->action->isChecked())
        state |= MF_CHECKED;
    if (!entry->action->isEnabled())
        state |= MF_GRAYED;
    if (entry->popup)
        state |= MF_POPUP;
    return state;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    Item *entry = find(item, flags);
    if (!entry)
        return static_cast<UINT>(-1);
    const UINT previous = entry->action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    entry->action->setCheckable(true);
    // Only the MF_CHECKED bit of flags is used here; MF_BYPOSITION only steers find.
    entry->action->setChecked(flags & MF_CHECKED);
    return previous;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    Item *entry = find(item, flags);
    if (!entry)
        return static_cast<UINT>(-1);
    const UINT previous = entry->action->isEnabled() ? MF_ENABLED : MF_GRAYED;
    entry->action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return previous;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd *owner)
{
    if (!m_menu)
        return FALSE;
    // This is restored after the menu closes, so showing the menu leaves the lasting owner as it
    // was.
    const HWND previousOwner = m_owner;
    SetOwner(owner ? owner->GetSafeHwnd() : 0);
    // The choice is returned, not posted.
    if (flags & TPM_RETURNCMD)
        SetOwner(0);
    QAction *chosen = nullptr;
    // Once modal runs have ended, nothing is shown and chosen stays null, so TPM_RETURNCMD yields
    // 0.
    if (!modalRunsEnded()) {
        const QMetaObject::Connection taken =
            QObject::connect(m_menu, &QMenu::triggered, [&chosen](QAction *action) { chosen = action; });
        m_menu->popup(QPoint(x, y));
        // If popup did not make the menu visible, there is no aboutToHide to wait for.
        if (m_menu->isVisible())
            runModal(m_menu, &QMenu::aboutToHide);
        QObject::disconnect(taken);
    }
    SetOwner(previousOwner);
    if (!(flags & TPM_RETURNCMD))
        return TRUE;
    // Gives the chosen action's id among this menu's own items, and 0 when nothing was chosen or
    // no item matches.
    for (const Item *item : std::as_const(m_items)) {
        if (item->action == chosen)
            return static_cast<BOOL>(item->id);
    }
    return 0;
}

} // namespace framework

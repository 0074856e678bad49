/*
 * CListBox puts the list-box calls on a QListWidget. The constructor turns the style word into
 * Qt's selection mode, and each index-based call checks its index and then works on the items,
 * answering LB_ERR when the index is out of range. Changes the program makes run under a
 * Programmatic guard on m_programmatic, which the itemSelectionChanged handler checks before it
 * emits selChange. Sorted insertion and the searches go through shared helpers in framework, which
 * read each row's text through the accessor that textAt returns.
 */
#include "platform/framework/ListBox.h"

#include "platform/framework/StringItems.h"

using framework::kItemDataRole;
using framework::Programmatic;

CListBox::CListBox(QWidget *parent, DWORD style) : QListWidget(parent), m_style(style)
{
    // The order of the tests decides which style wins: LBS_NOSEL beats both multiple-selection
    // styles, and LBS_EXTENDEDSEL beats LBS_MULTIPLESEL when both are set.
    if (style & LBS_NOSEL)
        setSelectionMode(NoSelection);
    else if (style & LBS_EXTENDEDSEL)
        setSelectionMode(ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        setSelectionMode(MultiSelection);
    else
        setSelectionMode(SingleSelection);
    // Selection changes made by the calls below happen inside a Programmatic guard and are not
    // reported, so selChange only signals changes the user makes.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_programmatic)
            emit selChange();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit dblClk(); });
}

int CListBox::AddString(const QString &text)
{
    // addPosition picks the row from the count, the current texts and whether LBS_SORT is set.
    // InsertString then inserts there and checks the range.
    return InsertString(framework::addPosition(count(), textAt(), text, m_style & LBS_SORT), text);
}

int CListBox::InsertString(int index, const QString &text)
{
    // A negative index appends, so InsertString(-1, s) on a box of 3 items puts s at row 3.
    if (index < 0)
        index = count();
    // Inserting at count() is allowed and appends, but any index beyond it fails and inserts
    // nothing.
    if (index > count())
        return LB_ERR;
    Programmatic guard(m_programmatic);
    insertItem(index, text);
    return index;
}

int CListBox::DeleteString(UINT index)
{
    if (int(index) >= count())
        return LB_ERR;
    Programmatic guard(m_programmatic);
    delete takeItem(int(index));
    // The answer is the number of items left, for example 2 after deleting one item of 3.
    return count();
}

void CListBox::ResetContent()
{
    Programmatic guard(m_programmatic);
    clear();
}

int CListBox::GetCurSel() const
{
    // A multiple-selection box answers with its caret row, which need not be selected, or -1 when
    // there is none.
    if (multiple())
        return currentRow();
    const QList<QListWidgetItem *> items = selectedItems();
    // A single-selection box answers with the row of its selected item, or LB_ERR when nothing is
    // selected.
    return items.isEmpty() ? LB_ERR : row(items.first());
}

int CListBox::SetCurSel(int index)
{
    Programmatic guard(m_programmatic);
    // Any index outside the list, including -1, clears both the selection and the caret and
    // returns LB_ERR.
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return LB_ERR;
    }
    // ClearAndSelect makes this row the only selected one, and it also becomes the current row.
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
    return index;
}

int CListBox::GetSel(int index) const
{
    if (index < 0 || index >= count())
        return LB_ERR;
    return item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select)
{
    // SetSel works only on multiple-selection boxes. Index -1 selects or deselects every item, and
    // any other index touches only that item.
    if (!multiple() || index < -1 || index >= count())
        return LB_ERR;
    Programmatic guard(m_programmatic);
    for (int i = 0; i < count(); ++i)
        if (index == -1 || i == index)
            item(i)->setSelected(select != FALSE);
    return 0;
}

int CListBox::GetSelCount() const
{
    return multiple() ? int(selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int maxItems, int *items) const
{
    if (!multiple())
        return LB_ERR;
    int n = 0;
    // Collection stops after maxItems entries, so `items` must have room for at least that many.
    // The answer is the number written, in ascending row order.
    for (int i = 0; i < count() && n < maxItems; ++i)
        if (item(i)->isSelected())
            items[n++] = i;
    return n;
}

int CListBox::GetText(int index, QString &text) const
{
    if (index < 0 || index >= count())
        return LB_ERR;
    text = item(index)->text();
    // The length counts QString characters, the same count that GetTextLen gives.
    return int(text.size());
}

QString CListBox::GetText(int index) const
{
    QString text;
    GetText(index, text);
    return text;
}

int CListBox::GetTextLen(int index) const
{
    return (index < 0 || index >= count()) ? LB_ERR : int(item(index)->text().size());
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    if (index < 0 || index >= count())
        return LB_ERR;
    // Item data is kept in the item's kItemDataRole as a qulonglong, which GetItemData reads back.
    item(index)->setData(kItemDataRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int index) const
{
    // A bad index returns LB_ERR converted to DWORD_PTR. That value looks the same as item data
    // that was stored with it.
    if (index < 0 || index >= count())
        return DWORD_PTR(LB_ERR);
    return DWORD_PTR(item(index)->data(kItemDataRole).toULongLong());
}

std::function<QString(int)> CListBox::textAt() const
{
    // The accessor captures this and reads rows live. It is used within the same call that creates
    // it.
    return [this](int i) { return item(i)->text(); };
}

int CListBox::find(int startAfter, const QString &text, bool exact) const
{
    return framework::findString(count(), textAt(), startAfter, text, exact);
}

int CListBox::FindString(int startAfter, const QString &text) const
{
    return find(startAfter, text, false);
}

int CListBox::FindStringExact(int startAfter, const QString &text) const
{
    return find(startAfter, text, true);
}

int CListBox::SelectString(int startAfter, const QString &text)
{
    // SelectString refuses multiple-selection boxes. It uses the non-exact search and selects
    // through SetCurSel, so no selChange is emitted.
    if (multiple())
        return LB_ERR;
    const int index = find(startAfter, text, false);
    if (index != LB_ERR)
        SetCurSel(index);
    return index;
}

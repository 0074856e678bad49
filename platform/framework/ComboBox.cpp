/*
 * Gives QComboBox the Windows combo box calls, returning CB_ERR for bad indexes, and turns Qt's
 * signals into selChange and editChange for user actions only. Each method that changes the items
 * or the selection holds m_programmatic through a Programmatic guard, and the currentIndexChanged
 * handler checks that flag before it emits selChange. Sorting and searching go to the shared
 * string-item helpers through textAt.
 */
#include "platform/framework/ComboBox.h"

#include "platform/framework/StringItems.h"

#include <QKeyEvent>
#include <QLineEdit>

using framework::kItemDataRole;
using framework::Programmatic;

CComboBox::CComboBox(QWidget *parent, DWORD style) : QComboBox(parent), m_style(style)
{
    const DWORD type = style & CBS_TYPEMASK;
    if (type == CBS_DROPDOWN || type == CBS_SIMPLE) {
        setEditable(true);
        // With this, Enter in the edit field does not add the typed text as an item. Turning off
        // the completer means no text is filled in that the user did not type.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        // textEdited fires only for user edits and not for setText, so SetWindowText sends no
        // editChange.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit editChange(); });
    }
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_programmatic)
            emit selChange();
    });
}

int CComboBox::AddString(const QString &text)
{
    return InsertString(framework::addPosition(count(), textAt(), text, m_style & CBS_SORT), text);
}

int CComboBox::InsertString(int index, const QString &text)
{
    // Any negative index appends. An index past the end gives CB_ERR, while an index equal to
    // count appends.
    if (index < 0)
        index = count();
    if (index > count())
        return CB_ERR;
    Programmatic guard(m_programmatic);
    // Remembered so that, if Qt selects the new item in a box that had no selection, the selection
    // can be cleared again.
    const int current = currentIndex();
    insertItem(index, text);
    // Adding to a box never selects anything, unlike a plain QComboBox.
    if (current < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
    return index;
}

int CComboBox::DeleteString(UINT index)
{
    // The UINT is read as an int. Removing the current item leaves no selection instead of moving
    // it to a neighbour.
    if (int(index) >= count())
        return CB_ERR;
    Programmatic guard(m_programmatic);
    const bool wasCurrent = currentIndex() == int(index);
    removeItem(int(index));
    if (wasCurrent)
        setCurrentIndex(-1);
    return count();
}

void CComboBox::ResetContent()
{
    Programmatic guard(m_programmatic);
    clear();
    // An editable box also loses its typed text.
    if (isEditable())
        lineEdit()->clear();
}

int CComboBox::SetCurSel(int index)
{
    Programmatic guard(m_programmatic);
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        if (isEditable())
            lineEdit()->clear();
        return CB_ERR;
    }
    setCurrentIndex(index);
    return index;
}

int CComboBox::GetLBText(int index, QString &text) const
{
    if (index < 0 || index >= count())
        return CB_ERR;
    text = itemText(index);
    return int(text.size());
}

QString CComboBox::GetLBText(int index) const
{
    QString text;
    GetLBText(index, text);
    return text;
}

int CComboBox::GetLBTextLen(int index) const
{
    if (index < 0 || index >= count())
        return CB_ERR;
    return int(itemText(index).size());
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    if (index < 0 || index >= count())
        return CB_ERR;
    // Stored as a qulonglong under kItemDataRole, and GetItemData reads it back the same way.
    setItemData(index, QVariant::fromValue<qulonglong>(data), kItemDataRole);
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    if (index < 0 || index >= count())
        return DWORD_PTR(CB_ERR);
    return DWORD_PTR(itemData(index, kItemDataRole).toULongLong());
}

std::function<QString(int)> CComboBox::textAt() const
{
    // Captures this, so the function must not outlive the box. The callers here use it at once.
    return [this](int i) { return itemText(i); };
}

int CComboBox::find(int startAfter, const QString &text, bool exact) const
{
    return framework::findString(count(), textAt(), startAfter, text, exact);
}

int CComboBox::FindString(int startAfter, const QString &text) const
{
    return find(startAfter, text, false);
}

int CComboBox::FindStringExact(int startAfter, const QString &text) const
{
    return find(startAfter, text, true);
}

int CComboBox::SelectString(int startAfter, const QString &text)
{
    const int index = find(startAfter, text, false);
    // When nothing matches, the current selection stays as it was.
    if (index != CB_ERR)
        SetCurSel(index);
    return index;
}

void CComboBox::SetWindowText(const QString &text)
{
    if (isEditable())
        lineEdit()->setText(text);
}

BOOL CComboBox::LimitText(int nChars)
{
    if (!isEditable())
        return FALSE;
    // A limit of zero or less gives 32767 characters.
    lineEdit()->setMaxLength(nChars > 0 ? nChars : 32767);
    return TRUE;
}

int CComboBox::SetExtendedUI(BOOL extended)
{
    // Only changes how keyPressEvent treats the down arrow; it always returns 0.
    m_extendedUi = extended != FALSE;
    return 0;
}

void CComboBox::ShowDropDown(BOOL show)
{
    if (show)
        showPopup();
    else
        hidePopup();
}

void CComboBox::keyPressEvent(QKeyEvent *e)
{
    // With the extended interface the down arrow opens the list instead of
    // stepping through it.
    if (m_extendedUi && !m_dropped && e->key() == Qt::Key_Down && !(e->modifiers() & Qt::AltModifier)) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void CComboBox::showPopup()
{
    // m_dropped is kept by these two overrides, so GetDroppedState and the down-arrow test follow
    // ShowDropDown as well as popups the user opens.
    m_dropped = true;
    QComboBox::showPopup();
}

void CComboBox::hidePopup()
{
    m_dropped = false;
    QComboBox::hidePopup();
}

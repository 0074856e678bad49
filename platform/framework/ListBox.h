#pragma once
// List box: a list of texts with item data, single or multiple selection,
// optionally kept in text order (LBS_SORT).
#include "platform/framework/WindowStyles.h"

#include <functional>

#include <QListWidget>

constexpr int LB_ERR = -1;

class CListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit CListBox(QWidget *parent = nullptr, DWORD style = LBS_NOTIFY);

    DWORD GetStyle() const { return m_style; }

    int AddString(const QString &text);
    int InsertString(int index, const QString &text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const { return count(); }

    // Single-selection boxes.
    int GetCurSel() const;
    int SetCurSel(int index);
    // Multiple-selection boxes.
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE); // -1 means every item
    int GetSelCount() const;
    int GetSelItems(int maxItems, int *items) const;

    int GetText(int index, QString &text) const;
    QString GetText(int index) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;

    // As the combo box: start after `startAfter`, wrap, ignore case.
    int FindString(int startAfter, const QString &text) const;
    int FindStringExact(int startAfter, const QString &text) const;
    int SelectString(int startAfter, const QString &text);

signals:
    void selChange(); // LBN_SELCHANGE: the user changed the selection
    void dblClk();    // LBN_DBLCLK

private:
    std::function<QString(int)> textAt() const;
    int find(int startAfter, const QString &text, bool exact) const;
    bool multiple() const { return m_style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

    DWORD m_style;
    bool m_programmatic = false;
};

#pragma once
// Combo box: a drop-down list (CBS_DROPDOWNLIST) or an editable drop-down
// (CBS_DROPDOWN), optionally kept in text order (CBS_SORT).
#include "platform/framework/WindowStyles.h"

#include <functional>

#include <QComboBox>

constexpr int CB_ERR = -1;

class CComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBox(QWidget *parent = nullptr, DWORD style = CBS_DROPDOWNLIST);

    DWORD GetStyle() const { return m_style; }

    // Returns the new item's index; sorted boxes place it in text order
    // (without regard to case), after equal texts.
    int AddString(const QString &text);
    // -1 appends; never sorts.
    int InsertString(int index, const QString &text);
    // Returns the number of items left, or CB_ERR.
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const { return count(); }

    int GetCurSel() const { return currentIndex(); }
    // -1 clears the selection (and an editable box's text); returns the
    // index, or CB_ERR for -1 and for an index out of range.
    int SetCurSel(int index);

    int GetLBText(int index, QString &text) const;
    QString GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;

    // Searches start after `startAfter` and wrap around; -1 searches the
    // whole list from the top. Comparisons ignore case. FindString and
    // SelectString match prefixes, FindStringExact whole texts.
    int FindString(int startAfter, const QString &text) const;
    int FindStringExact(int startAfter, const QString &text) const;
    int SelectString(int startAfter, const QString &text);

    QString GetWindowText() const { return currentText(); }
    void SetWindowText(const QString &text);
    BOOL LimitText(int nChars);

    int SetExtendedUI(BOOL extended = TRUE);
    BOOL GetExtendedUI() const { return m_extendedUi ? TRUE : FALSE; }
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const { return m_dropped ? TRUE : FALSE; }

signals:
    void selChange();  // CBN_SELCHANGE: the user chose another item
    void editChange(); // CBN_EDITCHANGE: the user changed an editable box's text

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showPopup() override;
    void hidePopup() override;

private:
    std::function<QString(int)> textAt() const;
    int find(int startAfter, const QString &text, bool exact) const;

    DWORD m_style;
    bool m_programmatic = false;
    bool m_extendedUi = false;
    bool m_dropped = false;
};

#pragma once
// Edit control: single-line or multi-line (ES_MULTILINE), with the Windows
// text limit, password, digits-only and read-only behaviours.
#include "platform/framework/WindowStyles.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class CEdit : public QWidget
{
    Q_OBJECT
public:
    explicit CEdit(QWidget *parent = nullptr, DWORD style = ES_AUTOHSCROLL);

    DWORD GetStyle() const { return m_style; }
    void ModifyStyle(DWORD remove, DWORD add);

    void SetWindowText(const QString &text);
    QString GetWindowText() const;
    int GetWindowTextLength() const { return int(GetWindowText().size()); }

    // Limits what the user can type or paste; text set by SetWindowText is
    // not cut, as on Windows. 0 restores the default limit.
    void LimitText(int nChars = 0);
    void SetLimitText(int nChars) { LimitText(nChars); }
    int GetLimitText() const { return m_limit; }

    void SetReadOnly(BOOL readOnly = TRUE);
    BOOL IsReadOnly() const { return (m_style & ES_READONLY) ? TRUE : FALSE; }
    // 0 shows the text in clear.
    void SetPasswordChar(QChar ch);

    void SetSel(int start, int end);
    void ReplaceSel(const QString &text);
    int GetLineCount() const;
    QString GetLine(int line) const;
    // Hides the edit and deletes it once control returns to the event loop.
    void DestroyWindow();
    bool isDestroyed() const { return m_destroyed; }

    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_text; }
    QWidget *editor() const;

signals:
    void changed();    // EN_CHANGE: every change, the program's own too
    void gotFocus();   // EN_SETFOCUS
    void lostFocus();  // EN_KILLFOCUS

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class EditInputFilter;
    friend class EditText;
    void applyStyle();
    bool acceptsEdit(const QString &before, const QString &after) const;
    QString filterInsert(const QString &inserted, int selectedLength) const;

    DWORD m_style;
    int m_limit;
    bool m_settingText = false;
    bool m_destroyed = false;
    QString m_lastText;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

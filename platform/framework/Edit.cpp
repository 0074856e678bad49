/*
 * Wraps either a single-line QLineEdit or a multi-line QPlainTextEdit in one CEdit widget, chosen
 * once by ES_MULTILINE, and holds both to a character limit and, under ES_NUMBER, to digits for
 * what the user types or pastes. The single-line editor judges each whole edit through
 * EditInputFilter against m_lastText. The multi-line editor filters keystrokes and pasted text
 * through filterInsert before they land. m_settingText marks changes made by the program, so that
 * neither path cuts or refuses them, and the setters emit changed themselves. Style bits live in
 * m_style, and applyStyle pushes them onto the inner editor.
 */
#include "platform/framework/Edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>

namespace {

// Windows' default limit of a single-line edit.
constexpr int kDefaultLimit = 30000;

// Counts the characters outside '0'..'9'. acceptsEdit compares the count before and after an edit,
// so non-digits that are already there may stay. Example: "12a" counts 1 and "12ab" counts 2, so
// that edit is refused; "1a" counts 1, so that edit is accepted.
int countNonDigits(const QString &text)
{
    int n = 0;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            ++n;
    return n;
}

} // namespace

// The multi-line editor filters what is typed or pasted before it lands.
class EditText : public QPlainTextEdit
{
public:
    explicit EditText(CEdit *edit) : QPlainTextEdit(edit), m_edit(edit) {}

protected:
    // Only printable text is filtered, so Backspace, arrows and shortcuts pass untouched. If
    // filtering would change the typed text at all, the whole key is dropped. Example: with limit
    // 5 and text "abcde" and no selection, the room is 0, so filterInsert returns "" and "x" is
    // dropped.
    void keyPressEvent(QKeyEvent *e) override
    {
        const QString text = e->text();
        const bool typing = !text.isEmpty() && text.at(0).isPrint();
        if (typing && m_edit->filterInsert(text, selectedLength()) != text)
            return;
        QPlainTextEdit::keyPressEvent(e);
    }
    // Pasted or dropped text is cut to the room that is left rather than refused; data with no
    // text is ignored.
    void insertFromMimeData(const QMimeData *source) override
    {
        if (source->hasText())
            textCursor().insertText(m_edit->filterInsert(source->text(), selectedLength()));
    }

private:
    // The selection is replaced by the insert, so filterInsert counts its characters as free room.
    int selectedLength() const { return int(textCursor().selectedText().size()); }
    CEdit *m_edit;
};

// Judges each user edit of the single-line editor against the text it had
// before, so text set by the program is never cut or refused.
class EditInputFilter : public QValidator
{
public:
    explicit EditInputFilter(CEdit *edit) : QValidator(edit), m_edit(edit) {}
    // Invalid makes QLineEdit keep its previous text. m_lastText is that text, because the
    // textChanged connection records every accepted change. A single-line paste over the limit is
    // therefore refused whole, not cut.
    State validate(QString &input, int &) const override
    {
        if (m_edit->m_settingText)
            return Acceptable;
        return m_edit->acceptsEdit(m_edit->m_lastText, input) ? Acceptable : Invalid;
    }

private:
    CEdit *m_edit;
};

CEdit::CEdit(QWidget *parent, DWORD style) : QWidget(parent), m_style(style), m_limit(kDefaultLimit)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // ES_AUTOHSCROLL on a multi-line edit turns wrapping off; without it, lines wrap at the
    // widget's width.
    if (style & ES_MULTILINE) {
        m_text = new EditText(this);
        m_text->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        layout->addWidget(m_text);
        connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_settingText)
                emit changed();
        });
    } else {
        m_line = new QLineEdit(this);
        m_line->setValidator(new EditInputFilter(this));
        layout->addWidget(m_line);
        // Tracks every change, the program's own too, so the validator's "before" text is always
        // current.
        connect(m_line, &QLineEdit::textChanged, this, [this](const QString &text) { m_lastText = text; });
        // textEdited fires only for user edits; the program's setters emit changed themselves.
        connect(m_line, &QLineEdit::textEdited, this, [this] { emit changed(); });
    }
    // The filter turns the inner editor's focus events into gotFocus and lostFocus. The proxy
    // passes focus given to the CEdit on to the editor.
    editor()->installEventFilter(this);
    setFocusProxy(editor());
    applyStyle();
}

QWidget *CEdit::editor() const
{
    // Exactly one of the two editors exists after construction.
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_text);
}

// ES_MULTILINE is cleared and then set again from whether m_text exists, so adding or removing it
// has no effect. Example: a single-line edit given ES_MULTILINE|ES_READONLY gains only
// ES_READONLY.
void CEdit::ModifyStyle(DWORD remove, DWORD add)
{
    // Single or multiple lines are fixed when the edit is made.
    m_style = ((m_style & ~remove) | add) & ~ES_MULTILINE;
    if (m_text)
        m_style |= ES_MULTILINE;
    applyStyle();
}

// A multi-line edit takes only read-only. Alignment and password apply to the single-line editor,
// and ES_CENTER wins over ES_RIGHT.
void CEdit::applyStyle()
{
    const bool readOnly = m_style & ES_READONLY;
    Qt::Alignment align = Qt::AlignLeft;
    if (m_style & ES_CENTER)
        align = Qt::AlignHCenter;
    else if (m_style & ES_RIGHT)
        align = Qt::AlignRight;
    if (m_line) {
        m_line->setReadOnly(readOnly);
        m_line->setEchoMode((m_style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        m_line->setAlignment(align | Qt::AlignVCenter);
    } else {
        m_text->setReadOnly(readOnly);
    }
}

void CEdit::SetWindowText(const QString &text)
{
    // Raised so that the validator accepts text over the limit or with non-digits, and so that the
    // multi-line handler does not emit a second changed.
    m_settingText = true;
    if (m_line)
        m_line->setText(text);
    else
        m_text->setPlainText(text);
    m_lastText = text;
    m_settingText = false;
    // Windows reports a change for text set by the program too.
    emit changed();
}

QString CEdit::GetWindowText() const
{
    return m_line ? m_line->text() : m_text->toPlainText();
}

void CEdit::LimitText(int nChars)
{
    // Zero or a negative value restores 30000. Longer text that is already there is not cut.
    m_limit = nChars > 0 ? nChars : kDefaultLimit;
}

void CEdit::SetReadOnly(BOOL readOnly)
{
    if (readOnly)
        m_style |= ES_READONLY;
    else
        m_style &= ~ES_READONLY;
    applyStyle();
}

void CEdit::SetPasswordChar(QChar ch)
{
    // Only whether ch is null matters; the character itself is not used, and QLineEdit shows its
    // own mask.
    if (ch.isNull())
        m_style &= ~ES_PASSWORD;
    else
        m_style |= ES_PASSWORD;
    applyStyle();
}

// (0, -1) selects all, a start of -1 collapses to the caret, and any negative end means the text's
// end. Both ends are clamped to the length. Example: with 10 characters, SetSel(3, -1) selects
// 3..10.
void CEdit::SetSel(int start, int end)
{
    const int len = GetWindowTextLength();
    if (start == 0 && end == -1)
        end = len;
    if (start < 0) { // -1 removes the selection
        start = end = (m_line ? m_line->cursorPosition() : m_text->textCursor().position());
    }
    start = qBound(0, start, len);
    end = qBound(0, end < 0 ? len : end, len);
    if (m_line) {
        m_line->setSelection(start, end - start);
    } else {
        QTextCursor cursor = m_text->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        m_text->setTextCursor(cursor);
    }
}

void CEdit::ReplaceSel(const QString &text)
{
    // Raised so that the inserted text bypasses the limit and the digit check.
    m_settingText = true;
    if (m_line) {
        m_line->insert(text);
        m_lastText = m_line->text();
    } else {
        m_text->textCursor().insertText(text);
        // Scrolls so that the caret after the inserted text is in view.
        m_text->ensureCursorVisible();
    }
    m_settingText = false;
    emit changed();
}

int CEdit::GetLineCount() const
{
    // Counts blocks, which are lines ended by a newline; lines that only wrap are not counted.
    return m_line ? 1 : m_text->document()->blockCount();
}

QString CEdit::GetLine(int line) const
{
    if (m_line)
        return line == 0 ? m_line->text() : QString();
    const QTextBlock block = m_text->document()->findBlockByNumber(line);
    return block.isValid() ? block.text() : QString();
}

void CEdit::DestroyWindow()
{
    // Lets a holder of the pointer, such as ItemControl::openEditor, see that the edit is going
    // before deleteLater takes effect.
    m_destroyed = true;
    hide();
    deleteLater();
}

bool CEdit::acceptsEdit(const QString &before, const QString &after) const
{
    // An edit over the limit is refused only if it makes the text longer, so text set over the
    // limit can still be shortened. Example: with limit 5, going from "abcdefg" to "abcdef" is
    // accepted, but going from "abc" to "abcdef" is refused.
    if (after.size() > m_limit && after.size() > before.size())
        return false;
    if ((m_style & ES_NUMBER) && countNonDigits(after) > countNonDigits(before))
        return false;
    return true;
}

// Drops non-digits under ES_NUMBER, then cuts to the room, which is the limit minus the length
// that stays. Example: with limit 10, length 8 and 3 selected, the room is 5, so "1234567" becomes
// "12345".
QString CEdit::filterInsert(const QString &inserted, int selectedLength) const
{
    QString out;
    for (QChar c : inserted)
        if (!(m_style & ES_NUMBER) || (c >= u'0' && c <= u'9'))
            out += c;
    const int room = qMax(0, m_limit - (GetWindowTextLength() - selectedLength));
    if (out.size() > room)
        out.truncate(room);
    return out;
}

bool CEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor()) {
        if (event->type() == QEvent::FocusIn)
            emit gotFocus();
        else if (event->type() == QEvent::FocusOut)
            emit lostFocus();
    }
    // Returns the base result, so focus events are never swallowed.
    return QWidget::eventFilter(watched, event);
}

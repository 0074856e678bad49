#pragma once
// Drives the programs' dialogs in GUI tests the way a person would: real
// clicks on the real widgets, text typed key by key, items chosen from the
// opened list. Controls are addressed by their template ids.
//
//   dialogdriver::ScriptedMessageBoxes boxes;   // no box ever waits for a person
//   boxes.answerNext(IDYES);
//   MyDialog dialog;                             // a CDialog on its template
//   const INT_PTR result = dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
//       d.setText(IDC_NAME, "UPS 1");
//       d.setChecked(IDC_ENABLE, true);
//       d.selectCombo(IDC_KIND, "ATS");
//       dialogdriver::NextModal confirm([](dialogdriver::DialogDriver &c) { c.click(IDOK); });
//       d.click(IDC_MORE);                       // returns once the dialog it opens has ended
//       d.screenshot("my-dialog");
//       d.click(IDOK);
//   });
//
// A modeless dialog: `open(dialog, id)`, then `DialogDriver d(dialog)`.
// Every action fails the test (and does nothing) when its control is
// missing, hidden or disabled, or cannot take it, as a person could not
// do it either. GUI thread only.
#include "platform/core/MessageBoxService.h"
#include "platform/framework/Dialog.h"

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace dialogdriver {

// Answers the programs' message boxes from a queue of answers and keeps
// every box asked, from any thread. Installed while it lives.
class ScriptedMessageBoxes final : public platform::MessageBoxService
{
public:
    struct Box
    {
        QString text;
        QString caption;
        UINT style = 0;
    };

    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;

    // The answer (IDOK, IDCANCEL, IDYES, IDNO) to the next box not yet
    // answered. A box without a queued answer gets its default button.
    // `whileShown` runs first, while the box is open: what another program
    // does while the user reads it.
    void answerNext(int answer, std::function<void()> whileShown = {});
    QList<Box> boxes() const;
    QStringList texts() const;

    int show(HWND owner, const QString &text, const QString &caption, UINT style) override;

private:
    platform::MessageBoxService *m_previous;
    mutable QMutex m_mutex;
    struct Answer
    {
        int answer;
        std::function<void()> whileShown;
    };
    QList<Answer> m_answers;
    QList<Box> m_boxes;
};

class DialogDriver
{
public:
    // Drives the open window of `dialog`, or any open dialog window.
    explicit DialogDriver(framework::CDialog &dialog);
    explicit DialogDriver(QWidget *window);

    QWidget *window() const { return m_window; }
    // The control `id`; null, and the test fails, when there is none.
    QWidget *control(int id) const;

    // A left click in the middle of the control.
    void click(int id);
    // Clicks into the edit (or editable combo box), selects all and types
    // `text` over it; the edit's limits and filters apply as to a person.
    // Characters beyond Latin-1 come as an input method commits them.
    void setText(int id, const QString &text);
    // Clicks the check box or radio button unless it already shows `checked`.
    void setChecked(int id, bool checked);
    // Opens the combo box's list and chooses the item by index or exact text.
    void selectCombo(int id, int index);
    void selectCombo(int id, const QString &text);
    // Clicks a row of a list box or list control; with `add`, a Ctrl+click
    // that adds it to a multiple selection.
    void selectListItem(int id, int row, bool add = false);

    // What the control shows: an edit's text, a caption, a combo box's current text.
    QString text(int id) const;
    bool isChecked(int id) const;
    int comboSelection(int id) const; // -1 for none
    QStringList comboItems(int id) const;
    QList<int> listSelection(int id) const; // rows, ascending
    bool isEnabled(int id) const;
    bool isVisible(int id) const;

    // The window as a PNG file at `path`; false when it cannot be written.
    bool saveScreenshot(const QString &path) const;
    // When VELMORA_SCREENSHOTS names a folder: the window as <name>.png
    // there; returns the file's path, or empty when not asked for.
    QString screenshot(const QString &name) const;

private:
    QWidget *usable(int id, const char *action) const;

    QPointer<QWidget> m_window;
};

// Steps for the next modal dialog that opens while this object lives (one a
// click opens, say): they run inside its modal loop once it shows. When it is
// still open a few seconds after the steps, the test fails and the dialog is
// cancelled, so no test hangs on it. The test fails when none opened.
class NextModal
{
public:
    using Steps = std::function<void(DialogDriver &)>;
    explicit NextModal(Steps steps);
    ~NextModal();
    NextModal(const NextModal &) = delete;
    NextModal &operator=(const NextModal &) = delete;

    bool ran() const { return m_ran; }

private:
    friend INT_PTR runModal(framework::CDialog &, const NextModal::Steps &);
    NextModal(Steps steps, framework::CDialog *expected);
    void poll();

    Steps m_steps;
    framework::CDialog *m_expected = nullptr;
    QPointer<QWidget> m_before;
    std::unique_ptr<QTimer> m_timer;
    bool m_ran = false;
};

// Runs `dialog` modally (DoModal) with `steps` as a NextModal; returns DoModal's result.
INT_PTR runModal(framework::CDialog &dialog, const NextModal::Steps &steps);

// Creates `dialog` modeless from template `templateId` (or the template set
// on it) and waits until it is on screen; false when it cannot be created.
bool open(framework::CDialog &dialog, UINT templateId, framework::CWnd *parent = nullptr);

// A dialog template from a JSON file, for templates that only tests use
// (give it to the dialog with SetTemplate).
std::optional<framework::DialogTemplate> templateFromFile(const QString &path);

} // namespace dialogdriver

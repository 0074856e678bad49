/*
 * Drives dialogs in GUI tests through the same mouse, key and input-method events a person would
 * produce, and reports misuse as test failures instead of crashing. ScriptedMessageBoxes stands in
 * for the platform message-box service while it lives: it records every box and hands out queued
 * answers, oldest first. DialogDriver finds controls by id in one dialog window, refuses hidden or
 * disabled ones, then acts through QTest. NextModal polls on a timer for a newly opened modal
 * window, runs its steps on it through a DialogDriver, and cancels the window if it stays open too
 * long; runModal wraps DoModal with it.
 */
#include "tests/support/DialogDriver.h"

#include "platform/framework/ComboBox.h"
#include "platform/framework/DialogResource.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/WidgetText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace dialogdriver {

namespace {

// How long a dialog may stay open once its steps are done before the test
// gives up on it; long enough for a reply the dialog waits for.
constexpr int kGraceMs = 5000;
// NextModal's timer checks for a new modal window at this interval, in milliseconds.
constexpr int kPollMs = 10;

// A CListCtrl is not itself an item view, so the view it currently shows is used. A control that
// is an item view is returned as it is, and anything else gives null.
QAbstractItemView *itemViewOf(QWidget *control)
{
    if (auto *list = qobject_cast<CListCtrl *>(control))
        return list->currentView();
    return qobject_cast<QAbstractItemView *>(control);
}

// Where a person clicks: a check box or radio button takes clicks only on
// its box and its text, not on the rest of its rectangle.
QPoint clickPoint(QWidget *control)
{
    // The qobject_cast result only serves as a yes/no test here.
    const bool radio = qobject_cast<QRadioButton *>(control);
    if (!radio && !qobject_cast<QCheckBox *>(control))
        return control->rect().center();
    // The option carries the control's state and text so the style computes the indicator
    // rectangle where it actually draws it. A check box, for example, is clicked at the centre of
    // SE_CheckBoxIndicator.
    QStyleOptionButton option;
    option.initFrom(control);
    option.text = static_cast<QAbstractButton *>(control)->text();
    return control->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, control)
        .center();
}

// Null for a read-only CEdit, a non-editable combo box and every other control; setText reports
// that as a failure.
QWidget *typingTarget(QWidget *control)
{
    if (auto *edit = qobject_cast<CEdit *>(control))
        return edit->IsReadOnly() ? nullptr : edit->editor();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return nullptr;
}

// Ends a dialog that outstayed its steps the way its Cancel would.
void cancel(QWidget *window)
{
    // A framework dialog is ended through EndDialog, so its DoModal returns IDCANCEL. A plain
    // QDialog is rejected, and any other window is closed.
    if (auto *dialog = dynamic_cast<framework::CDialog *>(framework::CWnd::OwnerOf(window)))
        dialog->EndDialog(IDCANCEL);
    else if (auto *plain = qobject_cast<QDialog *>(window))
        plain->reject();
    else
        window->close();
}

} // namespace

// ------------------------------------------------------------ message boxes

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(&platform::messageBoxes())
{
    // The constructor saved the earlier service and the destructor puts it back. Nested instances
    // therefore restore the right service only when they are destroyed in the reverse order of
    // their creation.
    platform::setMessageBoxService(this);
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    platform::setMessageBoxService(m_previous);
}

void ScriptedMessageBoxes::answerNext(int answer, std::function<void()> whileShown)
{
    QMutexLocker lock(&m_mutex);
    // Each box shown later takes the oldest queued answer.
    m_answers << Answer{answer, std::move(whileShown)};
}

QList<ScriptedMessageBoxes::Box> ScriptedMessageBoxes::boxes() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy taken under the mutex, so the caller can iterate it while more boxes are
    // being recorded.
    return m_boxes;
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList texts;
    for (const Box &box : boxes())
        texts << box.text;
    return texts;
}

// Every box is recorded. When no answer is queued, the box gets platform::defaultAnswer for its
// style.
int ScriptedMessageBoxes::show(HWND, const QString &text, const QString &caption, UINT style)
{
    Answer next{platform::defaultAnswer(style), {}};
    {
        QMutexLocker lock(&m_mutex);
        m_boxes << Box{text, caption, style};
        if (!m_answers.isEmpty())
            next = m_answers.takeFirst();
    }
    // The callback runs after the lock is released, so it can call answerNext or boxes without
    // deadlocking on the non-recursive mutex.
    if (next.whileShown)
        next.whileShown();
    return next.answer;
}

// ------------------------------------------------------------ driver

DialogDriver::DialogDriver(framework::CDialog &dialog) : m_window(dialog.GetWidget())
{
    // A constructor cannot return early, so the check only records the failure; control() copes
    // with a null window.
    EXPECT_TRUE(m_window) << "the dialog has no window";
}

DialogDriver::DialogDriver(QWidget *window) : m_window(window)
{
    EXPECT_TRUE(m_window) << "no dialog window";
}

QWidget *DialogDriver::control(int id) const
{
    QWidget *found = m_window ? framework::findControl(m_window, id) : nullptr;
    EXPECT_TRUE(found) << "the dialog has no control " << id;
    return found;
}

// Returns the control only when the dialog is shown and the control is both visible within it and
// enabled. Otherwise it records a failure naming the action and returns null, so the caller does
// nothing. isVisibleTo stops at the dialog window, which is why the window's own visibility is
// checked separately.
QWidget *DialogDriver::usable(int id, const char *action) const
{
    QWidget *found = control(id);
    if (!found)
        return nullptr;
    if (!m_window->isVisible() || !found->isVisibleTo(m_window)) {
        ADD_FAILURE() << "cannot " << action << " control " << id << ": it is hidden";
        return nullptr;
    }
    if (!found->isEnabled()) {
        ADD_FAILURE() << "cannot " << action << " control " << id << ": it is disabled";
        return nullptr;
    }
    return found;
}

void DialogDriver::click(int id)
{
    if (QWidget *target = usable(id, "click"))
        QTest::mouseClick(target, Qt::LeftButton, {}, clickPoint(target));
}

void DialogDriver::setText(int id, const QString &text)
{
    QWidget *target = usable(id, "type into");
    if (!target)
        return;
    QWidget *editor = typingTarget(target);
    if (!editor) {
        ADD_FAILURE() << "cannot type into control " << id << ": it takes no typing";
        return;
    }
    // Clicking gives the editor focus, then Ctrl+A and Delete clear it, so the new text replaces
    // the old text.
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    // What no key of a Western keyboard gives (beyond Latin-1) comes as an
    // input method commits it.
    const auto keyed = [&text](qsizetype i) { return text.at(i).unicode() < 0x100; };
    // The text is split into runs of keyed and non-keyed characters. For example, "Ab€c" types
    // "Ab", commits "€" (U+20AC, above 0xFF) as an input-method event, then types "c".
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && keyed(end) == keyed(i))
            ++end;
        const QString run = text.mid(i, end - i);
        if (keyed(i)) {
            QTest::keyClicks(editor, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QCoreApplication::sendEvent(editor, &commit);
        }
        i = end;
    }
}

void DialogDriver::setChecked(int id, bool checked)
{
    QWidget *target = usable(id, "check");
    if (!target)
        return;
    auto *button = qobject_cast<QAbstractButton *>(target);
    if (!button || !button->isCheckable()) {
        ADD_FAILURE() << "control " << id << " is no check box or radio button";
        return;
    }
    // Clicking a checked radio button does not clear it, so asking for that is reported as a
    // failure instead of clicking.
    if (!checked && qobject_cast<QRadioButton *>(button) && button->isChecked()) {
        ADD_FAILURE() << "radio button " << id << " is cleared by choosing another one";
        return;
    }
    // A three-state box may take two clicks; a box the program sets itself may take none.
    for (int clicks = 0; clicks < 2 && button->isChecked() != checked; ++clicks)
        QTest::mouseClick(button, Qt::LeftButton, {}, clickPoint(button));
}

void DialogDriver::selectCombo(int id, int index)
{
    QWidget *target = usable(id, "choose in");
    if (!target)
        return;
    auto *combo = qobject_cast<QComboBox *>(target);
    if (!combo) {
        ADD_FAILURE() << "control " << id << " is no combo box";
        return;
    }
    // The index is checked here because a model index out of range would not select anything.
    if (index < 0 || index >= combo->count()) {
        ADD_FAILURE() << "combo box " << id << " has no item " << index << " (" << combo->count() << " items)";
        return;
    }
    // Open the list, move to the item and press Enter, as with the keyboard
    // in the opened list; the box reports the choice as for a mouse click.
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    // Keys reach the list only once its popup window is on screen.
    if (!QTest::qWaitForWindowExposed(view->window())) {
        ADD_FAILURE() << "the list of combo box " << id << " did not open";
        return;
    }
    // The row is looked up in the combo box's own model column and root, so it names the same item
    // as index.
    view->setCurrentIndex(view->model()->index(index, combo->modelColumn(), combo->rootModelIndex()));
    QTest::keyClick(view, Qt::Key_Return);
    // Return in the list accepts the current item and closes the popup.
    EXPECT_FALSE(view->window()->isVisible()) << "the list of combo box " << id << " stayed open";
}

void DialogDriver::selectCombo(int id, const QString &text)
{
    // Uses control rather than usable; the usability check happens in the index overload. A
    // missing control has already been reported by control, so only a wrong control type is
    // reported here.
    QWidget *found = control(id);
    auto *combo = qobject_cast<QComboBox *>(found);
    if (found && !combo)
        ADD_FAILURE() << "control " << id << " is no combo box";
    if (!combo)
        return;
    // Exact, case-sensitive match. With duplicate texts, the first one is chosen.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        ADD_FAILURE() << "combo box " << id << " has no item \"" << qPrintable(text) << "\"";
        return;
    }
    selectCombo(id, index);
}

void DialogDriver::selectListItem(int id, int row, bool add)
{
    QWidget *target = usable(id, "choose in");
    if (!target)
        return;
    QAbstractItemView *view = itemViewOf(target);
    if (!view) {
        ADD_FAILURE() << "control " << id << " is no list";
        return;
    }
    // Column 0 under the view's root; a row out of range gives an invalid index.
    const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
    if (!index.isValid()) {
        ADD_FAILURE() << "list " << id << " has no row " << row;
        return;
    }
    // Scrolling first keeps the row's visualRect inside the viewport, so the click lands on it.
    view->scrollTo(index);
    // With Ctrl, the click adds the row to the selection instead of replacing it, in views that
    // allow several selected rows.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                      view->visualRect(index).center());
}

QString DialogDriver::text(int id) const
{
    QWidget *found = control(id);
    // The getters return neutral values when the control is missing, after control has reported
    // it.
    return found ? framework::widgetText(found) : QString();
}

bool DialogDriver::isChecked(int id) const
{
    auto *button = qobject_cast<QAbstractButton *>(control(id));
    return button && button->isChecked();
}

int DialogDriver::comboSelection(int id) const
{
    auto *combo = qobject_cast<QComboBox *>(control(id));
    return combo ? combo->currentIndex() : -1;
}

QStringList DialogDriver::comboItems(int id) const
{
    QStringList items;
    if (auto *combo = qobject_cast<QComboBox *>(control(id)))
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    return items;
}

QList<int> DialogDriver::listSelection(int id) const
{
    QList<int> rows;
    // selectedIndexes gives one index per selected cell, so a row with several columns appears
    // more than once. For example, cells of rows 3, 3 and 1 give [1, 3].
    if (QAbstractItemView *view = itemViewOf(control(id)))
        for (const QModelIndex &index : view->selectionModel()->selectedIndexes())
            if (!rows.contains(index.row()))
                rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool DialogDriver::isEnabled(int id) const
{
    QWidget *found = control(id);
    return found && found->isEnabled();
}

bool DialogDriver::isVisible(int id) const
{
    QWidget *found = control(id);
    // Same visibility rule as usable uses before acting.
    return found && m_window->isVisible() && found->isVisibleTo(m_window);
}

bool DialogDriver::saveScreenshot(const QString &path) const
{
    return m_window && m_window->grab().save(path, "PNG");
}

QString DialogDriver::screenshot(const QString &name) const
{
    // Without VELMORA_SCREENSHOTS, nothing is written and the result is empty. Otherwise the path
    // is returned even when writing failed, which is recorded as a failure.
    const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(QDir().mkpath(folder) && saveScreenshot(path)) << "cannot write " << qPrintable(path);
    return path;
}

// ------------------------------------------------------------ modal runs

NextModal::NextModal(Steps steps) : NextModal(std::move(steps), nullptr) {}

// m_before holds the modal window already active at construction, so poll ignores it. DoModal's
// own event loop keeps this timer firing while the dialog runs.
NextModal::NextModal(Steps steps, framework::CDialog *expected)
    : m_steps(std::move(steps)), m_expected(expected), m_before(QApplication::activeModalWidget()),
      m_timer(std::make_unique<QTimer>())
{
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { poll(); });
    m_timer->start(kPollMs);
}

NextModal::~NextModal()
{
    m_timer->stop();
    // Fails the test when no new modal window turned up during this object's life.
    EXPECT_TRUE(m_ran) << "no modal dialog opened for its steps";
}

void NextModal::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Skips when there is no modal window, when the one found was already there before, or when it
    // is not shown yet.
    if (!modal || modal == m_before || !modal->isVisible())
        return;
    // With an expected dialog, modal windows other than that dialog's are ignored.
    if (m_expected && modal != m_expected->GetWidget())
        return;
    // Stopping first keeps steps that spin the event loop from running poll again.
    m_timer->stop();
    m_ran = true;
    if (!QTest::qWaitForWindowExposed(modal))
        ADD_FAILURE() << "the modal dialog never came on screen";
    // Context `modal`: the watch ends with the dialog's window.
    const QPointer<QWidget> window = modal;
    DialogDriver driver(modal);
    m_steps(driver);
    // The steps may close the dialog; the QPointer turns null if its window was deleted.
    if (window)
        QTimer::singleShot(kGraceMs, Qt::PreciseTimer, window, [window] {
            if (!window->isVisible())
                return;
            ADD_FAILURE() << "the dialog was still open " << kGraceMs << " ms after its steps; cancelled";
            cancel(window);
        });
}

INT_PTR runModal(framework::CDialog &dialog, const NextModal::Steps &steps)
{
    // The script lives on the stack across DoModal, so its timer runs inside the dialog's event
    // loop.
    NextModal script(steps, &dialog);
    return dialog.DoModal();
}

bool open(framework::CDialog &dialog, UINT templateId, framework::CWnd *parent)
{
    if (!dialog.Create(templateId, parent))
        return false;
    dialog.ShowWindow(framework::SW_SHOW);
    // Succeeds only when the widget exists, is visible and has come on screen.
    return dialog.GetWidget() && dialog.GetWidget()->isVisible() && QTest::qWaitForWindowExposed(dialog.GetWidget());
}

std::optional<framework::DialogTemplate> templateFromFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives nullopt. Otherwise the result is whatever parseDialogTemplate makes
    // of the bytes.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return framework::parseDialogTemplate(file.readAll());
}

} // namespace dialogdriver

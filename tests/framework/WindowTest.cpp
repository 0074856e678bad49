/*
 * Tests a Qt-based framework that uses Win32-style names for dialogs, controls, documents, views,
 * frames, menus, keys and tray icons. Dialogs are built from JSON templates in dialog units and
 * checked for control classes, placement, data exchange and modal behaviour; key tests call
 * installKeyBridge first so Qt key events arrive as WM_KEYDOWN/WM_CHAR messages. Several tests
 * share global state: the one application object, the message box service that RecordingBoxes
 * swaps in for its lifetime, and a document template that DocViewFixture registers once and
 * reuses. TearDown destroys the main frame and drains its posted quit and deferred deletions
 * before the next test runs.
 */
#include "platform/core/MessageBoxService.h"
#include "platform/framework/CommonControlsInput.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/DialogResource.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/KeyBridge.h"
#include "platform/framework/MessageBoxes.h"
#include "platform/framework/Styles.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/WindowStyles.h"
#include "platform/framework/TrayIcon.h"
#include "platform/framework/WinApp.h"
#include "tests/harness/EventWait.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <thread>

using namespace framework;

namespace {

// The program's application object; the document/view tests reach the main frame through its
// m_pMainWnd and open documents through it.
class TestApp : public CWinApp
{
public:
    TestApp() : CWinApp(QStringLiteral("Velmora")) {}
};
// A single global instance, so the document template that DocViewFixture adds to it stays
// registered across tests.
TestApp theApp;

// Answers every box with a set answer and remembers the texts.
class RecordingBoxes : public platform::MessageBoxService
{
public:
    // Installs itself on construction and uninstalls on destruction, so prompts are captured only
    // while the object is in scope.
    RecordingBoxes() { platform::setMessageBoxService(this); }
    ~RecordingBoxes() override { platform::setMessageBoxService(nullptr); }
    // Ignores the owner, caption and flags; each call appends the text, which lets tests count
    // prompts and check their wording, and returns the set answer without showing anything.
    int show(HWND, const QString &text, const QString &, UINT) override
    {
        texts << text;
        return answer;
    }
    QStringList texts;
    // Tests set IDNO or IDYES here to choose the branch a "save changes?" prompt takes.
    int answer = IDOK;
};

using harness::pumpUntil;

// Positions and sizes are in dialog units. Two WS_GROUP radio runs (1020–1021 and 1030–1031) are
// closed off by the group box, which also carries WS_GROUP. Control 1050 starts hidden, and the
// combo box's height of 80 covers its dropped-down list.
DialogTemplate sampleTemplate()
{
    const auto parsed = parseDialogTemplate(R"({
      "id": 500, "caption": "Sample", "rect": [0, 0, 200, 120], "style": "WS_POPUP|WS_CAPTION",
      "font": ["MS Shell Dlg", 8],
      "controls": [
        { "id": 1, "class": "Button", "text": "OK", "style": "BS_DEFPUSHBUTTON", "rect": [140, 6, 50, 14] },
        { "id": 2, "class": "Button", "text": "Cancel", "rect": [140, 24, 50, 14] },
        { "id": 1010, "class": "Edit", "style": "ES_AUTOHSCROLL|WS_TABSTOP", "rect": [7, 7, 100, 14] },
        { "id": 1011, "class": "Static", "text": "Port:", "rect": [7, 25, 40, 8] },
        { "id": 1012, "class": "Button", "text": "Enable", "style": "BS_AUTOCHECKBOX", "rect": [7, 40, 60, 10] },
        { "id": 1020, "class": "Button", "text": "IPv4", "style": "BS_AUTORADIOBUTTON|WS_GROUP", "rect": [7, 55, 40, 10] },
        { "id": 1021, "class": "Button", "text": "IPv6", "style": "BS_AUTORADIOBUTTON", "rect": [50, 55, 40, 10] },
        { "id": 1030, "class": "Button", "text": "A", "style": "BS_AUTORADIOBUTTON|WS_GROUP", "rect": [7, 70, 40, 10] },
        { "id": 1031, "class": "Button", "text": "B", "style": "BS_AUTORADIOBUTTON", "rect": [50, 70, 40, 10] },
        { "id": 1040, "class": "Button", "text": "Frame", "style": "BS_GROUPBOX|WS_GROUP", "rect": [5, 85, 100, 30] },
        { "id": 1050, "class": "Button", "text": "Secret", "hidden": true, "rect": [140, 60, 50, 14] },
        { "id": 1060, "class": "ComboBox", "style": "CBS_DROPDOWNLIST", "rect": [110, 85, 60, 80] }
      ] })");
    return *parsed;
}

// A dialog whose template is set in the constructor, so Create(500) and DoModal need no resource
// lookup for id 500.
class SampleDialog : public CDialog
{
public:
    explicit SampleDialog(CWnd *parent = nullptr) : CDialog(500, parent) { SetTemplate(sampleTemplate()); }
    // Runs in both directions: on init it writes the members into the controls, and on
    // UpdateData(TRUE) it reads them back.
    void DoDataExchange(CDataExchange *dx) override
    {
        // A text exchange on the static "Port:" label, which lets tests change the text with
        // SetDlgItemText.
        DDX_Text(dx, 1011, label);
        DDX_Check(dx, 1012, enabled);
        // A radio exchange keyed by the first id of a run and holding the index within that run:
        // family = 1 checks 1021, and -1 leaves both buttons of a run unchecked.
        DDX_Radio(dx, 1020, family);
        DDX_Radio(dx, 1030, letter);
    }
    // The initial values here are what OnInitDialog shows; the data exchange test expects 1012
    // checked, 1021 checked and neither 1030 nor 1031 checked.
    QString label = QStringLiteral("Port:");
    int enabled = 1;
    int family = 1;
    int letter = -1;
};

// Once shown, gets Enter in its edit box and then Cancel.
struct EnterThenCancel : SampleDialog
{
    using SampleDialog::SampleDialog;
    // The queued call runs only after the dialog is shown and its modal loop is running. If Enter
    // reaches the dialog, the default OK button ends it with IDOK before the posted Cancel is
    // handled; if something swallows Enter, the Cancel ends it with IDCANCEL. The tests tell the
    // two cases apart by that result.
    BOOL OnInitDialog() override
    {
        // The base call performs the initial data exchange into the controls.
        SampleDialog::OnInitDialog();
        QMetaObject::invokeMethod(GetWidget(), [this] {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // sendEvent is synchronous, so the Enter is fully handled before the Cancel is posted
            // behind it.
            QApplication::sendEvent(GetDlgItem(1010)->GetWidget(), &enter);
            PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }, Qt::QueuedConnection);
        return TRUE;
    }
};

} // namespace

// Each x value is scaled by base.x / 4 and each y value by base.y / 8, then rounded. With {6, 13}:
// 27·6/4 = 40.5 → 41, 20·13/8 = 32.5 → 33, 134·6/4 = 201, 79·13/8 = 128.375 → 128. With {7, 16}, 4
// by 8 units is exactly 7 by 16 pixels.
TEST(DialogUnits, ConvertWithBaseUnitsOfTheFont)
{
    EXPECT_EQ(dialogToPixels(QRect(27, 20, 134, 79), DialogBaseUnits{6, 13}), QRect(41, 33, 201, 128));
    EXPECT_EQ(dialogToPixels(QRect(0, 0, 4, 8), DialogBaseUnits{7, 16}), QRect(0, 0, 7, 16));

    const QFont font = dialogFont(QStringLiteral("MS Shell Dlg"), 8);
    const DialogBaseUnits base = dialogBaseUnits(font);
    const QFontMetrics metrics(font);
    // The average advance over the 52 Latin letters; base.x must come within half a pixel of it,
    // so it is that average rounded.
    const double average = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    EXPECT_NEAR(base.x, average, 0.5 + 1e-9);
    // The vertical base unit is the font's full line height.
    EXPECT_EQ(base.y, metrics.height());
}

TEST(DialogTemplates, StylesAndResources)
{
    // Names may have spaces around the bars, and numeric literals such as 0x10 are ORed in as they
    // are.
    EXPECT_EQ(parseStyle(QStringLiteral("WS_CHILD | BS_AUTOCHECKBOX|0x10")), WS_CHILD | BS_AUTOCHECKBOX | 0x10u);
    // Id 102 comes from the program's built-in templates; an unknown id such as 99999 yields an
    // empty optional rather than an error.
    const auto quorlane = loadDialogTemplate(102);
    ASSERT_TRUE(quorlane.has_value());
    EXPECT_EQ(quorlane->caption, QStringLiteral("Quorlane"));
    ASSERT_EQ(quorlane->controls.size(), 9);
    // The first control's rect is the same rect used in the unit conversion test.
    EXPECT_EQ(quorlane->controls.at(0).rect, QRect(27, 20, 134, 79));
    EXPECT_FALSE(loadDialogTemplate(99999).has_value());
}

TEST(Dialogs, ControlsByIdClassAndPlace)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(500));
    // Template id 1 is the OK button; BS_DEFPUSHBUTTON must make it Qt's default button.
    QWidget *plusLike = dialog.GetDlgItem(1)->GetWidget();
    EXPECT_TRUE(qobject_cast<QPushButton *>(plusLike));
    EXPECT_TRUE(qobject_cast<QPushButton *>(plusLike)->isDefault());
    EXPECT_TRUE(qobject_cast<QGroupBox *>(dialog.GetDlgItem(1040)->GetWidget()));
    EXPECT_TRUE(qobject_cast<QRadioButton *>(dialog.GetDlgItem(1020)->GetWidget()));
    EXPECT_EQ(dialog.GetDlgItem(1011)->GetWindowText(), QStringLiteral("Port:"));
    // An unregistered class still gives a control with its id and place.
    CWnd *edit = dialog.GetDlgItem(1010);
    ASSERT_NE(edit, nullptr);
    QRect expected(7, 7, 100, 14);
    // Converts the rect in place from dialog units to pixels using the dialog's own font, which is
    // the same conversion the layout uses.
    dialog.MapDialogRect(&expected);
    EXPECT_EQ(edit->GetWidget()->geometry(), expected);
    // An id with no control gives nullptr.
    EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);
    // The same wrapper every time; it carries the control's handle.
    EXPECT_EQ(dialog.GetDlgItem(1012), dialog.GetDlgItem(1012));
    EXPECT_EQ(dialog.GetDlgItem(1012)->GetDlgCtrlID(), 1012);
    // isVisibleTo checks against the dialog, so "hidden": true is tested without showing the
    // window.
    EXPECT_FALSE(dialog.GetDlgItem(1050)->GetWidget()->isVisibleTo(dialog.GetWidget()));
    // A combo box's template height is its dropped-down list's; the box
    // keeps its own height at the template's place and width.
    QRect comboUnits(110, 85, 60, 80);
    dialog.MapDialogRect(&comboUnits);
    const QRect combo = dialog.GetDlgItem(1060)->GetWidget()->geometry();
    EXPECT_EQ(combo.topLeft(), comboUnits.topLeft());
    EXPECT_EQ(combo.width(), comboUnits.width());
    // The drop-down's 80 units must not stretch the closed box; the test only requires it to be
    // less than half the mapped height.
    EXPECT_LT(combo.height(), comboUnits.height() / 2);
    // Create made a modeless window, so the test must destroy it itself.
    dialog.DestroyWindow();
}

// A dialog taller than the screen keeps its buttons within reach: it is as
// large as the screen allows and its controls scroll, to the one reached
// with Tab too. One that fits keeps its template's size.
TEST(Dialogs, ADialogTallerThanTheScreenScrollsItsControlsIntoReach)
{
    // Template 500 fits on any usual screen, so its window is exactly the mapped template size and
    // has no scroll bar.
    SampleDialog small;
    ASSERT_TRUE(small.Create(500));
    QRect units(0, 0, 200, 120);
    small.MapDialogRect(&units);
    EXPECT_EQ(small.GetWidget()->size(), units.size());
    EXPECT_TRUE(small.GetWidget()->findChildren<QScrollBar *>().isEmpty());
    small.DestroyWindow();

    // The available geometry excludes the taskbar and docks, and it is the limit the tall dialog
    // must respect.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // 2000 units tall, with OK and Cancel at y = 1980, far below the edit box at the top.
    const auto parsed = parseDialogTemplate(R"({
      "id": 501, "caption": "Tall", "rect": [0, 0, 220, 2000], "style": "WS_POPUP|WS_CAPTION",
      "font": ["MS Shell Dlg", 8],
      "controls": [
        { "id": 1010, "class": "Edit", "style": "WS_TABSTOP", "rect": [7, 7, 100, 14] },
        { "id": 1, "class": "Button", "text": "OK", "style": "BS_DEFPUSHBUTTON|WS_TABSTOP", "rect": [110, 1980, 50, 14] },
        { "id": 2, "class": "Button", "text": "Cancel", "style": "WS_TABSTOP", "rect": [165, 1980, 50, 14] }
      ] })");
    ASSERT_TRUE(parsed.has_value());
    CDialog tall(501);
    tall.SetTemplate(*parsed);
    ASSERT_TRUE(tall.Create(501));
    QWidget *window = tall.GetWidget();
    window->show();
    EXPECT_LE(window->height(), screen.height());
    EXPECT_LE(window->width(), screen.width());
    const auto bars = window->findChildren<QScrollBar *>();
    // Only height overflows, so the test requires exactly one scroll bar and requires it to be
    // vertical.
    ASSERT_EQ(bars.size(), 1);
    QScrollBar *bar = bars.first();
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    QWidget *ok = tall.GetDlgItem(IDOK)->GetWidget();
    QWidget *edit = tall.GetDlgItem(1010)->GetWidget();
    // The visible area in window coordinates, ending where the scroll bar begins; child geometries
    // move as the content scrolls.
    const QRect view(0, 0, bar->x(), window->height());
    // Before any scrolling the test requires both the top edit box and the bottom OK button in
    // view.
    EXPECT_TRUE(view.contains(ok->geometry())) << "the row of buttons below the rest stays in view";
    EXPECT_TRUE(view.contains(edit->geometry()));

    // The wheel on the dialog scrolls it.
    QWheelEvent wheel(QPointF(10, 200), window->mapToGlobal(QPointF(10, 200)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &wheel);
    EXPECT_GT(bar->value(), 0);
    // At the maximum, OK and Cancel are still in view but the edit box has scrolled off the top.
    bar->setValue(bar->maximum());
    EXPECT_TRUE(view.contains(ok->geometry()));
    EXPECT_TRUE(view.contains(tall.GetDlgItem(IDCANCEL)->GetWidget()->geometry()));
    EXPECT_FALSE(view.contains(edit->geometry()));

    window->activateWindow();
    edit->setFocus();
    // Focus changes are handled through events, so the test pumps the queue until the scroll area
    // has brought the edit box back.
    EXPECT_TRUE(pumpUntil([&] { return view.contains(edit->geometry()); })) << "Tab brings the control into view";
    EXPECT_EQ(tall.GetDlgItem(IDOK)->GetDlgCtrlID(), IDOK);
    tall.DestroyWindow();
}

TEST(Dialogs, DataExchangeAndRadioGroups)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(500));
    // OnInitDialog put the members into the controls.
    EXPECT_EQ(dialog.IsDlgButtonChecked(1012), 1u);
    EXPECT_EQ(dialog.GetCheckedRadioButton(1020, 1021), 1021);
    // A run with nothing checked reports 0.
    EXPECT_EQ(dialog.GetCheckedRadioButton(1030, 1031), 0);

    // Two WS_GROUP runs are two independent choices.
    qobject_cast<QRadioButton *>(dialog.GetDlgItem(1030)->GetWidget())->click();
    qobject_cast<QRadioButton *>(dialog.GetDlgItem(1020)->GetWidget())->click();
    dialog.CheckDlgButton(1012, 0);
    dialog.SetDlgItemText(1011, QStringLiteral("Port 2:"));
    // TRUE reads from the controls into the members; it returns false only when a conversion
    // fails.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    // Index 0 means the first button of each run, 1020 and 1030.
    EXPECT_EQ(dialog.family, 0);
    EXPECT_EQ(dialog.letter, 0);
    EXPECT_EQ(dialog.enabled, 0);
    EXPECT_EQ(dialog.label, QStringLiteral("Port 2:"));
    dialog.DestroyWindow();
}

TEST(Dialogs, IntegerExchangeFailsOnText)
{
    // Exchanges an int through the text of the static control, to test parsing.
    struct IntDialog : SampleDialog
    {
        void DoDataExchange(CDataExchange *dx) override { DDX_Text(dx, 1011, number); }
        int number = 5;
    } dialog;
    // Installed before Create, so the failure prompt from the later exchange is recorded instead
    // of shown.
    RecordingBoxes boxes;
    ASSERT_TRUE(dialog.Create(500));
    // On init the int 5 is written out as the text "5".
    EXPECT_EQ(dialog.GetDlgItemText(1011), QStringLiteral("5"));
    // Surrounding spaces are accepted: " 17 " reads as 17.
    dialog.SetDlgItemText(1011, QStringLiteral(" 17 "));
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.number, 17);
    dialog.SetDlgItemText(1011, QStringLiteral("x"));
    // Non-numeric text fails the whole exchange, leaves the member at 17, and produces exactly one
    // prompt.
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.number, 17);
    EXPECT_EQ(boxes.texts.size(), 1);
    dialog.DestroyWindow();
}

TEST(Dialogs, ModalRunsEndWithOkCancelAndKeys)
{
    struct AutoDialog : SampleDialog
    {
        // Either posts an OK command or sends Escape once the loop runs, so DoModal returns
        // without a person.
        BOOL OnInitDialog() override
        {
            SampleDialog::OnInitDialog();
            if (pressEscape) {
                QMetaObject::invokeMethod(GetWidget(), [this] {
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    // Escape sent to the dialog window must end it with IDCANCEL.
                    QCoreApplication::sendEvent(GetWidget(), &key);
                }, Qt::QueuedConnection);
            } else {
                // A posted message waits in the queue until the modal loop started by DoModal
                // handles it.
                PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }
            return TRUE;
        }
        bool pressEscape = false;
    };
    AutoDialog ok;
    EXPECT_EQ(ok.DoModal(), IDOK);
    // After DoModal returns, the dialog's window is gone and the wrapper no longer holds a widget.
    EXPECT_EQ(ok.GetWidget(), nullptr);
    AutoDialog cancel;
    cancel.pressEscape = true;
    EXPECT_EQ(cancel.DoModal(), IDCANCEL);

    CDialog missing(99999);
    // With no template for the id, DoModal returns -1 without showing anything.
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST(Dialogs, PreTranslateSwallowsEnterBeforeTheDialog)
{
    // Without the bridge, Qt key events never become the MSG that PreTranslateMessage receives.
    installKeyBridge();
    struct NoEnter : EnterThenCancel
    {
        BOOL PreTranslateMessage(MSG *msg) override
        {
            // A nonzero return consumes the message, so the Enter keydown never reaches the
            // default button.
            return msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
        }
    } dialog;
    // Enter would have chosen OK (the default button); it never arrives.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Clicks reach a window the way a person's do: through the window system,
// which drops them on a window that a modal dialog blocks.
int clicksReaching(CDialog &dialog)
{
    // Counts clicks on the dialog's Cancel button.
    QWidget *button = dialog.GetDlgItem(IDCANCEL)->GetWidget();
    int clicks = 0;
    // Counted only while this call lasts: a later click must not reach `clicks`.
    const QObject counting;
    QObject::connect(qobject_cast<QPushButton *>(button), &QPushButton::clicked, &counting, [&] { ++clicks; });
    QWidget *top = button->window();
    // QTest::mouseClick on the QWindow goes through the window system's delivery, which applies
    // modal blocking; QAbstractButton::click would bypass it.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
    // Delivers the queued press and release before the count is read.
    QCoreApplication::processEvents();
    return clicks;
}

TEST(Dialogs, AModalDialogBlocksItsOwnerNotTheProgramsOtherWindows)
{
    // Both are modeless dialogs without parents, shown before any modal run starts.
    SampleDialog owner, tool;
    ASSERT_TRUE(owner.Create(500));
    ASSERT_TRUE(tool.Create(500)); // modeless and without a parent
    owner.ShowWindow(SW_SHOW);
    tool.ShowWindow(SW_SHOW);

    // Its queued check runs inside its own modal loop, while it is the active modal window;
    // EndDialog(IDOK) then ends that loop.
    struct Probe : SampleDialog
    {
        using SampleDialog::SampleDialog;
        BOOL OnInitDialog() override
        {
            SampleDialog::OnInitDialog();
            QMetaObject::invokeMethod(GetWidget(), [this] {
                check();
                EndDialog(IDOK);
            }, Qt::QueuedConnection);
            return TRUE;
        }
        std::function<void()> check;
    };
    // Starting at -1 makes the expectations fail if a check never ran.
    int toolClicks = -1, ownerClicks = -1, nestedToolClicks = -1;
    // Owned by owner, so its modal run must block clicks to owner only.
    Probe owned(&owner);
    owned.check = [&] {
        ownerClicks = clicksReaching(owner);
        nestedToolClicks = clicksReaching(tool);
    };
    Probe parentless; // as a dialog-based program runs its main window
    // Runs inside the parentless modal loop and starts a second, nested modal run of owned from
    // there.
    parentless.check = [&] {
        toolClicks = clicksReaching(tool);
        tool.ShowWindow(SW_SHOW);
        EXPECT_EQ(owned.DoModal(), IDOK);
    };
    // The nested runs finish before this returns. The expected counts are: tool is reachable under
    // a parentless modal, owner is blocked by its own modal child, and tool stays reachable while
    // owned is open.
    EXPECT_EQ(parentless.DoModal(), IDOK);
    EXPECT_EQ(toolClicks, 1);
    EXPECT_EQ(ownerClicks, 0);
    EXPECT_EQ(nestedToolClicks, 1);
    owner.DestroyWindow();
    tool.DestroyWindow();
}

TEST(Dialogs, EnterInAModalDialogNeverReachesItsOwnersFilter)
{
    installKeyBridge();
    // An owner that swallows Enter, as a dialog-based program's main window does.
    struct Owner : SampleDialog
    {
        // Consumes every Enter keydown that is offered to it.
        BOOL PreTranslateMessage(MSG *msg) override
        {
            return msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
        }
    } owner;
    ASSERT_TRUE(owner.Create(500));
    owner.ShowWindow(SW_SHOW);
    EnterThenCancel owned(&owner);
    // IDOK means the Enter reached the owned modal dialog's default button; if the owner's filter
    // had seen it, the posted Cancel would have ended the dialog with IDCANCEL.
    EXPECT_EQ(owned.DoModal(), IDOK);
    owner.DestroyWindow();
}

// A window that would act on keys, as a main window's shortcuts do.
struct KeenOwner : SampleDialog
{
    // Counts characters that reach its message map and keys offered to its filter; the filter
    // returns FALSE, so it only observes.
    KeenOwner()
    {
        MapMessage(WM_CHAR, [this](WPARAM, LPARAM) {
            ++characters;
            return LRESULT(0);
        });
    }
    BOOL PreTranslateMessage(MSG *msg) override
    {
        if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR)
            ++preTranslated;
        return FALSE;
    }
    int characters = 0;
    int preTranslated = 0;
};

// The file dialog and the message box are Qt's own, modal over the window
// that asked for them: what is typed there stays there.
TEST(Keys, AKeyTypedInAQtDialogOverAWindowStaysInTheDialog)
{
    // The service is cleared and Qt boxes are installed, and no common dialog service is set, so
    // each ask opens a real modal Qt dialog.
    installKeyBridge();
    platform::setMessageBoxService(nullptr);
    installQtMessageBoxes();
    setCommonDialogService(nullptr);
    KeenOwner owner;
    ASSERT_TRUE(owner.Create(500));
    owner.ShowWindow(SW_SHOW);
    // Each entry blocks in its own modal loop and returns the result once the dialog closes; both
    // are expected to return IDCANCEL after Escape.
    const std::function<int()> asks[] = {
        [&] { return platform::MessageBox(owner.GetSafeHwnd(), QStringLiteral("Save changes?"), QString(), MB_YESNOCANCEL); },
        [&] { return CFileDialog(TRUE, QString(), QString(), OFN_HIDEREADONLY, QString(), &owner).DoModal(); },
    };
    for (const auto &ask : asks) {
        // Counters are reset for each ask so one dialog's keys cannot hide another's.
        owner.characters = owner.preTranslated = 0;
        bool leftOpen = false;
        QPointer<QWidget> asked;
        // Closes what Escape left open, so that the test goes on.
        QTimer after;
        after.setSingleShot(true);
        // Fires three seconds after the keys are sent. If the dialog is still open, it records
        // leftOpen and closes it by Cancel or reject so that ask() returns and the test fails
        // instead of hanging.
        QObject::connect(&after, &QTimer::timeout, [&] {
            if (!asked || !asked->isVisible())
                return;
            leftOpen = true;
            if (auto *box = qobject_cast<QMessageBox *>(asked.data()))
                box->button(QMessageBox::Cancel)->click();
            else
                qobject_cast<QDialog *>(asked.data())->reject();
        });
        QTimer person;
        person.setSingleShot(true);
        // Runs from the timer while ask() is blocked. It polls every 10 ms until a modal widget
        // exists, then types Ctrl+N and Escape into the focused child of that modal widget, or
        // into the widget itself when focus lies elsewhere.
        QObject::connect(&person, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                person.start(10);
                return;
            }
            QWidget *focus = QApplication::focusWidget();
            QWidget *target = focus && modal->isAncestorOf(focus) ? focus : modal;
            asked = modal;
            QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_Escape);
            after.start(3000);
        });
        person.start(10);
        // Escape must cancel both the message box and the file dialog.
        EXPECT_EQ(ask(), IDCANCEL);
        EXPECT_FALSE(leftOpen) << "Escape did not close it";
        // Zero on both counters means neither the owner's message map nor its filter saw the keys
        // typed in the Qt dialog.
        EXPECT_EQ(owner.characters, 0);
        EXPECT_EQ(owner.preTranslated, 0);
    }
    // Leaves no message box service behind for later tests.
    platform::setMessageBoxService(nullptr);
    owner.DestroyWindow();
}

// Keypad Delete and navigation-block Delete differ only in the extended
// flag of their scan code; handlers compare whole flags words.
TEST(Keys, KeyDownCarriesScanCodeAndExtendedFlag)
{
    installKeyBridge();
    struct KeyWnd : CWnd
    {
        KeyWnd()
        {
            MapMessage(WM_KEYDOWN, [this](WPARAM vk, LPARAM lParam) {
                // HIWORD(lParam) holds bits 16–31; masking with 0x1FF keeps the 8-bit scan code
                // plus the extended-key flag in bit 8 (0x100).
                keys.append({UINT(vk), UINT(HIWORD(lParam)) & 0x1FF});
                return LRESULT(0);
            });
        }
        QList<std::pair<UINT, UINT>> keys;
    } wnd;
    QWidget widget;
    // Attaches the wrapper to an existing widget so that the widget's key events reach the map;
    // Detach at the end releases it before both leave scope.
    ASSERT_TRUE(wnd.Attach(&widget));
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        UINT flags;
    } cases[] = {{Qt::KeypadModifier, 0x53}, {Qt::NoModifier, 0x153}};
    for (const auto &c : cases) {
        wnd.keys.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, c.modifiers);
        QApplication::sendEvent(&widget, &press);
        ASSERT_EQ(wnd.keys.size(), 1);
        EXPECT_EQ(wnd.keys[0].first, VK_DELETE);
        EXPECT_EQ(wnd.keys[0].second, c.flags);
    }
    wnd.Detach();
}

// Both style headers together with the namespace open leave no name ambiguous.
static_assert(WS_CHILD == 0x40000000 && BS_GROUPBOX == 0x7 && SS_ICON == 0x3 && ES_PASSWORD == 0x20);

namespace {

// Serialize writes number then text and reads them back in the same order. DeleteContents counts
// its calls so tests can see whether the framework emptied the document before a load.
class TestDocument : public CDocument
{
public:
    void Serialize(CArchive &ar) override
    {
        if (ar.IsStoring()) {
            ar << number << text;
        } else {
            ar >> number >> text;
        }
    }
    void DeleteContents() override
    {
        ++emptied;
        number = 0;
        text.clear();
    }
    uint32_t number = 0;
    QString text;
    int emptied = 0;
};

// Counts initial updates, updates and copy commands, and records the sender and hint of the last
// update.
class TestView : public CView
{
public:
    TestView()
    {
        // The command id that the routing test sends to the frame; the view handles it before the
        // frame does.
        MapCommand(57634, [this] { ++copies; });
    }
    // Counts the call and then defers to the base class, so the framework's own initial update
    // still runs.
    void OnInitialUpdate() override { ++initialUpdates; CView::OnInitialUpdate(); }
    void OnUpdate(CView *sender, LPARAM hint, void *) override
    {
        lastSender = sender;
        lastHint = hint;
        ++updates;
    }
    int initialUpdates = 0;
    int updates = 0;
    int copies = 0;
    CView *lastSender = nullptr;
    LPARAM lastHint = -1;
};

// Sets its title on WM_CREATE and records posted messages together with the thread that handled
// them. It also counts command 40098 and drives the enabled state of 40099 from buttonOn during
// idle updates.
class TestFrame : public CFrameWnd
{
public:
    TestFrame()
    {
        MapMessage(WM_CREATE, [this](WPARAM, LPARAM) -> LRESULT {
            SetWindowText(QStringLiteral("Velmora"));
            return 0;
        });
        MapMessage(WM_USER + 34, [this](WPARAM w, LPARAM l) -> LRESULT {
            // Stores wParam + lParam: a post with i = 3 and 10 is recorded as 13.
            posted.push_back(static_cast<int>(w + l));
            handlerThread = QThread::currentThread();
            return 0;
        });
        MapCommand(40098, [this] { ++saves; });
        // Enables or disables each user-interface item for 40099, such as a toolbar button, on
        // every idle update.
        MapUpdateCommand(40099, [this](CCmdUI *ui) { ui->Enable(buttonOn); });
    }
    std::vector<int> posted;
    bool buttonOn = false;
    QThread *handlerThread = nullptr;
    int saves = 0;
};

struct DocViewFixture : ::testing::Test
{
    // The template is created and added to theApp only once, because it stays registered. Later
    // runs open a new, empty document through the application, which builds a fresh frame and
    // view, since TearDown destroyed the previous ones.
    void SetUp() override
    {
        static CSingleDocTemplate *shared = nullptr;
        if (shared) {
            docTemplate = shared;
            // An empty path asks for a new, untitled document.
            document = static_cast<TestDocument *>(theApp.OpenDocumentFile(QString()));
            frame = static_cast<TestFrame *>(theApp.m_pMainWnd);
            ASSERT_NE(frame, nullptr);
            view = static_cast<TestView *>(frame->GetActiveView());
            return;
        }
        // The newline-separated fields include the filter name and the extension list;
        // FileDialogFilter builds the open/save filter from those two.
        shared = docTemplate = new CSingleDocTemplate(103, QStringLiteral("Velmora\nNewMap.map\nNewMap.map\nVelmora Map(*.mapv4 *.mapv6)\n.mapv4;.mapv6\n"),
                                             [] { return new TestDocument; }, [] { return new TestFrame; },
                                             [] { return new TestView; });
        theApp.AddDocTemplate(docTemplate);
        document = static_cast<TestDocument *>(docTemplate->OpenDocumentFile(QString()));
        ASSERT_NE(document, nullptr);
        frame = static_cast<TestFrame *>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = static_cast<TestView *>(frame->GetActiveView());
    }
    void TearDown() override
    {
        // The test may already have closed the main frame, so it is destroyed only if it is still
        // present.
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        // The quit that closing the main frame posted, and its widgets, go
        // now: neither may reach the next test.
        QCoreApplication::sendPostedEvents(platform::ThreadQueue::current());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A quit request left set would end the next test's modal or event loops early.
        platform::ThreadQueue::current()->clearQuit();
    }
    CSingleDocTemplate *docTemplate = nullptr;
    TestDocument *document = nullptr;
    TestFrame *frame = nullptr;
    TestView *view = nullptr;
};

} // namespace

TEST_F(DocViewFixture, NewOpenSaveReuseTheDocument)
{
    EXPECT_EQ(frame->GetWindowText(), QStringLiteral("Velmora"));
    EXPECT_EQ(view->initialUpdates, 1);
    EXPECT_EQ(view->GetDocument(), document);
    EXPECT_EQ(frame->GetActiveView(), view);
    // Each extension gets a "*" prefix, the name and the pattern are separated by "|", and the
    // list ends with "||".
    EXPECT_EQ(docTemplate->FileDialogFilter(), QStringLiteral("Velmora Map(*.mapv4 *.mapv6)|*.mapv4;*.mapv6||"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.mapv4"));
    document->number = 0x12345695;
    document->text = QStringLiteral("map");
    document->SetModifiedFlag();
    ASSERT_TRUE(document->OnSaveDocument(path));
    EXPECT_FALSE(document->IsModified());
    // The saved file gets read and write permission for its owner only.
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
        << "a saved document is the owner's only";

    RecordingBoxes boxes;
    // Answering No to "save changes?" discards the changes; the new document comes back emptied,
    // with number 0.
    boxes.answer = IDNO;
    document->SetModifiedFlag();
    // A single-document template reuses the one document object rather than making a new one.
    ASSERT_EQ(docTemplate->OpenDocumentFile(QString()), document);
    EXPECT_EQ(boxes.texts.size(), 1); // "Save changes to ...?", answered No
    EXPECT_EQ(document->number, 0u);

    const int emptiedBefore = document->emptied;
    // Opening a file empties the document first, which adds exactly one DeleteContents call, and
    // then loads the stored values.
    ASSERT_EQ(theApp.OpenDocumentFile(path), document);
    EXPECT_EQ(document->emptied, emptiedBefore + 1);
    EXPECT_EQ(document->number, 0x12345695u);
    EXPECT_EQ(document->text, QStringLiteral("map"));
    EXPECT_EQ(document->GetPathName(), path);
    EXPECT_FALSE(document->IsModified());
    // The title stays what the program set.
    EXPECT_EQ(frame->GetWindowText(), QStringLiteral("Velmora"));
}

// The framework's own prompts are texts of the program's string table, so a
// language library translates them too.
TEST_F(DocViewFixture, TheFrameworksPromptsAreInTheProgramsWords)
{
    // Replaces the framework's prompt texts by id; %1 takes the document title, and other ids get
    // an empty string.
    AfxSetStringLoader([](UINT id) {
        switch (id) {
        case AFX_IDP_NO_FILE_TO_SAVE: return QStringLiteral("%1: no file");
        case AFX_IDP_ASK_TO_SAVE: return QStringLiteral("keep %1?");
        case AFX_IDP_FAILED_TO_OPEN_DOC: return QStringLiteral("not opened");
        case AFX_IDP_FAILED_TO_SAVE_DOC: return QStringLiteral("not saved");
        case AFX_IDP_FAILED_INVALID_FORMAT: return QStringLiteral("not a map");
        default: return QString();
        }
    });
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("cut.mapv4"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A five-byte file that the framework must reject with the invalid-format prompt.
    file.write(QByteArray::fromHex("9556341205"));
    file.close();

    RecordingBoxes boxes;
    boxes.answer = IDYES;
    document->SetTitle(QStringLiteral("Plant"));
    document->SetModifiedFlag();
    // Answering Yes with no path set tries to save, fails with the "no file" prompt and returns
    // false; the document stays modified.
    EXPECT_FALSE(document->SaveModified());
    EXPECT_TRUE(document->IsModified());
    document->SetModifiedFlag(FALSE);
    // Each failure adds one prompt in this order: a missing file gives "not opened", the damaged
    // file gives "not a map", and a folder that does not exist gives "not saved".
    EXPECT_FALSE(document->OnOpenDocument(dir.filePath(QStringLiteral("missing.mapv4"))));
    EXPECT_FALSE(document->OnOpenDocument(damaged));
    EXPECT_FALSE(document->OnSaveDocument(dir.filePath(QStringLiteral("no/such/folder.mapv4"))));
    // The loader is cleared before the comparison, so a failed expectation cannot leave the
    // replaced texts set for later tests.
    AfxSetStringLoader(nullptr);
    EXPECT_EQ(boxes.texts, (QStringList{"keep Plant?", "Plant: no file", "not opened", "not a map", "not saved"}));
}

TEST_F(DocViewFixture, DamagedFileIsReportedAndFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.mapv4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("9556341205"));
    file.close();
    RecordingBoxes boxes;
    // Both a damaged file and a missing file give nullptr and one prompt each.
    EXPECT_EQ(theApp.OpenDocumentFile(path), nullptr);
    EXPECT_EQ(theApp.OpenDocumentFile(dir.filePath(QStringLiteral("missing.mapv4"))), nullptr);
    EXPECT_EQ(boxes.texts.size(), 2);
}

TEST_F(DocViewFixture, AFileThatCannotBeReadLeavesTheOpenDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.mapv4"));
    document->number = 7;
    document->text = QStringLiteral("map");
    ASSERT_TRUE(document->OnSaveDocument(path));
    ASSERT_EQ(theApp.OpenDocumentFile(path), document);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.mapv4")));
    const int emptied = document->emptied;

    RecordingBoxes boxes;
    // Three paths that cannot be read as documents: one that does not exist, a folder named like a
    // document, and a file that exists but cannot be read. None may empty the open document or
    // change its values, path or title.
    for (const QString &unreadable : {dir.filePath(QStringLiteral("missing.mapv4")), dir.filePath(QStringLiteral("folder.mapv4")),
                                      QStringLiteral("/proc/self/mem")}) {
        EXPECT_EQ(theApp.OpenDocumentFile(unreadable), nullptr) << qPrintable(unreadable);
        EXPECT_EQ(document->emptied, emptied) << qPrintable(unreadable);
        EXPECT_EQ(document->number, 7u);
        EXPECT_EQ(document->text, QStringLiteral("map"));
        EXPECT_EQ(document->GetPathName(), path);
        // The title is the file name of the path from which the document was last loaded.
        EXPECT_EQ(document->GetTitle(), QStringLiteral("site.mapv4"));
    }
    EXPECT_EQ(boxes.texts.size(), 3);
}

TEST_F(DocViewFixture, UpdateAllViewsSkipsTheSender)
{
    // A null sender updates every view.
    document->UpdateAllViews(nullptr, 7);
    EXPECT_EQ(view->lastHint, 7);
    const int updates = view->updates;
    // Passing the view as sender skips it, so its update count does not change.
    document->UpdateAllViews(view, 8);
    EXPECT_EQ(view->updates, updates);
}

TEST_F(DocViewFixture, CommandsRouteViewFrameDocumentApp)
{
    // The view handles copy, the frame save; a menu choice is posted.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(57634, 0), 0);
    EXPECT_EQ(view->copies, 1);
    CMenu *menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    // The menu comes from resource 103; the test expects five top-level menus, and in the first
    // one item 4 has id 40098 while item 3 has id 0.
    EXPECT_EQ(menu->GetMenuItemCount(), 5);
    EXPECT_EQ(menu->GetSubMenu(0)->GetMenuItemID(4), 40098u);
    EXPECT_EQ(menu->GetSubMenu(0)->GetMenuItemID(3), 0u);
    // Triggering the QAction posts the command, so the save is counted only after the queue is
    // pumped.
    menu->GetSubMenu(0)->GetQMenu()->actions().at(4)->trigger();
    ASSERT_TRUE(pumpUntil([&] { return frame->saves == 1; }));

    // CheckMenuItem returns the previous state, which was unchecked.
    EXPECT_EQ(menu->CheckMenuItem(40036, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu->GetMenuState(40036, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // Renaming by position keeps the submenu attached under its new title.
    EXPECT_TRUE(menu->ModifyMenu(0, MF_BYPOSITION | MF_STRING, 0, QStringLiteral("&File")));
    EXPECT_EQ(menu->GetSubMenu(0)->GetQMenu()->title(), QStringLiteral("&File"));

    // File > New reaches the application's handler through the frame.
    RecordingBoxes boxes;
    document->number = 3;
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    // Neither the view nor the frame handles ID_FILE_NEW, so it reaches the application, which
    // starts a new document with number reset to 0.
    EXPECT_EQ(document->number, 0u);
}

TEST_F(DocViewFixture, TheIdleUpdateFollowsToolBarsMadeOrDestroyedLater)
{
    // Buttons start enabled; the frame's handler disables them.
    QMainWindow *window = frame->GetMainWindow();
    window->show();
    // A separator and button 40099; only the button takes part in idle updates.
    const UINT ids[] = {ID_SEPARATOR, 40099};
    auto *first = new CToolBar(window);
    first->SetButtons(ids, 2);
    window->addToolBar(first);
    first->show();
    // Called directly; with buttonOn false the frame's update handler disables 40099.
    frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(first->IsButtonEnabled(40099));

    delete first;
    // This bar did not exist at the previous idle update and is nested inside another child
    // widget, yet the next update must still find it.
    auto *holder = new QWidget(window);
    auto *inner = new CToolBar(holder);
    inner->SetButtons(ids, 2);
    holder->show();
    frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(inner->IsButtonEnabled(40099)) << "a bar made later, deeper in the window";

    // Moved to a window of its own, it is no longer the frame's.
    inner->setParent(nullptr);
    inner->show();
    frame->buttonOn = true;
    frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(inner->IsButtonEnabled(40099));
    delete inner;
}

TEST_F(DocViewFixture, AToolBarButtonFollowsAChangeWhenTheProgramNextGoesIdle)
{
    QMainWindow *window = frame->GetMainWindow();
    window->show();
    const UINT ids[] = {40099};
    auto *bar = new CToolBar(window);
    bar->SetButtons(ids, 1);
    window->addToolBar(bar);
    bar->show();
    // Posts `change` as a handled click would come, and returns once what
    // it brought on has run and the thread has nothing left to do.
    const auto handleThenIdle = [window](std::function<void()> change) {
        QEventLoop loop;
        QMetaObject::invokeMethod(window, [&] {
            change();
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        }, Qt::QueuedConnection);
        loop.exec();
    };
    // The first round changes nothing and only lets the idle update see the new bar while buttonOn
    // is still false.
    handleThenIdle([] {});
    EXPECT_FALSE(bar->IsButtonEnabled(40099)) << "the first idle after the bar appeared";
    for (const bool on : {true, false}) {
        handleThenIdle([this, on] { frame->buttonOn = on; });
        // Each flip of buttonOn must show on the button after a single handled event.
        EXPECT_EQ(bar->IsButtonEnabled(40099), on ? TRUE : FALSE);
    }
    delete bar;
}

TEST_F(DocViewFixture, WorkerPostsReachTheFrameOnTheGuiThread)
{
    const HWND hwnd = frame->GetSafeHwnd();
    // Five posts from a thread other than the GUI thread, with wParam i and lParam 10, addressed
    // by handle.
    std::thread worker([hwnd] {
        for (int i = 0; i < 5; ++i)
            platform::PostMessage(hwnd, WM_USER + 34, i, 10);
    });
    // All five are queued before the GUI thread pumps, so they must arrive in posting order, as 10
    // through 14.
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return frame->posted.size() == 5; }));
    EXPECT_EQ(frame->posted, (std::vector<int>{10, 11, 12, 13, 14}));
    // The handler runs on the GUI thread, not on the worker.
    EXPECT_EQ(frame->handlerThread, QThread::currentThread());
}

TEST_F(DocViewFixture, ClosingTheMainFrameQuitsAndEndsItsViews)
{
    QPointer<QWidget> viewWidget = view->GetWidget();
    const HWND frameHandle = frame->GetSafeHwnd();
    // Closing the main frame destroys its window at once and clears m_pMainWnd.
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(platform::IsWindow(frameHandle));
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    // Outside a running loop deferred deletions wait for this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewWidget.isNull());
    // Closing the main window also records a quit request on the thread's queue, which TearDown
    // clears again.
    EXPECT_TRUE(pumpUntil([] { return platform::ThreadQueue::current()->quitRequested(); }));
    // The ended view has been removed from its document.
    EXPECT_TRUE(document->GetViews().isEmpty());
}

TEST(Windows, AWindowEndingWithItsWidgetLeavesItNoStaleWindow)
{
    auto *parent = new QWidget;
    auto *widget = new QWidget(parent);
    // FromWidget creates a wrapper for a plain widget on request.
    ASSERT_NE(CWnd::FromWidget(widget), nullptr); // a wrapper that ends with the widget
    // Qt sends a widget events after its destroyed signal; a window still
    // named by the widget then would be one already deleted.
    bool stale = true;
    // Deleting the parent deletes the child; by the time its destroyed signal fires, OwnerOf must
    // already return nullptr for it.
    QObject::connect(widget, &QObject::destroyed, [&] { stale = CWnd::OwnerOf(widget) != nullptr; });
    delete parent;
    EXPECT_FALSE(stale);
}

TEST(Controls, NotificationsReachTheParentMaps)
{
    struct Parent : CDialog
    {
        Parent() : CDialog(500)
        {
            SetTemplate(sampleTemplate());
            // A checkbox click arrives as BN_CLICKED from control 1012.
            MapControl(1012, BN_CLICKED, [this] { ++clicks; });
            // The handler records the sender's handle and sets the result that NotifyParent
            // returns.
            MapNotify(1010, NM_DBLCLK, [this](NMHDR *header, LRESULT *result) {
                from = header->hwndFrom;
                *result = 9;
            });
        }
        int clicks = 0;
        HWND from = 0;
    } dialog;
    ASSERT_TRUE(dialog.Create(500));
    qobject_cast<QAbstractButton *>(dialog.GetDlgItem(1012)->GetWidget())->click();
    EXPECT_EQ(dialog.clicks, 1);
    // Only the code is set; NotifyParent fills in hwndFrom from the widget, as the next checks
    // require.
    NMHDR header;
    header.code = NM_DBLCLK;
    EXPECT_EQ(NotifyParent(dialog.GetDlgItem(1010)->GetWidget(), &header), 9);
    EXPECT_EQ(dialog.from, dialog.GetDlgItem(1010)->GetSafeHwnd());
    dialog.DestroyWindow();
}

TEST(Tray, IconsAreKeptWithoutASystemTray)
{
    NOTIFYICONDATA data;
    data.hWnd = 77;
    data.uID = 103;
    data.uFlags = NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = WM_USER + 37;
    data.szTip = QStringLiteral("<Velmora> Right Click on me !");
    // Icons are keyed by window handle and id: a second add for the same pair fails.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));
    EXPECT_TRUE(trayIconExists(77, 103));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
    EXPECT_FALSE(trayIconExists(77, 103));
    // Once deleted, the icon can no longer be modified.
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &data));
}

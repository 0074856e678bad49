// The dialog driver against the device monitor's main dialog and a sample
// template of every control kind: what it does reaches the dialog as a
// person's input would, and what it cannot do fails the test.
#include "monitor/core/QuorlaneIds.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/ListBox.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/WinApp.h"
#include "tests/support/DialogDriver.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

using namespace dialogdriver;
using namespace quorlane_dialog;
using framework::CDialog;

namespace {

// One application object for the whole test binary, built before any test runs.
class TestApp : public framework::CWinApp
{
public:
    TestApp() : CWinApp(QStringLiteral("Velmora")) {}
};
TestApp theApp;

// Controls of tests/dialogdriver/sample.json.
constexpr int kName = 1010;
constexpr int kPort = 1011;      // digits only
constexpr int kFixed = 1012;     // read-only
constexpr int kEnable = 1020;
constexpr int kIpv4 = 1030;
constexpr int kIpv6 = 1031;
constexpr int kKind = 1040;      // drop-down list
constexpr int kHost = 1041;      // editable drop-down
constexpr int kTargets = 1050;   // list box, extended selection
constexpr int kDevices = 1060;   // list control, report view
constexpr int kMore = 1070;      // opens a second sample modally
constexpr int kClear = 1071;     // asks first
constexpr int kOff = 1072;       // disabled
constexpr int kSecret = 1073;    // hidden

// id is the low word of the command's wParam, the control, and code the high word, the
// notification; button clicks record code 0. The defaulted == lets std::count and vector
// comparison match both fields.
struct Notice
{
    UINT id;
    WORD code;
    bool operator==(const Notice &) const = default;
};

// Keeps every command and notification its controls send.
class RecordingDialog : public CDialog
{
public:
    using CDialog::CDialog;
    // Records before passing on, so even commands that end the dialog are kept.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        notices.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CDialog::OnCommand(wParam, lParam);
    }
    // Counts notices matching both id and code exactly.
    int count(Notice notice) const { return int(std::count(notices.begin(), notices.end(), notice)); }
    std::vector<Notice> notices;
};

class SampleDialog : public RecordingDialog
{
public:
    // The template path comes from VELMORA_SOURCE_DIR; if it cannot be read the expectation fails,
    // and the dialog is built without a template.
    SampleDialog()
    {
        const auto sample = templateFromFile(qEnvironmentVariable("VELMORA_SOURCE_DIR")
                                             + QStringLiteral("/tests/dialogdriver/sample.json"));
        EXPECT_TRUE(sample);
        if (sample)
            SetTemplate(*sample);
        // The inner dialog runs modally inside this handler; its name is copied once DoModal
        // returns, and its own kMore would nest once more.
        MapCommand(kMore, [this] {
            SampleDialog inner;
            innerResult = inner.DoModal();
            innerName = inner.name;
        });
        // Only a Yes answer clears the name; any other answer leaves it.
        MapCommand(kClear, [this] {
            if (MessageBox(QStringLiteral("Clear the name?"), QStringLiteral("Sample"), MB_YESNO) == IDYES)
                SetDlgItemText(kName, QString());
        });
    }

    BOOL OnInitDialog() override
    {
        // The casts rely on the template's control kinds. The tests select by index here: the
        // third kind, items 1 and 3 of the targets, and device 2.
        auto *kinds = static_cast<CComboBox *>(GetDlgItem(kKind)->GetWidget());
        for (const char *kind : {"Orba", "ATS", "Tervalon"})
            kinds->AddString(QString::fromLatin1(kind));
        auto *hosts = static_cast<CComboBox *>(GetDlgItem(kHost)->GetWidget());
        hosts->AddString(QStringLiteral("127.0.0.1"));
        auto *targets = static_cast<CListBox *>(GetDlgItem(kTargets)->GetWidget());
        for (const char *target : {"mail", "sms", "popup", "log"})
            targets->AddString(QString::fromLatin1(target));
        auto *devices = static_cast<CListCtrl *>(GetDlgItem(kDevices)->GetWidget());
        devices->InsertColumn(0, QStringLiteral("Name"), LVCFMT_LEFT, 90);
        for (const char *device : {"UPS 1", "UPS 2", "ATS 1"})
            devices->InsertItem(devices->GetItemCount(), QString::fromLatin1(device));
        return CDialog::OnInitDialog();
    }

    // After IDOK, these fields hold what was typed and chosen; family is the radio index within
    // the group, 0 for kIpv4 and 1 for kIpv6.
    void DoDataExchange(framework::CDataExchange *dx) override
    {
        DDX_Text(dx, kName, name);
        DDX_Text(dx, kPort, port);
        DDX_Check(dx, kEnable, enabled);
        DDX_Radio(dx, kIpv4, family);
    }

    QString name;
    // Starts at 161 so that reading 162 proves the typed value arrived.
    int port = 161;
    int enabled = 0;
    int family = 0;
    INT_PTR innerResult = 0;
    QString innerName;
};

} // namespace

// Opened modeless with open(), driven directly, and destroyed at the end.
TEST(DialogDriver, DrivesTheDeviceMonitorsMainDialogModeless)
{
    RecordingDialog dialog(IDD_QUORLANE_DIALOG);
    ASSERT_TRUE(open(dialog, IDD_QUORLANE_DIALOG));
    DialogDriver d(dialog);
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Quorlane"));
    EXPECT_EQ(d.text(IDC_ADD_DEVICE), QStringLiteral("+"));
    EXPECT_EQ(d.text(IDC_DELETE), QStringLiteral("-"));
    EXPECT_EQ(d.text(IDC_GROUP_FRAME), QStringLiteral("Group"));
    EXPECT_EQ(d.text(IDC_CLOSE), QStringLiteral("Close"));

    // The main dialog's kind combo starts empty, so the test fills it first.
    auto *kinds = static_cast<CComboBox *>(d.control(IDC_KIND_COMBO));
    kinds->AddString(QStringLiteral("Orba"));
    kinds->AddString(QStringLiteral("ATS"));
    d.selectCombo(IDC_KIND_COMBO, QStringLiteral("ATS"));
    EXPECT_EQ(d.comboSelection(IDC_KIND_COMBO), 1);
    EXPECT_EQ(d.comboItems(IDC_KIND_COMBO), (QStringList{"Orba", "ATS"}));
    EXPECT_EQ(dialog.count({IDC_KIND_COMBO, framework::CBN_SELCHANGE}), 1);

    for (const UINT id : {IDC_ADD_DEVICE, IDC_DELETE, IDC_PARAMETER, IDC_CLOSE, IDC_EXIT})
        d.click(int(id));
    // The first notice is the combo's one selection change above; each of the five clicks should
    // then add one notice with code 0.
    const std::vector<Notice> clicks(dialog.notices.begin() + 1, dialog.notices.end());
    EXPECT_EQ(clicks, (std::vector<Notice>{{IDC_ADD_DEVICE, 0}, {IDC_DELETE, 0}, {IDC_PARAMETER, 0}, {IDC_CLOSE, 0},
                                           {IDC_EXIT, 0}}));

    dialog.GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    dialog.GetDlgItem(IDC_EXIT)->ShowWindow(framework::SW_HIDE);
    // Each refused click is a non-fatal failure whose message names the reason; the size check
    // below proves none of them reached the dialog.
    EXPECT_NONFATAL_FAILURE(d.click(IDC_DELETE), "disabled");
    EXPECT_NONFATAL_FAILURE(d.click(IDC_EXIT), "hidden");
    EXPECT_NONFATAL_FAILURE(d.click(4242), "no control 4242");
    EXPECT_EQ(dialog.notices.size(), clicks.size() + 1) << "nothing reached the dialog";
    dialog.DestroyWindow();
}

TEST(DialogDriver, ScreenshotOfTheMainDialog)
{
    RecordingDialog dialog(IDD_QUORLANE_DIALOG);
    ASSERT_TRUE(open(dialog, IDD_QUORLANE_DIALOG));
    DialogDriver d(dialog);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorlane.png"));
    ASSERT_TRUE(d.saveScreenshot(path));
    const QImage image(path);
    // The file is in device pixels, e.g. a 400×300 window at ratio 2 gives 800×600.
    EXPECT_EQ(image.size(), d.window()->size() * d.window()->devicePixelRatio());

    // With the folder variable set, screenshot(name) writes name.png there and returns its path;
    // unset, it writes nothing and returns an empty string.
    qputenv("VELMORA_SCREENSHOTS", dir.filePath(QStringLiteral("shots")).toUtf8());
    EXPECT_EQ(d.screenshot(QStringLiteral("main")), dir.filePath(QStringLiteral("shots/main.png")));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("shots/main.png"))).isNull());
    qunsetenv("VELMORA_SCREENSHOTS");
    EXPECT_EQ(d.screenshot(QStringLiteral("main")), QString()) << "no folder, no file";
    dialog.DestroyWindow();
}

TEST(DialogDriver, ModalRunEndsWithTheButtonPressed)
{
    RecordingDialog cancelled(IDD_QUORLANE_DIALOG);
    // runModal returns what DoModal returned, here the button the steps clicked.
    EXPECT_EQ(runModal(cancelled, [](DialogDriver &d) { d.click(IDCANCEL); }), IDCANCEL);

    SampleDialog sample;
    EXPECT_EQ(runModal(sample, [](DialogDriver &d) { d.click(IDOK); }), IDOK);

    CDialog missing(99999);
    // Template 99999 does not exist, so no dialog appears; runModal then reports the failure and
    // returns -1.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(runModal(missing, [](DialogDriver &) {}), -1), "no modal dialog opened");
}

// Close (8) only hides the main dialog in the product; a plain dialog does
// nothing with it, so the run would hang without the driver's watch.
TEST(DialogDriver, ADialogLeftOpenAfterItsStepsIsCancelled)
{
    RecordingDialog dialog(IDD_QUORLANE_DIALOG);
    INT_PTR result = 0;
    // The assignment sits inside the macro, so result keeps runModal's value for the check below.
    EXPECT_NONFATAL_FAILURE(result = runModal(dialog, [](DialogDriver &d) { d.click(IDC_CLOSE); }),
                            "still open");
    EXPECT_EQ(result, IDCANCEL);
}

TEST(DialogDriver, TypedTextChecksAndChoicesReachTheDialog)
{
    SampleDialog dialog;
    const INT_PTR result = runModal(dialog, [&dialog](DialogDriver &d) {
        d.setText(kName, QStringLiteral("UPS Ü 1"));
        EXPECT_EQ(d.text(kName), QStringLiteral("UPS Ü 1"));
        EXPECT_EQ(dialog.GetDlgItemText(kName), QStringLiteral("UPS Ü 1")) << "the program reads what was typed";
        EXPECT_GE(dialog.count({kName, framework::EN_CHANGE}), 1);

        // Letters are dropped, so "1a6x2" becomes "162".
        d.setText(kPort, QStringLiteral("1a6x2"));
        EXPECT_EQ(d.text(kPort), QStringLiteral("162")) << "a digits-only edit drops the letters";
        EXPECT_NONFATAL_FAILURE(d.setText(kFixed, QStringLiteral("x")), "takes no typing");
        EXPECT_EQ(d.text(kFixed), QStringLiteral("fixed"));

        d.setChecked(kEnable, true);
        // The second call finds the box already checked and sends no click.
        d.setChecked(kEnable, true);
        EXPECT_TRUE(d.isChecked(kEnable));
        EXPECT_EQ(dialog.count({kEnable, framework::BN_CLICKED}), 1) << "a box already checked is not clicked";
        d.setChecked(kIpv6, true);
        EXPECT_TRUE(d.isChecked(kIpv6));
        EXPECT_FALSE(d.isChecked(kIpv4));
        // A radio button cannot be unchecked by itself, only by picking another in its group.
        EXPECT_NONFATAL_FAILURE(d.setChecked(kIpv6, false), "choosing another");

        d.selectCombo(kKind, 2);
        EXPECT_EQ(d.text(kKind), QStringLiteral("Tervalon"));
        EXPECT_EQ(dialog.count({kKind, framework::CBN_SELCHANGE}), 1);
        // Matching is case-sensitive, so the lowercase name finds no item.
        EXPECT_NONFATAL_FAILURE(d.selectCombo(kKind, QStringLiteral("tervalon")), "no item");
        d.setText(kHost, QStringLiteral("10.0.0.9"));
        EXPECT_EQ(d.text(kHost), QStringLiteral("10.0.0.9"));

        d.selectListItem(kTargets, 1);
        // true extends the selection, so item 1 stays selected beside 3.
        d.selectListItem(kTargets, 3, true);
        EXPECT_EQ(d.listSelection(kTargets), (QList<int>{1, 3}));
        // At least two, since each selection sends one or more notifications.
        EXPECT_GE(dialog.count({kTargets, framework::LBN_SELCHANGE}), 2);
        d.selectListItem(kDevices, 2);
        EXPECT_EQ(d.listSelection(kDevices), QList<int>{2});
        auto *devices = static_cast<CListCtrl *>(d.control(kDevices));
        // The list control's own API sees the same selection the driver made.
        EXPECT_EQ(devices->GetNextItem(-1, LVNI_SELECTED), 2);

        EXPECT_NONFATAL_FAILURE(d.click(kOff), "disabled");
        EXPECT_NONFATAL_FAILURE(d.click(kSecret), "hidden");
        d.click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.name, QStringLiteral("UPS Ü 1"));
    EXPECT_EQ(dialog.port, 162);
    EXPECT_EQ(dialog.enabled, 1);
    EXPECT_EQ(dialog.family, 1);
}

TEST(DialogDriver, MessageBoxesAreAnsweredFromTheScript)
{
    ScriptedMessageBoxes boxes;
    // One answer queued: the first box gets No, the second falls back to the default.
    boxes.answerNext(IDNO);
    SampleDialog dialog;
    runModal(dialog, [](DialogDriver &d) {
        d.setText(kName, QStringLiteral("kept"));
        d.click(kClear);
        EXPECT_EQ(d.text(kName), QStringLiteral("kept")) << "answered No";
        d.click(kClear);
        EXPECT_EQ(d.text(kName), QString()) << "no answer queued: the first button, Yes";
        d.click(IDCANCEL);
    });
    // Every box is recorded with its text, caption and style, whatever answered it.
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.texts(), (QStringList{"Clear the name?", "Clear the name?"}));
    EXPECT_EQ(boxes.boxes().at(0).caption, QStringLiteral("Sample"));
    EXPECT_EQ(boxes.boxes().at(0).style, UINT(MB_YESNO));

    // Worker threads ask too.
    boxes.answerNext(IDCANCEL);
    int answer = 0;
    // A box from another thread takes the next queued answer too; join before checking.
    std::thread worker([&answer] { answer = platform::MessageBox(0, QStringLiteral("from a worker"), {}, MB_OKCANCEL); });
    worker.join();
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("from a worker"));
}

TEST(DialogDriver, ADialogOpenedByAClickIsDrivenByItsOwnSteps)
{
    SampleDialog dialog;
    bool innerSeen = false;
    const INT_PTR result = runModal(dialog, [&](DialogDriver &outer) {
        // These steps are for the next modal dialog to open, here the one kMore runs.
        NextModal inner([&](DialogDriver &d) {
            innerSeen = true;
            EXPECT_NE(d.window(), outer.window());
            d.setText(kName, QStringLiteral("inner"));
            d.click(IDOK);
        });
        // The handler blocks in DoModal, so this click returns only after the inner steps closed
        // it, and inner.ran() is already true.
        outer.click(kMore);
        EXPECT_TRUE(inner.ran());
        outer.click(IDCANCEL);
    });
    EXPECT_TRUE(innerSeen);
    EXPECT_EQ(result, IDCANCEL);
    // The nested dialog ended with OK and its typed name reached the outer one.
    EXPECT_EQ(dialog.innerResult, IDOK);
    EXPECT_EQ(dialog.innerName, QStringLiteral("inner"));
}

// The containers as the device monitor's main dialog makes, feeds, sizes
// and shows them, with the console's end of the pipe on the other side.
#include "PagesFixture.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/ContainerKindPage.h"
#include "monitor/ui/QuorlaneDlg.h"
#include "platform/framework/KeyBridge.h"
#include "tests/support/DialogDriver.h"

#include <QScrollBar>
#include <map>

using namespace pagestest;

namespace {

class MainDialogContainers : public PagesFixture
{
protected:
    // The console server must be listening, with its pipe file present, before the dialog is
    // created so the dialog's pipe can connect. The factory records each kind's container, or null
    // when the kind has no container page. Container writes go through the dialog's own pipe, and
    // reached() waits until that connection is flushed through to the console.
    void SetUp() override
    {
        PagesFixture::SetUp();
        framework::installKeyBridge();
        console = std::make_unique<CThreadNamedPipe>(frame.GetSafeHwnd(), PIPE_ROLE_SERVER, TheConsolePipeProgram());
        ASSERT_TRUE(console->CreateThread());
        ASSERT_TRUE(harness::pumpUntil([&] { return QFileInfo::exists(runtime.pipePath()); }));
        dialog = std::make_unique<CQuorlaneDlg>(doc, cfgPath, [this](MonitorKind kind, framework::CWnd &parent, MonitorContext &) {
            std::unique_ptr<KindPage> page = CreateContainerPage(kind, context, parent);
            // A non-null page from CreateContainerPage is treated as a ContainerKindPage to reach
            // its container.
            containers[kind] = page ? &static_cast<ContainerKindPage *>(page.get())->Container() : nullptr;
            return page;
        });
        context.writeCommand = [this](const char *word, const void *record) {
            dialog->Pipe().WriteCommand(word, record);
        };
        ASSERT_TRUE(dialog->Create(IDD_QUORLANE_DIALOG));
        ASSERT_TRUE(frame.reached(dialog->Pipe()));
    }
    void TearDown() override
    {
        // The dialog, and with it its pipe, goes before the base TearDown stops the console.
        dialog.reset();
        PagesFixture::TearDown();
    }
    QStringList comboItems(MonitorKind kind, int k)
    {
        return dialogdriver::DialogDriver(containers[kind]->Page(k)->GetWidget())
            .comboItems(device_page::IDC_DEVICE_COMBO);
    }

    dialogdriver::ScriptedMessageBoxes boxes;
    std::map<MonitorKind, CDeviceContainer *> containers;
    std::unique_ptr<CQuorlaneDlg> dialog;
};

} // namespace

TEST_F(MainDialogContainers, DevicesFromTheConsoleAreShownAndAskedFor)
{
    // Five kinds get containers; KIND_ORBA gets none.
    for (MonitorKind kind : {KIND_DREVAN, KIND_TERVALON2, KIND_HALVENDOR, KIND_TERVALON_PRO, KIND_SORVIK8000})
        ASSERT_TRUE(containers[kind]) << kind;
    EXPECT_FALSE(containers[KIND_ORBA]);

    PipeDeviceRecord box = device("Archive", "192.0.2.40");
    // This type makes the console's add reach all three KIND_HALVENDOR pages.
    box.ipc_dwType = 0x56788888;
    console->WriteCommand(PIPE_ADD_ONE_DEVICE, &box);
    ASSERT_TRUE(harness::pumpUntil([&] { return comboItems(KIND_HALVENDOR, 2).size() == 1; }));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(comboItems(KIND_HALVENDOR, k), QStringList {"192.0.2.40"});

    // The main dialog gives the containers its width and the height below its buttons.
    dialog->GetWidget()->resize(900, 700);
    // The main dialog places each container at y 120, with its full width and the remaining
    // height: 700 − 120 = 580.
    EXPECT_EQ(containers[KIND_HALVENDOR]->GetWidget()->geometry(), QRect(0, 120, 900, 580));

    dialog->ShowWindow(framework::SW_SHOW);
    dialog->ShowKindPage(KIND_HALVENDOR);
    CDeviceContainer &nas = *containers[KIND_HALVENDOR];
    ASSERT_TRUE(nas.IsWindowVisible());
    // Taller than the space the main dialog gives it: the vertical bar shows.
    EXPECT_TRUE(nas.VerticalBar()->isVisible());
    EXPECT_EQ(nas.Vertical().maximum, nas.Content().height() - 580);
    // Showing one kind's page leaves the other containers hidden.
    EXPECT_FALSE(containers[KIND_TERVALON_PRO]->IsWindowVisible());
    dialogdriver::DialogDriver(nas.Page(1)->GetWidget()).selectCombo(device_page::IDC_DEVICE_COMBO, "192.0.2.40");
    frame.restartClock();
    const size_t before = frame.asked().size();
    // Two asks after the clock restart are waited for, and the last must be for the device page 1
    // now shows.
    ASSERT_TRUE(harness::pumpUntil([&] { return frame.asked().size() >= before + 2; }));
    EXPECT_EQ(frame.asked().back().address, "192.0.2.40");
    dialogdriver::DialogDriver(dialog->GetWidget()).screenshot(QStringLiteral("pages1-main-dialog-halvendor"));

    // DELETE_ALL_DEVICE empties the pages' lists; the Drevan pages keep theirs.
    PipeDeviceRecord blade = device("Blade", "192.0.2.50");
    containers[KIND_DREVAN]->AddDevice(blade);
    // The console's delete-all empties the KIND_HALVENDOR lists, while the device added straight
    // to the KIND_DREVAN container stays.
    console->WriteCommand(PIPE_DELETE_ALL_DEVICE);
    ASSERT_TRUE(harness::pumpUntil([&] { return comboItems(KIND_HALVENDOR, 0).isEmpty(); }));
    EXPECT_EQ(comboItems(KIND_DREVAN, 0), QStringList {"192.0.2.50"});
}

// The multi-device containers: layout, adds and group changes reaching every
// page, scrolling through the real scroll bars, and the console asked for
// each shown device every 1200 ms while shown.
#include "PagesFixture.h"
#include "engine/PipeCommands.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/MultiDeviceContainers.h"
#include "platform/framework/ComboBox.h"
#include "tests/support/DialogDriver.h"

#include <QScrollBar>

using namespace pagestest;

namespace {

// Each container is created inside the fixture's host window and shares the fixture's document and
// context.
class Container : public PagesFixture
{
protected:
    template<typename T>
    std::unique_ptr<T> make()
    {
        auto container = std::make_unique<T>(context);
        EXPECT_TRUE(container->Create(&host));
        return container;
    }
    // A page's top-left in container coordinates; scrolling is observed as this point moving.
    static QPoint at(const CDeviceContainer &c, int k) { return c.Page(k)->GetWidget()->pos(); }
    // Reads what page k's device combo lists, through its widget.
    static QStringList comboItems(const CDeviceContainer &c, int k)
    {
        return dialogdriver::DialogDriver(c.Page(k)->GetWidget()).comboItems(device_page::IDC_DEVICE_COMBO);
    }
};

} // namespace

// Each page takes the placeholder's place, and the placeholder control is gone afterwards.
TEST_F(Container, StacksItsPagesWhereThePlaceholderWas)
{
    auto nas = make<CDlgNAS>();
    ASSERT_EQ(nas->PageCount(), 3);
    EXPECT_FALSE(framework::findControl(nas->GetWidget(), nas_container_dialog::IDC_PLACEHOLDER));
    const QRect first = nas->Page(0)->GetWidget()->geometry();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(nas->Page(k)->SlotIndex(), k);
        // Pages stack downward with a 10-pixel gap. If page 0 sits at y 20 and is 200 tall, page 2
        // is expected at 20 + 2 × 210 = 440, with the same x and size.
        EXPECT_EQ(nas->Page(k)->GetWidget()->geometry(), first.translated(0, k * (first.height() + 10))) << k;
        EXPECT_TRUE(nas->Page(k)->GetWidget()->isVisibleTo(nas->GetWidget()));
    }
    // The four-page container lays its pages in a 2 × 2 grid with the same 10-pixel gaps.
    auto tervalon2 = make<CDlgTervalon2>();
    ASSERT_EQ(tervalon2->PageCount(), 4);
    const QRect r = tervalon2->Page(0)->GetWidget()->geometry();
    EXPECT_EQ(tervalon2->Page(1)->GetWidget()->geometry(), r.translated(r.width() + 10, 0));
    EXPECT_EQ(tervalon2->Page(2)->GetWidget()->geometry(), r.translated(0, r.height() + 10));
    EXPECT_EQ(tervalon2->Page(3)->GetWidget()->geometry(), r.translated(r.width() + 10, r.height() + 10));
    tervalon2->ShowWindow(framework::SW_SHOW);
    tervalon2->MoveWindow(0, 0, 1300, 1000);
    dialogdriver::DialogDriver(host.GetWidget()).screenshot(QStringLiteral("pages1-tervalon2-container"));
}

TEST_F(Container, AddGroupAndDeleteReachEveryPage)
{
    auto drevan = make<CDlgDrevan>();
    drevan->ShowWindow(framework::SW_SHOW);
    // AddDevice returns 1 for a new address and 0 for one already listed; either way every page of
    // the container gets the same list.
    EXPECT_EQ(drevan->AddDevice(device("Blade 1", "192.0.2.1")), 1);
    EXPECT_EQ(drevan->AddDevice(device("Blade 1", "192.0.2.1")), 0);
    EXPECT_EQ(drevan->AddDevice(device("Blade 2", "192.0.2.2")), 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(comboItems(*drevan, k), (QStringList {"192.0.2.1", "192.0.2.2"})) << k;

    // Page 0 and page 2 each show a different device, while page 1 shows none.
    dialogdriver::DialogDriver(drevan->Page(0)->GetWidget()).selectCombo(device_page::IDC_DEVICE_COMBO, "192.0.2.1");
    dialogdriver::DialogDriver(drevan->Page(2)->GetWidget()).selectCombo(device_page::IDC_DEVICE_COMBO, "192.0.2.2");
    // "-": every page drops the device it shows.
    drevan->OnDelete();
    // Each page drops only its own shown device, so page 1, which showed nothing, keeps both.
    EXPECT_EQ(comboItems(*drevan, 0), QStringList {"192.0.2.2"});
    EXPECT_EQ(comboItems(*drevan, 1), (QStringList {"192.0.2.1", "192.0.2.2"}));
    EXPECT_EQ(comboItems(*drevan, 2), QStringList {"192.0.2.1"});

    // Switching to an empty group records it in the document, clears each combo and returns each
    // page to PAGE_STATE_NONE.
    drevan->SelectGroup(7);
    EXPECT_EQ(doc.m_nCurGroup[KIND_DREVAN], 7);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(comboItems(*drevan, k).isEmpty());
        EXPECT_EQ(drevan->Page(k)->State(), PAGE_STATE_NONE);
    }
    // Returning to group 0 lists the devices again, so the earlier deletions touched only pages 0
    // and 2.
    drevan->SelectGroup(0);
    EXPECT_EQ(comboItems(*drevan, 1), (QStringList {"192.0.2.1", "192.0.2.2"}));
}

// For CDlgNAS, DeleteAll empties the combos of all three pages. For CTervalonProDialog, it empties
// the device arrays of every group, not only the current one, but leaves a slot's selected name as
// it was.
TEST_F(Container, DeleteAllEmptiesThePagesOfItsKind)
{
    auto nas = make<CDlgNAS>();
    nas->AddDevice(device("Box", "192.0.2.5"));
    nas->DeleteAll();
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(comboItems(*nas, k).isEmpty());

    auto pro = make<CTervalonProDialog>();
    pro->AddDevice(device("Sensor", "192.0.2.6"));
    doc.m_grpTervalonPro[0].m_slots[1].m_strName = QStringLiteral("192.0.2.6");
    // A device placed in group 9 shows that DeleteAll reaches groups other than the current group
    // 0.
    doc.m_grpTervalonPro[9].m_slots[2].m_arrDevices.append(CIPC_DEVICE());
    pro->DeleteAll();
    for (int group = 0; group < CFG_GROUPS; ++group) {
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(doc.m_grpTervalonPro[size_t(group)].m_slots[size_t(k)].m_arrDevices.isEmpty());
    }
    EXPECT_EQ(doc.m_grpTervalonPro[0].m_slots[1].m_strName, "192.0.2.6");
}

TEST_F(Container, ScrollsItsPagesWithTheBars)
{
    auto nas = make<CDlgNAS>();
    nas->ShowWindow(framework::SW_SHOW);
    const QPoint home = at(*nas, 0);
    const QRect content = nas->Content();
    // As the main dialog places it: its client width, the height below y = 120.
    nas->MoveWindow(0, 120, 800, 480);
    QScrollBar *v = nas->VerticalBar();
    QScrollBar *h = nas->HorizontalBar();
    ASSERT_TRUE(v->isVisible());
    ASSERT_TRUE(h->isVisible());
    const int vMax = content.height() - 480;
    EXPECT_EQ(nas->Vertical().maximum, vMax);
    EXPECT_EQ(nas->Vertical().bar.page, int(480.0 / content.height() * 100));

    // A line step scrolls 10 pixels; a page step scrolls 50 (60 − 10 after the line step).
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(at(*nas, 0), home - QPoint(0, 10));
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(at(*nas, 0), home - QPoint(0, 60));
    // The bar's position is the offset as a percentage of the maximum: with vMax 720, int(60 / 720
    // × 100) = 8.
    EXPECT_EQ(nas->Vertical().bar.pos, int(60.0 / vMax * 100));
    v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(at(*nas, 0), home - QPoint(0, 50));
    v->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(at(*nas, 0), home - QPoint(0, vMax));
    EXPECT_EQ(nas->Vertical().bar.pos, 100);
    // Already at the maximum, another page step leaves the offset clamped.
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(at(*nas, 0), home - QPoint(0, vMax));
    v->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(at(*nas, 0), home);

    // Dragging the thumb 7 percent: 70 pixels.
    v->setSliderPosition(7);
    EXPECT_EQ(at(*nas, 0), home - QPoint(0, 70));
    v->setSliderPosition(0);
    EXPECT_EQ(at(*nas, 0), home);

    // The horizontal bar: lines and pages, but no Left or Right.
    const int hMax = nas->Horizontal().maximum;
    // Over 60, so neither step below is clamped at the end.
    ASSERT_GT(hMax, 60);
    h->triggerAction(QAbstractSlider::SliderPageStepAdd);
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(at(*nas, 0), home - QPoint(60, 0));
    // The offset stays at 60: this bar ignores a jump to its minimum.
    h->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(at(*nas, 0), home - QPoint(60, 0));

    dialogdriver::DialogDriver(host.GetWidget()).screenshot(QStringLiteral("pages1-nas-container-scrolled"));

    // Wider than the content: the bar goes and the pages return.
    nas->MoveWindow(0, 120, content.width() + 400, 480);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(at(*nas, 0).x(), home.x());
    EXPECT_EQ(nas->Horizontal().offset, 0);
}

TEST_F(Container, GrowingWhileScrolledToTheEndKeepsTheEndAtTheEdge)
{
    auto nas = make<CDlgNAS>();
    nas->ShowWindow(framework::SW_SHOW);
    nas->MoveWindow(0, 0, 800, 480);
    // The current offset is added back, so home is where page 0 sits with no scroll at all.
    const QPoint home = at(*nas, 0) + QPoint(nas->Horizontal().offset, 0);
    // Thirty page steps are enough to hit the end, which the next assertion checks.
    for (int i = 0; i < 30; ++i)
        nas->HorizontalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int end = nas->Horizontal().maximum;
    ASSERT_EQ(nas->Horizontal().offset, end);
    // Widening by 100 lowers the maximum by 100, and the offset follows it, keeping the content's
    // right end at the window edge. If end were 400, the offset becomes 300 and page 0 sits 300
    // left of home.
    nas->MoveWindow(0, 0, 900, 480);
    EXPECT_EQ(nas->Horizontal().offset, end - 100);
    EXPECT_EQ(at(*nas, 0), home - QPoint(end - 100, 0));
}

TEST_F(Container, AsksTheConsoleForItsDevicesWhileShown)
{
    connectConsole();
    // Counted as the container writes them, asks are never still on their way.
    int written = 0;
    // Counts each device-info request as it is written, then passes it on to the real client.
    context.writeCommand = [this, &written](const char *word, const void *record) {
        written += qstrcmp(word, PIPE_GET_DEVICE_INFO) == 0;
        pipe->WriteCommand(word, record);
    };
    auto drevan = make<CDlgDrevan>();
    drevan->ShowWindow(framework::SW_SHOW);
    drevan->AddDevice(device("Blade 1", "192.0.2.1"));
    drevan->AddDevice(device("Blade 2", "fd00::2"));
    dialogdriver::DialogDriver(drevan->Page(0)->GetWidget()).selectCombo(device_page::IDC_DEVICE_COMBO, "fd00::2");
    dialogdriver::DialogDriver(drevan->Page(2)->GetWidget()).selectCombo(device_page::IDC_DEVICE_COMBO, "192.0.2.1");
    // Hidden, it asks for nothing, not even as it hides.
    const int shown = written;
    drevan->ShowWindow(framework::SW_HIDE);
    harness::pumpFor(std::chrono::milliseconds(1500));
    EXPECT_EQ(written, shown);
    // A slow set-up may have asked while shown, and that ask may still be on
    // its way to the console.
    ASSERT_TRUE(frame.reached(*pipe));
    const size_t early = frame.asked().size();

    // Ask times below are measured from the moment the container is shown again.
    frame.restartClock();
    drevan->ShowWindow(framework::SW_SHOW);
    EXPECT_TRUE(drevan->RefreshTimerRunning());
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(drevan->Page(k)->PollTimerRunning()) << k;
    // Page 1 shows nothing, so each 1200 ms tick asks twice, once for page 0 and once for page 2;
    // six asks cover three ticks.
    ASSERT_TRUE(harness::pumpUntil([&] { return frame.asked().size() >= early + 6; }, std::chrono::seconds(8)));
    const auto all = frame.asked();
    const std::vector<ConsoleFrame::Ask> asked(all.begin() + qsizetype(early), all.end());
    for (size_t i = 0; i < 6; ++i) {
        // Page order, one request per page with a device, every 1200 ms.
        EXPECT_EQ(asked[i].address, i % 2 ? "192.0.2.1" : "fd00::2") << i;
        // For i = 4 and 5, tick is 3600: allowed from 3600 − 180 − 50 = 3370 ms up to 4400 ms.
        const qint64 tick = qint64(i / 2 + 1) * 1200;
        EXPECT_GE(asked[i].ms, tick - tick / 20 - 50) << i;
        EXPECT_LE(asked[i].ms, tick + 800) << i;
    }

    const int before = written;
    drevan->ShowWindow(framework::SW_HIDE);
    // Hiding stops the container's refresh timer and each page's poll timer.
    EXPECT_FALSE(drevan->RefreshTimerRunning());
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(drevan->Page(k)->PollTimerRunning()) << k;
    harness::pumpFor(std::chrono::milliseconds(1500));
    EXPECT_EQ(written, before);
}

TEST_F(Container, DeviceRecordsReachThePagesOfTheEchoingKinds)
{
    auto sorvik = make<CSorvik8000Dialog>();
    sorvik->ShowWindow(framework::SW_SHOW);
    sorvik->AddDevice(device("PDU 1", "192.0.2.30"));
    dialogdriver::DialogDriver(sorvik->Page(1)->GetWidget()).selectCombo(device_page::IDC_DEVICE_COMBO, "192.0.2.30");
    // An echoed record for the shown address with status 5 sets that page's state, status text and
    // name.
    PipeDeviceRecord echo = device("PDU 1 (rack 4)", "192.0.2.30", 3, 5);
    sorvik->EchoDevice(&echo);
    EXPECT_EQ(sorvik->Page(1)->State(), 5);
    EXPECT_EQ(sorvik->Page(1)->Label(sorvik8000_device_dialog::IDC_STATUS)->GetWindowText(), "Critical");
    EXPECT_EQ(sorvik->Page(1)->Label(device_page::IDC_NAME)->GetWindowText(), "PDU 1 (rack 4)");
    // Pages showing nothing take no record.
    EXPECT_EQ(sorvik->Page(0)->State(), PAGE_STATE_NONE);
    dialogdriver::DialogDriver(host.GetWidget()).screenshot(QStringLiteral("pages1-sorvik8000-placeholder-pages"));
}

TEST_F(Container, SlotsAtTheirLimitsFromTheFile)
{
    // What a configuration file may hold: the same address twice, an
    // address as long as the field, many devices, a selected address that
    // names none of them, a current group out of range.
    CGroupDeviceData &slot = doc.m_grpNas[2].m_slots[0];
    const QString longAddress = QStringLiteral("fd00:1111:2222:3333:4444:5555:6666:7777%eth0");
    // Three entries plus 300 make 303. The duplicated address is listed once, so the combo holds
    // 302.
    for (const QString &ip : {QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.1"), longAddress}) {
        CIPC_DEVICE d;
        d.m_strIP = ip;
        d.m_nSnmpVersionIpc = 3;
        slot.m_arrDevices.append(d);
    }
    for (int i = 0; i < 300; ++i) {
        CIPC_DEVICE d;
        d.m_strIP = QStringLiteral("198.51.100.%1").arg(i);
        slot.m_arrDevices.append(d);
    }
    slot.m_strName = longAddress;
    doc.m_grpNas[2].m_slots[1] = slot;
    // A prefix of a listed address names no entry; selection matches exactly, so page 1 shows
    // nothing.
    doc.m_grpNas[2].m_slots[1].m_strName = QStringLiteral("192.0.2.");
    doc.m_nCurGroup[KIND_HALVENDOR] = 2;
    // Showing the container sends requests, so it needs the console joined.
    connectConsole();
    auto nas = make<CDlgNAS>();
    EXPECT_EQ(comboItems(*nas, 0).size(), 302);
    EXPECT_EQ(comboItems(*nas, 0).count(QStringLiteral("192.0.2.1")), 1);
    EXPECT_EQ(nas->Page(0)->ShownDevice().m_strIP, longAddress);
    EXPECT_TRUE(nas->Page(1)->ShownDevice().m_strIP.isEmpty());
    nas->ShowWindow(framework::SW_SHOW);
    ASSERT_TRUE(harness::pumpUntil([&] { return !frame.asked().empty(); }));
    // The field keeps what fits.
    EXPECT_EQ(frame.asked()[0].address, longAddress.left(39));
    nas->ShowWindow(framework::SW_HIDE);

    // With the stored group out of range, GetDevice and AddDevice each return 0, and SelectGroup
    // rejects both −1 and 20, leaving 25 in place.
    doc.m_nCurGroup[KIND_HALVENDOR] = 25;
    CIPC_DEVICE out;
    EXPECT_EQ(nas->Page(0)->GetDevice(&out), 0);
    EXPECT_EQ(nas->Page(0)->AddDevice(device("x", "192.0.2.99")), 0);
    nas->SelectGroup(-1);
    nas->SelectGroup(20);
    EXPECT_EQ(doc.m_nCurGroup[KIND_HALVENDOR], 25);
}

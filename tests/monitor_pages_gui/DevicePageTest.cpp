// The device page's own operations, driven through its widgets: devices
// listed and chosen, deleted, states and colours, Enter, Webpage. The
// devices here speak SNMPv3, which the pages never ask, so nothing is sent.
#include "PagesFixture.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/DlgDrevanDevice.h"
#include "monitor/pages/DlgNasDevice.h"
#include "platform/core/ShellService.h"
#include "platform/framework/ComboBox.h"
#include "tests/support/DialogDriver.h"

using namespace pagestest;
using namespace device_page;

namespace {

class DevicePage : public PagesFixture
{
protected:
    // A Drevan page of slot `slot`, shown in the host window.
    std::unique_ptr<CDlgDrevanDevice> makePage(int slot = 0)
    {
        auto page = std::make_unique<CDlgDrevanDevice>(context);
        EXPECT_TRUE(page->Create(&host));
        page->ShowWindow(framework::SW_SHOW);
        EXPECT_EQ(page->SetSlotIndex(slot), 1);
        EXPECT_EQ(page->SetSlotIndex(slot + 1), 0);
        return page;
    }
    CGroupDeviceData &slot(int group, int k) { return doc.m_grpDrevan[size_t(group)].m_slots[size_t(k)]; }

    QString text(CDevicePage &page, int id) { return page.Label(id)->GetWindowText(); }
};

// For its lifetime, it is the process's shell service: it stores each requested target instead of
// opening it, and it unregisters itself when destroyed.
class RecordingShell : public platform::ShellService
{
public:
    RecordingShell() { platform::setShellService(this); }
    ~RecordingShell() override { platform::setShellService(nullptr); }
    bool open(const QString &target) override
    {
        opened << target;
        return true;
    }
    QStringList opened;
};

} // namespace

TEST_F(DevicePage, StartsEmptyWithEveryValueNotAvailable)
{
    auto page = makePage();
    // A new page is in state −1 with status None; value labels read N/A on a light grey, and
    // caption labels use a darker grey.
    EXPECT_EQ(page->State(), -1);
    EXPECT_EQ(text(*page, IDC_STATUS), "None");
    for (int id : CDlgDrevanDevice::PageKind().valueLabels) {
        EXPECT_EQ(text(*page, id), "N/A") << id;
        EXPECT_EQ(page->Label(id)->BackColor(), RGB(240, 240, 240));
    }
    for (int id : CDlgDrevanDevice::PageKind().captionLabels)
        EXPECT_EQ(page->Label(id)->BackColor(), RGB(200, 200, 200));
    EXPECT_FALSE(page->PollTimerRunning());
}

TEST_F(DevicePage, AddKeepsOneEntryPerAddressInTextOrder)
{
    auto page = makePage();
    // Returns 1 for a new address and 0 for a duplicate or an empty address.
    EXPECT_EQ(page->AddDevice(device("B", "192.0.2.10")), 1);
    EXPECT_EQ(page->AddDevice(device("A", "192.0.2.1")), 1);
    EXPECT_EQ(page->AddDevice(device("A again", "192.0.2.1")), 0);
    EXPECT_EQ(page->AddDevice(device("V6", "fd00::2")), 1);
    // The same IPv6 address written another way is the same device.
    EXPECT_EQ(page->AddDevice(device("V6 again", "FD00:0::2")), 0);
    EXPECT_EQ(page->AddDevice(device("none", "")), 0);
    dialogdriver::DialogDriver d(page->GetWidget());
    // The combo sorts addresses as text, while the slot keeps the order they were added in, so
    // entry 0 is still B.
    EXPECT_EQ(d.comboItems(IDC_DEVICE_COMBO), (QStringList {"192.0.2.1", "192.0.2.10", "fd00::2"}));
    EXPECT_EQ(slot(0, 0).m_arrDevices.size(), 3);
    EXPECT_EQ(slot(0, 0).m_arrDevices[0].m_strName, "B");
    // The shown device does not change.
    EXPECT_TRUE(page->ShownDevice().m_strIP.isEmpty());
    EXPECT_EQ(d.comboSelection(IDC_DEVICE_COMBO), -1);
}

TEST_F(DevicePage, LoadGroupShowsTheSelectedDeviceExactly)
{
    doc.m_nCurGroup[KIND_DREVAN] = 0;
    auto page = makePage(1);
    for (const char *ip : {"192.0.2.1", "192.0.2.10"})
        ASSERT_EQ(page->AddDevice(device(QStringLiteral("Unit %1").arg(QLatin1String(ip)), QLatin1String(ip))), 1);
    // Group 3's slot 1 gets a copy of the devices, with the shorter of two addresses, where one
    // begins with the other, as the selected name.
    doc.m_grpDrevan[3].m_slots[1] = slot(0, 1);
    doc.m_grpDrevan[3].m_slots[1].m_strName = QStringLiteral("192.0.2.1");
    page->LoadGroup(3);
    dialogdriver::DialogDriver d(page->GetWidget());
    // Not the longer address that begins with the selected one.
    EXPECT_EQ(d.text(IDC_DEVICE_COMBO), "192.0.2.1");
    EXPECT_EQ(page->ShownDevice().m_strIP, "192.0.2.1");
    EXPECT_EQ(text(*page, IDC_NAME), "Unit 192.0.2.1");
    EXPECT_EQ(doc.m_nCurGroup[KIND_DREVAN], 3);
    // Loading a shown device puts the page in state 0, whose status text is Normal, and records
    // group 3 as current in the document.
    EXPECT_EQ(page->State(), 0);
    EXPECT_EQ(text(*page, IDC_STATUS), "Normal");
    CIPC_DEVICE out;
    EXPECT_EQ(page->GetDevice(&out), 1);
    EXPECT_EQ(out.m_strIP, "192.0.2.1");

    // A selected address no entry names: nothing is shown, not the last device.
    doc.m_grpDrevan[4].m_slots[1] = slot(3, 1);
    doc.m_grpDrevan[4].m_slots[1].m_strName = QStringLiteral("192.0.2.7");
    page->LoadGroup(4);
    EXPECT_EQ(page->State(), PAGE_STATE_NONE);
    EXPECT_TRUE(page->ShownDevice().m_strIP.isEmpty());
    EXPECT_EQ(d.comboSelection(IDC_DEVICE_COMBO), -1);

    // An empty slot: empty combo, "None", values "N/A".
    page->LoadGroup(5);
    EXPECT_TRUE(d.comboItems(IDC_DEVICE_COMBO).isEmpty());
    EXPECT_EQ(text(*page, IDC_STATUS), "None");
    EXPECT_EQ(text(*page, drevan_device_dialog::IDC_AMP), "N/A");
}

TEST_F(DevicePage, ChoosingAndDeletingADeviceIsSaved)
{
    auto page = makePage();
    page->AddDevice(device("Blade A", "192.0.2.1"));
    page->AddDevice(device("Blade B", "192.0.2.2"));
    dialogdriver::DialogDriver d(page->GetWidget());
    d.selectCombo(IDC_DEVICE_COMBO, "192.0.2.2");
    EXPECT_EQ(page->ShownDevice().m_strName, "Blade B");
    EXPECT_EQ(text(*page, IDC_NAME), "Blade B");
    // Choosing a device writes its address into the slot's selected name and saves the file at
    // once, as the reopened copy shows.
    EXPECT_EQ(slot(0, 0).m_strName, "192.0.2.2");
    EXPECT_EQ(page->State(), 0);
    CCfgDocument saved;
    ASSERT_TRUE(saved.OnOpenDocument(cfgPath));
    EXPECT_EQ(saved.m_grpDrevan[0].m_slots[0].m_strName, "192.0.2.2");

    d.click(IDC_DELETE);
    EXPECT_TRUE(page->ShownDevice().m_strIP.isEmpty());
    EXPECT_EQ(text(*page, IDC_NAME), "");
    EXPECT_EQ(text(*page, IDC_STATUS), "None");
    EXPECT_EQ(d.comboItems(IDC_DEVICE_COMBO), QStringList {"192.0.2.1"});
    ASSERT_TRUE(saved.OnOpenDocument(cfgPath));
    EXPECT_EQ(saved.m_grpDrevan[0].m_slots[0].m_arrDevices.size(), 1);
    EXPECT_TRUE(saved.m_grpDrevan[0].m_slots[0].m_strName.isEmpty());

    // Delete with nothing chosen: state "None", the file saved again.
    ASSERT_TRUE(QFile::remove(cfgPath));
    d.click(IDC_DELETE);
    EXPECT_TRUE(QFile::exists(cfgPath));
    EXPECT_EQ(slot(0, 0).m_arrDevices.size(), 1);
}

TEST_F(DevicePage, StatesShowTheirTextAndColour)
{
    auto page = makePage();
    page->AddDevice(device("Blade", "192.0.2.1"));
    dialogdriver::DialogDriver(page->GetWidget()).selectCombo(IDC_DEVICE_COMBO, "192.0.2.1");
    // The value is set by hand so the disconnect below can be seen clearing it back to N/A.
    page->Label(drevan_device_dialog::IDC_AMP)->SetText(QStringLiteral("4"));
    page->SetState(5);
    EXPECT_EQ(text(*page, IDC_STATUS), "Critical");
    EXPECT_EQ(page->Label(IDC_STATUS)->TextColor(), RGB(255, 0, 0));
    // Codes without a look are kept but change nothing shown.
    page->SetState(8);
    EXPECT_EQ(page->State(), 8);
    EXPECT_EQ(text(*page, IDC_STATUS), "Critical");
    // Disconnect stops polling and clears the values; leaving it polls again.
    page->StartPollTimer();
    page->SetState(PAGE_STATE_DISCONNECT);
    EXPECT_FALSE(page->PollTimerRunning());
    EXPECT_EQ(text(*page, drevan_device_dialog::IDC_AMP), "N/A");
    EXPECT_EQ(page->Label(IDC_STATUS)->TextColor(), RGB(0, 0, 160));
    page->SetState(4);
    EXPECT_TRUE(page->PollTimerRunning());
    EXPECT_EQ(text(*page, IDC_STATUS), "Warning");
    EXPECT_EQ(page->Label(IDC_STATUS)->TextColor(), RGB(255, 128, 0));
}

TEST_F(DevicePage, DeviceRecordsOfTheShownDeviceSetItsState)
{
    auto page = makePage();
    page->AddDevice(device("Blade", "fd00::2"));
    page->AddDevice(device("Other", "192.0.2.9"));
    dialogdriver::DialogDriver(page->GetWidget()).selectCombo(IDC_DEVICE_COMBO, "fd00::2");
    // The echoed address is spelled differently but names the same IPv6 device, so the record
    // applies to the shown page.
    PipeDeviceRecord echo = device("Blade renamed", "fd00:0:0::2", 3, 4);
    page->HandleDeviceRecord(&echo);
    EXPECT_EQ(text(*page, IDC_STATUS), "Warning");
    EXPECT_EQ(text(*page, IDC_NAME), "Blade renamed");
    // Another device's record changes nothing.
    PipeDeviceRecord other = device("Other", "192.0.2.9", 3, 5);
    page->HandleDeviceRecord(&other);
    EXPECT_EQ(text(*page, IDC_STATUS), "Warning");
    // The console no longer knows the device: it goes from the list.
    PipeDeviceRecord gone = device("", "fd00::2", 3, 9);
    page->HandleDeviceRecord(&gone);
    EXPECT_EQ(slot(0, 0).m_arrDevices.size(), 1);
    EXPECT_TRUE(page->ShownDevice().m_strIP.isEmpty());
    EXPECT_EQ(text(*page, IDC_NAME), "");
}

TEST_F(DevicePage, EnterNeverReachesThePage)
{
    auto page = makePage();
    // For each of three message codes carrying VK_RETURN, PreTranslateMessage returns true, which
    // swallows it. The first code with a different key is let through.
    for (UINT message : {0x0100u, 0x0101u, 0x0102u}) {
        MSG msg {};
        msg.hwnd = page->GetSafeHwnd();
        msg.message = message;
        msg.wParam = VK_RETURN;
        EXPECT_TRUE(page->PreTranslateMessage(&msg)) << message;
    }
    MSG other {};
    other.hwnd = page->GetSafeHwnd();
    other.message = 0x0100;
    other.wParam = 'A';
    EXPECT_FALSE(page->PreTranslateMessage(&other));
}

TEST_F(DevicePage, WebpageOpensTheShownDevice)
{
    RecordingShell shell;
    auto page = makePage();
    // With no device shown, nothing is opened. IPv4 addresses open as http plus the address; IPv6
    // addresses are bracketed.
    page->OnBnClickedWebpage();
    page->AddDevice(device("A", "192.0.2.1"));
    page->AddDevice(device("B", "fd00::2"));
    dialogdriver::DialogDriver d(page->GetWidget());
    d.selectCombo(IDC_DEVICE_COMBO, "192.0.2.1");
    page->OnBnClickedWebpage();
    d.selectCombo(IDC_DEVICE_COMBO, "fd00::2");
    page->OnBnClickedWebpage();
    EXPECT_EQ(shell.opened, (QStringList {"http://192.0.2.1", "http://[fd00::2]"}));
}

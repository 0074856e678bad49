/*
 * Configures the multi-device containers by filling a ContainerKind (template, placeholder
 * control, kind, page count, layout flags) for the shared CDeviceContainer base. Three pages are
 * used unless stated; Tervalon2 has four laid out two by two. The Tervalon Pro container keeps
 * fixed content and loads after it is created. It also receives the main dialog's Add Device,
 * Delete and Parameter commands, sends status records to every page, and empties its document
 * slots when cleared.
 */
#include "monitor/pages/MultiDeviceContainers.h"

#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/DeviceSlots.h"

namespace {

// Three pages by default; only Tervalon2 asks for four.
ContainerKind kindOf(UINT templateId, UINT placeholderId, MonitorKind kind, int pages = 3)
{
    ContainerKind k;
    k.templateId = templateId;
    k.placeholderId = placeholderId;
    k.kind = kind;
    k.pageCount = pages;
    return k;
}

// What the main dialog does to these kinds' pages on DELETE_ALL_DEVICE.
void resetPages(const CDeviceContainer &container)
{
    // Only each page's Clear runs here; unlike ClearAll, no document slot is emptied directly.
    for (int k = 0; k < container.PageCount(); ++k)
        container.Page(k)->Clear();
}

} // namespace

CDlgDrevan::CDlgDrevan(MonitorContext &context)
    : CDeviceContainer(kindOf(IDD_DREVAN_CONTAINER, drevan_container_dialog::IDC_PLACEHOLDER, KIND_DREVAN), context)
{
}

CDlgTervalon2::CDlgTervalon2(MonitorContext &context)
    : CDeviceContainer(
          [] {
              // An immediately invoked lambda lets the extra flags be set before the base
              // constructor receives the finished ContainerKind.
              ContainerKind k = kindOf(IDD_TERVALON2_CONTAINER, tervalon2_container_dialog::IDC_PLACEHOLDER,
                                       KIND_TERVALON2, 4);
              k.twoByTwo = true;
              return k;
          }(),
          context)
{
}

void CDlgTervalon2::DeleteAll()
{
    resetPages(*this);
}

CDlgNAS::CDlgNAS(MonitorContext &context)
    : CDeviceContainer(kindOf(IDD_NAS_CONTAINER, nas_container_dialog::IDC_PLACEHOLDER, KIND_HALVENDOR), context)
{
}

void CDlgNAS::DeleteAll()
{
    resetPages(*this);
}

CTervalonProDialog::CTervalonProDialog(MonitorContext &context)
    : CDeviceContainer(
          [] {
              ContainerKind k = kindOf(IDD_TERVALON_PRO_CONTAINER, tervalon_pro_container_dialog::IDC_PLACEHOLDER,
                                       KIND_TERVALON_PRO);
              k.fixedContent = true;
              k.loadAfterCreating = true;
              return k;
          }(),
          context)
{
    // The template has no such controls: the main dialog's buttons reach
    // the page through these commands.
    MapCommand(quorlane_dialog::IDC_ADD_DEVICE, [this] { OnBnClicked1001(); });
    MapCommand(quorlane_dialog::IDC_DELETE, [this] { OnDelete(); });
    MapCommand(quorlane_dialog::IDC_PARAMETER, [this] { OnParameter(); });
}

void CTervalonProDialog::UpdateStatus(const PipeStatusRecord *record)
{
    // Every page gets the same record; deciding whether it concerns them is left to the pages.
    for (int k = 0; k < PageCount(); ++k)
        Page(k)->UpdateStatus(record);
}

void CTervalonProDialog::ClearAll()
{
    for (int k = 0; k < PageCount(); ++k)
        Page(k)->Clear();
    // Three slots per group, one per page. A slot GroupSlot cannot find (null) is skipped rather
    // than touched.
    for (int group = 0; group < CFG_GROUPS; ++group) {
        for (int slot = 0; slot < 3; ++slot) {
            if (CGroupDeviceData *devices = GroupSlot(Context().Doc(), KIND_TERVALON_PRO, group, slot))
                devices->m_arrDevices.clear();
        }
    }
}

void CTervalonProDialog::OnBnClicked1001()
{
    // Does nothing until SetAddDeviceDialog has supplied a dialog whose widget exists.
    if (m_pAddDevice && m_pAddDevice->GetWidget())
        m_pAddDevice->ShowWindow(framework::SW_SHOW);
}

CSorvik8000Dialog::CSorvik8000Dialog(MonitorContext &context)
    : CDeviceContainer(
          kindOf(IDD_SORVIK8000_CONTAINER, sorvik8000_container_dialog::IDC_PLACEHOLDER, KIND_SORVIK8000), context)
{
}

void CSorvik8000Dialog::DeleteAll()
{
    resetPages(*this);
}

/*
 * Wraps one device container dialog in a KindPage: the container is created as a hidden child of
 * the parent. CreateContainerPage picks the container class for the monitor kind and returns null
 * for an unknown kind or when the page is not Valid.
 */
#include "monitor/pages/ContainerKindPage.h"

#include "monitor/pages/MultiDeviceContainers.h"

ContainerKindPage::ContainerKindPage(std::unique_ptr<CDeviceContainer> container, framework::CWnd &parent)
    : m_container(std::move(container))
{
    // Creation success is kept for the page's validity check; the container starts hidden until
    // shown.
    m_created = m_container->Create(&parent);
    if (m_created)
        m_container->ShowWindow(framework::SW_HIDE);
}

void ContainerKindPage::SetAddDeviceDialog(framework::CWnd *dialog)
{
    // Only the one container class that accepts an add-device dialog gets it; other kinds ignore
    // the call.
    if (auto *pro = dynamic_cast<CTervalonProDialog *>(m_container.get()))
        pro->SetAddDeviceDialog(dialog);
}

std::unique_ptr<KindPage> CreateContainerPage(MonitorKind kind, MonitorContext &context, framework::CWnd &parent)
{
    std::unique_ptr<CDeviceContainer> container;
    switch (kind) {
    case KIND_DREVAN: container = std::make_unique<CDlgDrevan>(context); break;
    case KIND_TERVALON2: container = std::make_unique<CDlgTervalon2>(context); break;
    case KIND_HALVENDOR: container = std::make_unique<CDlgNAS>(context); break;
    case KIND_TERVALON_PRO: container = std::make_unique<CTervalonProDialog>(context); break;
    case KIND_SORVIK8000: container = std::make_unique<CSorvik8000Dialog>(context); break;
    // Five kinds have containers; any other kind gets no page.
    default: return nullptr;
    }
    auto page = std::make_unique<ContainerKindPage>(std::move(container), parent);
    if (!page->Valid())
        return nullptr;
    return page;
}

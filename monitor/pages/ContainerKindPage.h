#pragma once
// A multi-device container as the main dialog sees a kind's page.
#include "monitor/pages/DeviceContainer.h"
#include "monitor/common/KindPage.h"

#include <memory>

class ContainerKindPage final : public KindPage
{
public:
    // Makes the container's window as a hidden child of `parent`; Valid()
    // tells whether it came.
    ContainerKindPage(std::unique_ptr<CDeviceContainer> container, framework::CWnd &parent);

    bool Valid() const { return m_created; }
    CDeviceContainer &Container() { return *m_container; }

    framework::CWnd &Window() override { return *m_container; }
    void AddDevice(const PipeDeviceRecord &record) override { m_container->AddDevice(record); }
    void UpdateStatus(const PipeStatusRecord &record) override { m_container->UpdateStatus(&record); }
    void EchoDevice(const PipeDeviceRecord &record) override { m_container->EchoDevice(&record); }
    void DeleteAll() override { m_container->DeleteAll(); }
    void SaveConfig() override { m_container->SaveConfig(); }
    void OnDelete() override { m_container->OnDelete(); }
    void OnParameter() override { m_container->OnParameter(); }
    void SelectGroup(int group) override { m_container->SelectGroup(group); }
    void SetAddDeviceDialog(framework::CWnd *dialog) override;

private:
    std::unique_ptr<CDeviceContainer> m_container;
    bool m_created = false;
};

// The container of a multi-device kind; null for other kinds or when its
// window cannot be made.
std::unique_ptr<KindPage> CreateContainerPage(MonitorKind kind, MonitorContext &context, framework::CWnd &parent);

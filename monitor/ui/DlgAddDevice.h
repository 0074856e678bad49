#pragma once
// The Add Device dialog: lists the console's devices and hands the chosen
// ones to their kinds' pages. Modeless, created once, hidden; Cancel and
// the close box hide it, so the main dialog can show it again.
#include "monitor/ui/AddDeviceList.h"
#include "monitor/common/KindPage.h"
#include "platform/framework/Dialog.h"

#include <QPointer>

#include <array>
#include <functional>

class CDlgAddDevice : public framework::CDialog
{
public:
    // `requestAll` asks the console for all its devices (GET_ALL_DEVICE_INFO).
    explicit CDlgAddDevice(std::function<void()> requestAll);
    ~CDlgAddDevice() override;

    // The pages the chosen devices go to, by kind; null for none.
    void SetKindPages(const std::array<KindPage *, KIND_COUNT> &pages) { m_targets = pages; }

    void AddReplyDevice(const PipeDeviceRecord &record);
    void RemoveDevice(const PipeAddressRecord &record);
    void UpdateStatus(const PipeStatusRecord &record);
    void ClearList();

    CAddDeviceList *List() const { return m_list; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void onItemChanged(const ListViewNotify &notify);
    void onActivation();
    void updateAddButton();
    void emptyList();

    std::function<void()> m_requestAll;
    CAddDeviceList *m_list = nullptr; // owned by the dialog's window
    QPointer<QObject> m_activationWatch; // owned by the dialog's window
    std::array<KindPage *, KIND_COUNT> m_targets {};
    class ActivationWatch;
};

#pragma once
// What the main dialog and the Add Device dialog ask of a kind's page: the
// one seam between them and the kind pages. A page that does not exist yet
// is simply absent; the dialogs pass it over.
#include "engine/PipeRecords.h"
#include "monitor/core/CfgData.h"
#include "monitor/core/MonitorContext.h"
#include "platform/framework/Wnd.h"

#include <functional>
#include <memory>

class KindPage
{
public:
    virtual ~KindPage() = default;

    // The page's window, a child of the main dialog.
    virtual framework::CWnd &Window() = 0;

    // A device from the console's map (ADD_ONE_DEVICE or the Add Device
    // dialog): the list view's device-record add, or the page's AddDevice.
    virtual void AddDevice(const PipeDeviceRecord &record) = 0;
    virtual void UpdateStatus(const PipeStatusRecord &) {}
    virtual void DeleteDevice(const PipeAddressRecord &) {}
    virtual void EchoDevice(const PipeDeviceRecord &) {}
    // DELETE_ALL_DEVICE: everything that came from the map goes.
    virtual void DeleteAll() {}
    // List views: the grid's rows into the document (and the file).
    virtual void SaveDevicesToDocument() {}
    // List views: the grid's rows into the document only.
    virtual void StoreDevicesToDocument() {}
    // Tervalon Pro: the document to its file.
    virtual void SaveConfig() {}
    // "-": a list view deletes its selected rows and stores its list.
    virtual void OnDelete() {}
    virtual void OnParameter() {}
    virtual void SelectGroup(int) {}
    // The main dialog's client size; list views size their grid.
    virtual void OnSize(UINT, int, int) {}
    // The main dialog's Add Device dialog, which the page's "+" shows.
    virtual void SetAddDeviceDialog(framework::CWnd *) {}
};

// Makes the page of a kind as a hidden child of `parent`, reaching the
// program through `context`, which outlives it; null for a kind whose page
// the program does not have.
using KindPageFactory =
    std::function<std::unique_ptr<KindPage>(MonitorKind kind, framework::CWnd &parent, MonitorContext &context)>;

// Posted by a list view whenever its selection changes: wParam the kind
// (MonitorKind), lParam the number of selected rows.
constexpr UINT WM_SELECTION_COUNT = WM_USER + 4;

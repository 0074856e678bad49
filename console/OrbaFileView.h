#pragma once
// The device list: the right pane of the main window. It shows the members
// of the document's current group with their status icons, opens the stored
// map at start-up and is the device monitor's source of device records.
#include "engine/Node.h"
#include "engine/PipeRecords.h"
#include "platform/framework/ControlViews.h"
#include "platform/framework/ImageList.h"

class OrbaDocument;

// The constant name of a status; "????" outside 0 to 6.
const char *StatusName(uint8_t status);
// The status's name in the running language; "????" outside 0 to 6.
QString StatusDisplayName(uint8_t status);

class OrbaFileView : public framework::CListView
{
public:
    OrbaFileView();

    void OnInitialUpdate() override;
    void OnUpdate(framework::CView *sender, LPARAM hint, void *hintObject) override;

    // The device monitor's record of a device node; the caller sets ipc_dwLen.
    void BuildPipeDeviceRecord(const Node &node, PipeDeviceRecord &record);

private:
    OrbaDocument *document() const;
    // The item image of a node with `status`.
    static int imageOf(const Node &node);
    void insertMember(int index, const Node &node);
    void showGroupBackground();

    LRESULT OnAutoLoadMap(WPARAM, LPARAM);
    // wParam the 8-bit address, lParam the new status.
    LRESULT OnListDeviceStatus(WPARAM wParam, LPARAM lParam);
    // wParam the group's Node, valid during the call.
    LRESULT OnListGroupStatus(WPARAM wParam, LPARAM lParam);

    // The device monitor's feed.
    void OnAppendToDeviceMonitor();
    LRESULT ReplyAllDeviceInfo(WPARAM, LPARAM);
    // A PipeAddressRecord payload, the request.
    LRESULT EchoDeviceInfo(WPARAM wParam, LPARAM);

    CImageList m_largeImages;
    CImageList m_smallImages;
    uint32_t m_dwListStyle;
};

#pragma once
// A multi-device container page: three device pages of one kind (four for
// Tervalon II) stacked in a scrolled area of its own, kept in step through
// group changes, adds and deletes, polling only while shown, and asking the
// console every 1200 ms for the record of each page's device.
//
// The five containers differ only in data (ContainerKind); each kind's
// class derives to give it and, for some kinds, a few operations more.
#include "monitor/pages/ContainerScroll.h"
#include "monitor/pages/DevicePage.h"
#include "platform/framework/Dialog.h"

#include <functional>
#include <memory>
#include <vector>

class QScrollBar;

constexpr UINT CONTAINER_REFRESH_MS = 1200;
constexpr UINT WM_CONTAINER_HSCROLL = 0x0114; // WM_HSCROLL
constexpr UINT WM_CONTAINER_VSCROLL = 0x0115; // WM_VSCROLL

struct ContainerKind
{
    UINT templateId = 0;
    UINT placeholderId = 0;
    MonitorKind kind = KIND_DREVAN;
    int pageCount = 3;
    // Two rows of two instead of one page under the other.
    bool twoByTwo = false;
    // The content keeps the size measured when the container was made.
    bool fixedContent = false;
    // Every page is made and numbered before any loads its group.
    bool loadAfterCreating = false;
    // Makes one device page; the kind's own page by default.
    std::function<std::unique_ptr<CDevicePage>(MonitorContext &)> makePage;
};

class CDeviceContainer : public framework::CDialog
{
public:
    CDeviceContainer(ContainerKind kind, MonitorContext &context);
    ~CDeviceContainer() override;

    // The window from the kind's template, a child of `parent`.
    BOOL Create(framework::CWnd *parent);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // Offers the device to every page: 1 when at least one added it.
    int AddDevice(PipeDeviceRecord record);
    void SelectGroup(int n);
    // Every page removes the device it shows.
    void OnDelete();
    // The kind's parameter dialog, modal.
    virtual void OnParameter();
    // An ECHO_DEVICE_INFO answer, to every page.
    void EchoDevice(const PipeDeviceRecord *record);
    // An UPDATE_STATUS record; only the Tervalon Pro container takes them.
    virtual void UpdateStatus(const PipeStatusRecord *) {}
    // DELETE_ALL_DEVICE: what the kind clears (the Drevan pages stay).
    virtual void DeleteAll() {}
    // The configuration document to its file.
    void SaveConfig() { m_context.SaveDocument(); }

    void OnShowWindow(BOOL show, UINT status);
    void StartRefreshTimer();
    void StopRefreshTimer();
    virtual void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT pos);
    void OnVScroll(UINT code, UINT pos);
    void OnSize(UINT type, int cx, int cy);

    int PageCount() const { return int(m_pages.size()); }
    CDevicePage *Page(int k) const;
    const ContainerKind &Kind() const { return m_kind; }
    const ScrollAxis &Horizontal() const { return m_h; }
    const ScrollAxis &Vertical() const { return m_v; }
    // The scrolled area: the client rectangle at creation, its right edge
    // re-measured from the pages on each resize.
    QRect Content() const { return QRect(0, 0, m_nContentRight, m_nContentBottom); }
    QScrollBar *HorizontalBar() const { return m_hBar; }
    QScrollBar *VerticalBar() const { return m_vBar; }
    bool RefreshTimerRunning() const { return m_bTimer; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    MonitorContext &Context() const { return m_context; }

private:
    QRect pageRect(const QRect &first, int k) const;
    void scrollPages(int dx, int dy);
    void writeBars();
    void makeBars();

    ContainerKind m_kind;
    MonitorContext &m_context;
    int m_nContentRight = 0;
    int m_nContentBottom = 0;
    ScrollAxis m_h;
    ScrollAxis m_v;
    std::vector<std::unique_ptr<CDevicePage>> m_pages;
    QScrollBar *m_hBar = nullptr;
    QScrollBar *m_vBar = nullptr;
    std::unique_ptr<QObject> m_showWatch;
    bool m_bTimer = false;
    bool m_writingBars = false;
};

/*
 * Builds a container's device pages and moves them within its own area. OnInitDialog makes each
 * page from the kind's data, places it from the template's placeholder, numbers its slot, loads
 * the kind's current group and then adds the two bars. Bar actions come back as
 * WM_CONTAINER_HSCROLL and WM_CONTAINER_VSCROLL through WindowProc into the two ScrollAxis
 * members, whose result moves the page widgets before writeBars redraws the bars; WM_SIZE takes
 * the same path through Resize. Showing starts the refresh timer and every page's poll timer, and
 * hiding stops them.
 */
#include "monitor/pages/DeviceContainer.h"

#include "engine/PipeCommands.h"
#include "monitor/pages/ContainerWindow.h"
#include "monitor/pages/DevicePageFactory.h"
#include "monitor/pages/ParameterDialogs.h"

#include <QScrollBar>

namespace {

// The thumb's travel on a bar of range 0..100 with this page.
int thumbTravel(const ScrollBarInfo &info)
{
    // Qt counts the page inside the range, so a page of 50 gives a range of 0..51 and the hidden
    // page 151 gives 0.
    return std::max(0, SCROLL_RANGE - std::max(info.page - 1, 0));
}

} // namespace

CDeviceContainer::CDeviceContainer(ContainerKind kind, MonitorContext &context)
    : framework::CDialog(kind.templateId), m_kind(std::move(kind)), m_context(context)
{
}

CDeviceContainer::~CDeviceContainer()
{
    // The watch is removed from the widget, so the widget keeps no pointer to it once the members
    // are destroyed.
    StopRefreshTimer();
    if (QWidget *widget = GetWidget())
        widget->removeEventFilter(m_showWatch.get());
}

BOOL CDeviceContainer::Create(framework::CWnd *parent)
{
    return framework::CDialog::Create(m_kind.templateId, parent);
}

CDevicePage *CDeviceContainer::Page(int k) const
{
    return k >= 0 && size_t(k) < m_pages.size() ? m_pages[size_t(k)].get() : nullptr;
}

QRect CDeviceContainer::pageRect(const QRect &first, int k) const
{
    // Pages stand 10 pixels apart. With twoByTwo, k = 3 moves the first rectangle one width plus
    // 10 right and one height plus 10 down; stacked, k = 2 moves it two heights plus 20 down.
    const int w = first.width() + 10;
    const int h = first.height() + 10;
    if (m_kind.twoByTwo)
        return first.translated((k % 2) * w, (k / 2) * h);
    return first.translated(0, k * h);
}

BOOL CDeviceContainer::OnInitDialog()
{
    framework::CDialog::OnInitDialog();
    QRect first;
    if (QWidget *placeholder = framework::findControl(GetWidget(), int(m_kind.placeholderId))) {
        first = placeholder->geometry();
        // The placeholder only gives the first page's geometry and is removed once read.
        delete placeholder;
    }
    const int group = m_context.Doc().m_nCurGroup[m_kind.kind];
    for (int k = 0; k < m_kind.pageCount; ++k) {
        std::unique_ptr<CDevicePage> page =
            m_kind.makePage ? m_kind.makePage(m_context) : CreateDevicePage(m_kind.kind, m_context);
        // A page that cannot be made or created is skipped, so m_pages can hold fewer than
        // pageCount pages and the slot numbers then skip an index.
        if (!page || !page->Create(this))
            continue;
        page->MoveWindow(pageRect(first, k));
        page->ShowWindow(framework::SW_SHOW);
        // The slot must be set before LoadGroup, which reads the page's slot.
        page->SetSlotIndex(k);
        if (!m_kind.loadAfterCreating)
            page->LoadGroup(group);
        m_pages.push_back(std::move(page));
    }
    if (m_kind.loadAfterCreating) {
        for (auto &page : m_pages)
            page->LoadGroup(group);
    }
    makeBars();
    m_showWatch = std::make_unique<ShowToParentWatch>(*this);
    GetWidget()->installEventFilter(m_showWatch.get());
    const QRect client = GetWidget()->rect();
    m_nContentRight = client.width();
    m_nContentBottom = client.height();
    return TRUE;
}

void CDeviceContainer::makeBars()
{
    m_hBar = new QScrollBar(Qt::Horizontal, GetWidget());
    m_vBar = new QScrollBar(Qt::Vertical, GetWidget());
    for (QScrollBar *bar : {m_hBar, m_vBar}) {
        bar->setRange(0, SCROLL_RANGE);
        bar->hide();
        const UINT message = bar == m_hBar ? WM_CONTAINER_HSCROLL : WM_CONTAINER_VSCROLL;
        const ScrollAxis &axis = bar == m_hBar ? m_h : m_v;
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, message, &axis](int action) {
            // Actions raised while writeBars updates the bars are ignored.
            if (m_writingBars)
                return;
            const int code = ScrollCodeOfAction(action);
            // Only a thumb drag carries the slider's position; other requests send the axis's own
            // position.
            const int pos = action == QAbstractSlider::SliderMove ? bar->sliderPosition() : axis.bar.pos;
            // Goes through WindowProc into OnHScroll or OnVScroll, so the axis is already updated
            // when the bar is reset below.
            SendMessage(message, MAKEWPARAM(WORD(code), WORD(pos)), 0);
            // The bar shows what the container made of the request.
            bar->setSliderPosition(std::min(axis.bar.pos, bar->maximum()));
        });
    }
}

void CDeviceContainer::writeBars()
{
    if (!m_hBar || !m_vBar)
        return;
    m_writingBars = true;
    const QSize size = GetWidget()->size();
    const int thickH = m_hBar->sizeHint().height();
    const int thickV = m_vBar->sizeHint().width();
    const bool showH = m_h.bar.Visible();
    const bool showV = m_v.bar.Visible();
    for (auto [bar, info] : {std::pair {m_hBar, m_h.bar}, std::pair {m_vBar, m_v.bar}}) {
        bar->setRange(0, thumbTravel(info));
        bar->setPageStep(std::max(info.page, 1));
        bar->setValue(std::min(info.pos, bar->maximum()));
    }
    // Each bar is shortened by the other's thickness when the other is shown, so they do not
    // overlap in the corner.
    m_hBar->setGeometry(0, size.height() - thickH, size.width() - (showV ? thickV : 0), thickH);
    m_vBar->setGeometry(size.width() - thickV, 0, thickV, size.height() - (showH ? thickH : 0));
    m_hBar->setVisible(showH);
    m_vBar->setVisible(showV);
    m_hBar->raise();
    m_vBar->raise();
    m_writingBars = false;
}

int CDeviceContainer::AddDevice(PipeDeviceRecord record)
{
    int added = 0;
    for (auto &page : m_pages)
        added |= page->AddDevice(record);
    return added;
}

void CDeviceContainer::SelectGroup(int n)
{
    if (n < 0 || n >= CFG_GROUPS)
        return;
    for (auto &page : m_pages)
        page->LoadGroup(n);
    // Stored only after every page has loaded group n.
    m_context.Doc().m_nCurGroup[m_kind.kind] = n;
}

void CDeviceContainer::OnDelete()
{
    for (auto &page : m_pages)
        page->OnBnClickedDelete();
}

void CDeviceContainer::OnParameter()
{
    RunParameterDialog(m_kind.kind, *this, m_context);
}

void CDeviceContainer::EchoDevice(const PipeDeviceRecord *record)
{
    for (auto &page : m_pages)
        page->HandleDeviceRecord(record);
}

void CDeviceContainer::OnShowWindow(BOOL show, UINT)
{
    if (show) {
        StartRefreshTimer();
        for (auto &page : m_pages)
            page->StartPollTimer();
    } else {
        StopRefreshTimer();
        for (auto &page : m_pages)
            page->StopPollTimer();
    }
}

void CDeviceContainer::StartRefreshTimer()
{
    // The timer is keyed by this container's address so OnTimer can tell it from other timers.
    SetTimer(reinterpret_cast<UINT_PTR>(this), CONTAINER_REFRESH_MS);
    m_bTimer = true;
}

void CDeviceContainer::StopRefreshTimer()
{
    if (m_bTimer)
        KillTimer(reinterpret_cast<UINT_PTR>(this));
    m_bTimer = false;
}

void CDeviceContainer::OnTimer(UINT_PTR id)
{
    // Without a command writer nothing is asked.
    if (id != reinterpret_cast<UINT_PTR>(this) || !m_context.writeCommand)
        return;
    CIPC_DEVICE device;
    for (auto &page : m_pages) {
        // A page without a found selected device asks nothing; each other page sends one
        // PIPE_GET_DEVICE_INFO for its device's address per tick.
        if (!page->GetDevice(&device))
            continue;
        const PipeAddressRecord record = MakePipeAddressRecord(device.m_strIP);
        m_context.writeCommand(PIPE_GET_DEVICE_INFO, &record);
    }
}

void CDeviceContainer::scrollPages(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (auto &page : m_pages) {
        if (QWidget *widget = page->GetWidget())
            widget->move(widget->pos() + QPoint(dx, dy));
    }
}

void CDeviceContainer::OnSize(UINT, int cx, int cy)
{
    // Re-measured only when every page was made, so a missing page cannot shrink the content.
    if (!m_kind.fixedContent && !m_pages.empty() && int(m_pages.size()) == m_kind.pageCount) {
        // Measured where the pages were laid out, not where they are
        // scrolled to, so a scrolled container keeps its content's size.
        int right = 0;
        for (auto &page : m_pages) {
            const QRect r = page->GetWidget()->geometry();
            // Example: a page at x = -100, 300 wide, with offset 100 ends at 300 in laid-out
            // coordinates.
            right = std::max(right, r.x() + r.width() + m_h.offset);
        }
        m_nContentRight = right;
    }
    // Horizontal first, then vertical; writeBars then draws both bars from both axes.
    scrollPages(m_h.Resize(m_nContentRight, cx), 0);
    scrollPages(0, m_v.Resize(m_nContentBottom, cy));
    writeBars();
}

void CDeviceContainer::OnHScroll(UINT code, UINT pos)
{
    // A request that Scroll ignores leaves the pages and bars as they are.
    if (const std::optional<int> moved = m_h.Scroll(int(code), int(pos), false)) {
        scrollPages(*moved, 0);
        writeBars();
    }
}

void CDeviceContainer::OnVScroll(UINT code, UINT pos)
{
    if (const std::optional<int> moved = m_v.Scroll(int(code), int(pos), true)) {
        scrollPages(0, *moved);
        writeBars();
    }
}

LRESULT CDeviceContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        OnTimer(UINT_PTR(wParam));
        break;
    case WM_SHOWWINDOW: {
        // The dialog's own handling runs first, then the timers start or stop.
        const LRESULT result = framework::CDialog::WindowProc(message, wParam, lParam);
        OnShowWindow(BOOL(wParam), UINT(lParam));
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = framework::CDialog::WindowProc(message, wParam, lParam);
        // Sizes that arrive before OnInitDialog made the bars are passed on without scrolling.
        if (GetWidget() && m_hBar)
            OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    case WM_CONTAINER_HSCROLL:
        // The code is in the low word and the thumb position in the high word, as makeBars packs
        // them.
        OnHScroll(LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_CONTAINER_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam));
        break;
    default:
        break;
    }
    return framework::CDialog::WindowProc(message, wParam, lParam);
}

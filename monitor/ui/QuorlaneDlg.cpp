#include "monitor/ui/QuorlaneDlg.h"

#include "monitor/core/DeviceKind.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/SetDODialog.h"
#include "platform/core/ThreadQueue.h"
#include "platform/core/Trace.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/DialogResource.h"
#include "platform/framework/Icons.h"
#include "platform/framework/ModalRun.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/WindowStyles.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <iterator>

using namespace quorlane_dialog;

namespace {

constexpr int kPageTop = 120;
// Room below the buttons for a page to show something: its title strip
// and a few rows.
constexpr int kMinPageHeight = 120;
constexpr int kMinRightMargin = 10;
// The frame a window manager puts around the client area, as the outer
// size of the hidden dialog allows for it.
const QSize kFrameAllowance(8, 34);
// The kinds the kind combo offers; the other pages are fed all the same.
constexpr MonitorKind kOfferedKinds[] = {KIND_ORBA, KIND_ATS};
constexpr MonitorKind kCreationOrder[] = {KIND_ORBA,       KIND_TERVALON,   KIND_TERVALON_IO2400, KIND_TERVALON_PRO,
                                          KIND_FENN,       KIND_SORVIK8000, KIND_SORVIK1200,      KIND_TERVALON2,
                                          KIND_HALVENDOR,  KIND_DREVAN,     KIND_ATS};

CComboBox *combo(const framework::CWnd &dialog, UINT id)
{
    return qobject_cast<CComboBox *>(framework::findControl(dialog.GetWidget(), int(id)));
}

} // namespace

CQuorlaneDlg::CQuorlaneDlg(CCfgDocument &doc, QString cfgPath, KindPageFactory pages)
    : framework::CDialog(IDD_QUORLANE_DIALOG), m_context {.document = &doc, .configPath = std::move(cfgPath)},
      m_pageFactory(std::move(pages)), m_pipe(std::make_unique<MonitorPipeClient>())
{
    m_context.writeCommand = [this](const char *word, const void *record) { m_pipe->WriteCommand(word, record); };
    m_context.requestDeviceInfo = [this](const QString &address) { m_pipe->RequestDeviceInfo(address); };
    m_context.selectionChanged = [this](int kind, int selected) {
        platform::PostMessage(GetSafeHwnd(), WM_SELECTION_COUNT, WPARAM(kind), LPARAM(selected));
    };
    m_context.openSetDo = RunSetDoDialog;
    // A sizing border from the start: the window follows its own size, with
    // room for the controls above the pages, and is never made the scrolled
    // view of a fixed-size dialog larger than its screen, whose scrolling
    // to a focused page would push those controls out of sight.
    if (std::optional<framework::DialogTemplate> sizable = framework::loadDialogTemplate(IDD_QUORLANE_DIALOG)) {
        sizable->style |= WS_THICKFRAME;
        SetTemplate(*sizable);
    }
    MapCommand(IDC_CLOSE, [this] { closeWindows(); });
    MapCommand(IDC_ADD_DEVICE, [this] {
        if (m_addDevice && m_addDevice->GetWidget())
            m_addDevice->ShowWindow(framework::SW_SHOW);
    });
    MapCommand(IDC_DELETE, [this] { onDelete(); });
    MapCommand(IDC_PARAMETER, [this] { onParameter(); });
    MapControl(IDC_KIND_COMBO, framework::CBN_SELCHANGE, [this] { onKindChange(); });
    MapControl(IDC_GROUP_COMBO, framework::CBN_SELCHANGE, [this] { onGroupChange(); });
}

CQuorlaneDlg::~CQuorlaneDlg()
{
    // The reader posts to this window; it ends before the window does. The
    // windows go after it and before the link, so what they may still send
    // goes nowhere, at once.
    m_pipe->Close();
}

BOOL CQuorlaneDlg::OnInitDialog()
{
    framework::CDialog::OnInitDialog();
    const QIcon icon = framework::LoadIcon(128);
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);

    connectPipe();

    if (CComboBox *groups = combo(*this, IDC_GROUP_COMBO)) {
        for (int g = 1; g <= CFG_GROUPS; ++g)
            groups->AddString(QString::number(g));
        groups->SetCurSel(m_context.Doc().m_nCurGroup[KIND_ORBA]);
    }
    CreateKindPages();

    // The controls above the pages must stay inside.
    m_minimumSize = minimumClientSize();
    GetWidget()->setMinimumSize(m_minimumSize);

    SetDlgItemText(IDC_PARAMETER, LoadLangString2(IDS_PARAMETER));
    SetDlgItemText(IDC_CLOSE, LoadLangString2(IDS_CLOSE));
    SetDlgItemText(IDC_GROUP_FRAME, LoadLangString2(IDS_COL_GROUP));
    for (int id : {int(IDC_EXIT), int(IDCANCEL)}) {
        if (QWidget *button = framework::findControl(GetWidget(), id))
            button->hide();
    }
    return TRUE;
}

void CQuorlaneDlg::connectPipe()
{
    const PipeOpenResult opened = m_pipe->Open();
    if (!opened.connected) {
        for (const MonitorNotice &notice : opened.notices) {
            const QString text = notice.textId ? LoadLangString2(notice.textId) : notice.fixedText;
            framework::AfxMessageBox(text, notice.style);
        }
        PostMessage(opened.ownerMessage);
        return;
    }
    const HWND self = GetSafeHwnd();
    m_pipe->StartReading([self](const MonitorPipeEvent &event) { postPipeEvent(self, event); },
                         // The console has gone: end as on its CLOSE_QUORLANE.
                         [self] { platform::PostMessage(self, WM_PIPE_CMD_CLOSE_QUORLANE, 0, 0); });
}

// On the reader's thread: every record travels as an owned copy, in the
// order the console sent them, so no ring slot is read after it is reused
// and the reader never waits for the dialog.
void CQuorlaneDlg::postPipeEvent(HWND self, const MonitorPipeEvent &event)
{
    if (event.device)
        platform::PostMessage(self, event.message, std::make_unique<PipeDeviceRecord>(*event.device));
    else if (event.status)
        platform::PostMessage(self, event.message, std::make_unique<PipeStatusRecord>(*event.status));
    else if (event.address)
        platform::PostMessage(self, event.message, std::make_unique<PipeAddressRecord>(*event.address));
    else
        platform::PostMessage(self, event.message, 0, 0);
}

void CQuorlaneDlg::CreateKindPages()
{
    if (CComboBox *kinds = combo(*this, IDC_KIND_COMBO)) {
        for (MonitorKind kind : kOfferedKinds)
            kinds->AddString(QString::fromLatin1(KindName(kind)));
        kinds->SetCurSel(0);
    }

    m_addDevice = std::make_unique<CDlgAddDevice>([this] { m_pipe->RequestAllDeviceInfo(); });
    m_addDevice->Create(IDD_ADD_DEVICE);

    std::array<KindPage *, KIND_COUNT> targets {};
    for (MonitorKind kind : kCreationOrder) {
        m_pages[kind] = m_pageFactory ? m_pageFactory(kind, *this, m_context) : nullptr;
        KindPage *page = m_pages[kind].get();
        if (!page)
            continue;
        targets[kind] = page;
        QRect rect;
        page->Window().GetClientRect(&rect);
        page->Window().MoveWindow(0, kPageTop, rect.width(), rect.height());
        page->Window().ShowWindow(framework::SW_HIDE);
        if (kind == KIND_ORBA || kind == KIND_TERVALON || kind == KIND_TERVALON_IO2400 || kind == KIND_TERVALON_PRO
            || kind == KIND_FENN || kind == KIND_ATS)
            page->SetAddDeviceDialog(m_addDevice.get());
    }
    m_addDevice->SetKindPages(targets);
    m_pagesCreated = true;
    ShowKindPage(KIND_ORBA);
}

void CQuorlaneDlg::ShowKindPage(int kind)
{
    if (kind < 0 || kind >= KIND_COUNT)
        return;
    if (kind != KIND_DREVAN) {
        for (int other = 0; other < KIND_COUNT; ++other) {
            if (other == KIND_DREVAN || !m_pages[other])
                continue;
            m_pages[other]->Window().ShowWindow(other == kind ? framework::SW_SHOW : framework::SW_HIDE);
        }
        if (CComboBox *groups = combo(*this, IDC_GROUP_COMBO))
            groups->SetCurSel(m_context.Doc().m_nCurGroup[kind]);
    }
    UpdateButtons(kind);
}

void CQuorlaneDlg::UpdateButtons(int kind)
{
    framework::CWnd *remove = GetDlgItem(IDC_DELETE);
    framework::CWnd *parameter = GetDlgItem(IDC_PARAMETER);
    if (!remove || !parameter)
        return;
    switch (kind) {
    case KIND_ORBA:
    case KIND_TERVALON:
    case KIND_FENN:
    case KIND_ATS:
        remove->EnableWindow(m_nSelected[kind] > 0);
        parameter->EnableWindow(TRUE);
        break;
    case KIND_TERVALON_IO2400:
        remove->EnableWindow(m_nSelected[kind] > 0);
        parameter->EnableWindow(m_nSelected[kind] > 0);
        break;
    case KIND_HALVENDOR:
        remove->EnableWindow(TRUE);
        parameter->EnableWindow(FALSE);
        break;
    case KIND_DREVAN:
        break;
    default:
        remove->EnableWindow(TRUE);
        parameter->EnableWindow(TRUE);
        break;
    }
}

void CQuorlaneDlg::RouteDeviceRecord(const PipeDeviceRecord &record)
{
    const auto kind = RoutedKindOf(record.ipc_dwType);
    if (!kind) {
        qCDebug(platform::lcMonitor) << "device of type" << Qt::hex << record.ipc_dwType << "dropped";
        return;
    }
    if (KindPage *page = m_pages[*kind].get())
        page->AddDevice(record);
}

template<typename Call>
void CQuorlaneDlg::forPages(std::initializer_list<MonitorKind> kinds, Call call)
{
    for (MonitorKind kind : kinds) {
        if (KindPage *page = m_pages[kind].get())
            call(*page);
    }
}

void CQuorlaneDlg::bringToFront()
{
    SetForegroundWindow();
    SetWindowPos(framework::HWND_TOPMOST, 0, 0, 0, 0, framework::SWP_NOMOVE | framework::SWP_NOSIZE);
    SetWindowPos(framework::HWND_NOTOPMOST, 0, 0, 0, 0, framework::SWP_NOMOVE | framework::SWP_NOSIZE);
}

void CQuorlaneDlg::hideWindows()
{
    ShowWindow(framework::SW_HIDE);
    forPages({KIND_ORBA, KIND_TERVALON, KIND_FENN, KIND_TERVALON_IO2400, KIND_SORVIK1200, KIND_ATS},
             [](KindPage &page) { page.Window().ShowWindow(framework::SW_HIDE); });
}

void CQuorlaneDlg::saveDocument()
{
    m_context.SaveDocument();
}

void CQuorlaneDlg::storeListViews()
{
    forPages({KIND_ORBA, KIND_TERVALON, KIND_TERVALON_IO2400, KIND_FENN, KIND_ATS},
             [](KindPage &page) { page.StoreDevicesToDocument(); });
}

// "Close" and the close box: the window goes, the program and its polling
// stay; the file is brought up to date, as the program may next end without
// a word from the console (a logout, a shutdown).
void CQuorlaneDlg::closeWindows()
{
    storeListViews();
    saveDocument();
    hideWindows();
}

// CLOSE_QUORLANE, the console going, SIGTERM and SIGHUP alike.
void CQuorlaneDlg::endProgram()
{
    storeListViews();
    forPages({KIND_FENN}, [](KindPage &page) { page.Window().ShowWindow(framework::SW_HIDE); });
    saveDocument();
    platform::PostQuitMessage(0);
}

void CQuorlaneDlg::OnCancel() {}

BOOL CQuorlaneDlg::PreTranslateMessage(MSG *msg)
{
    // Enter never ends the dialog.
    if (msg->message >= 256 && msg->message <= 265 && msg->wParam == VK_RETURN)
        return TRUE;
    return framework::CDialog::PreTranslateMessage(msg);
}

void CQuorlaneDlg::onKindChange()
{
    CComboBox *kinds = combo(*this, IDC_KIND_COMBO);
    if (!kinds)
        return;
    if (const auto kind = KindOfName(kinds->GetWindowText()))
        m_nKind = *kind;
    ShowKindPage(m_nKind);
}

void CQuorlaneDlg::onGroupChange()
{
    CComboBox *groups = combo(*this, IDC_GROUP_COMBO);
    const int group = groups ? groups->GetCurSel() : -1;
    if (group < 0 || group >= CFG_GROUPS)
        return;
    if (m_nKind != KIND_DREVAN) {
        if (KindPage *page = m_pages[m_nKind].get())
            page->SelectGroup(group);
    }
    // The rows that were selected went with the old group; the view tells
    // only of selection changes, not of rows that go.
    m_nSelected[m_nKind] = 0;
    UpdateButtons(m_nKind);
    saveDocument();
}

void CQuorlaneDlg::onDelete()
{
    if (m_nKind == KIND_DREVAN)
        return;
    if (KindPage *page = m_pages[m_nKind].get())
        page->OnDelete();
}

void CQuorlaneDlg::onParameter()
{
    if (m_nKind == KIND_HALVENDOR || m_nKind == KIND_DREVAN)
        return;
    if (KindPage *page = m_pages[m_nKind].get())
        page->OnParameter();
}

void CQuorlaneDlg::onSize(UINT type, int cx, int cy)
{
    forPages({KIND_ORBA, KIND_TERVALON, KIND_FENN, KIND_ATS, KIND_TERVALON_IO2400},
             [&](KindPage &page) { page.OnSize(type, cx, cy); });
    forPages({KIND_TERVALON_PRO, KIND_SORVIK8000, KIND_TERVALON2, KIND_HALVENDOR, KIND_SORVIK1200},
             [&](KindPage &page) { page.Window().MoveWindow(0, kPageTop, cx, cy - kPageTop); });
    // Sizes during creation are the template's, not the user's.
    if (m_pagesCreated && type != framework::SIZE_MINIMIZED) {
        m_context.Doc().m_nWndWidth = cx;
        m_context.Doc().m_nWndHeight = cy;
    }
}

QSize CQuorlaneDlg::minimumClientSize() const
{
    QRect used(0, 0, 1, kPageTop);
    for (UINT id : {IDC_KIND_COMBO, IDC_ADD_DEVICE, IDC_DELETE, IDC_PARAMETER, IDC_GROUP_FRAME, IDC_GROUP_COMBO,
                    IDC_CLOSE}) {
        if (QWidget *control = framework::findControl(GetWidget(), int(id)))
            used |= control->geometry();
    }
    return {used.right() + 1 + kMinRightMargin, std::max(used.bottom() + 1, kPageTop) + kMinPageHeight};
}

void CQuorlaneDlg::onWindowPosChanging(framework::WINDOWPOS &pos)
{
    if (!m_bKeepHidden)
        return;
    // Qt sizes the client area, so the saved client size is taken as it is,
    // as far as the controls need and the screen holds: a size saved while
    // maximised or on a larger screen must not put the bottom edge out of
    // reach, nor one saved smaller than the controls hide them.
    const QScreen *screen = GetWidget()->screen() ? GetWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    QSize size(m_context.Doc().m_nWndWidth, m_context.Doc().m_nWndHeight);
    if (room.isValid())
        size = size.boundedTo(room.size() - kFrameAllowance);
    size = size.expandedTo(m_minimumSize);
    pos.flags &= ~(framework::SWP_SHOWWINDOW | framework::SWP_NOMOVE | framework::SWP_NOSIZE);
    pos.x = room.isValid() ? room.left() : 0;
    pos.y = room.isValid() ? room.top() : 0;
    pos.cx = size.width();
    pos.cy = size.height();
}

LRESULT CQuorlaneDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        onWindowPosChanging(*reinterpret_cast<framework::WINDOWPOS *>(lParam));
        break;
    case WM_SIZE:
        framework::CDialog::WindowProc(message, wParam, lParam);
        onSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CLOSE:
        closeWindows();
        break;
    case WM_SELECTION_COUNT:
        if (wParam < KIND_COUNT)
            m_nSelected[wParam] = int(lParam);
        UpdateButtons(m_nKind);
        return 0;
    default:
        if (message >= WM_PIPE_CMD_ADD_ONE_DEVICE && message <= WM_PIPE_CMD_DELETE_ALL_DEVICE)
            return onPipeMessage(message, wParam);
        break;
    }
    return framework::CDialog::WindowProc(message, wParam, lParam);
}

LRESULT CQuorlaneDlg::onPipeMessage(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_PIPE_CMD_ADD_ONE_DEVICE:
        if (const auto record = platform::TakePayload<PipeDeviceRecord>(wParam)) {
            if (!IsWindowVisible()) {
                m_bKeepHidden = FALSE;
                ShowWindow(framework::SW_SHOW);
                bringToFront();
            }
            RouteDeviceRecord(*record);
            ShowKindPage(m_nKind);
        }
        break;
    case WM_PIPE_CMD_REPLY_ONE_DEVICE_INFO:
        if (const auto record = platform::TakePayload<PipeDeviceRecord>(wParam); record && m_addDevice)
            m_addDevice->AddReplyDevice(*record);
        break;
    case WM_PIPE_CMD_SHOW_QUORLANE:
        m_bKeepHidden = FALSE;
        ShowWindow(framework::SW_SHOW);
        ShowKindPage(m_nKind);
        bringToFront();
        // A box or dialog the monitor waits on goes above it.
        framework::bringModalWindowToFront();
        break;
    case WM_PIPE_CMD_CLOSE_QUORLANE:
        endProgram();
        break;
    case WM_PIPE_CMD_CLOSE_QUORLANE_IMMEDIATELY:
        platform::PostQuitMessage(0);
        break;
    case WM_PIPE_CMD_UPDATE_STATUS:
        if (const auto record = platform::TakePayload<PipeStatusRecord>(wParam)) {
            forPages({KIND_ORBA, KIND_TERVALON, KIND_FENN, KIND_TERVALON_IO2400, KIND_TERVALON_PRO, KIND_ATS},
                     [&](KindPage &page) { page.UpdateStatus(*record); });
            if (m_addDevice)
                m_addDevice->UpdateStatus(*record);
        }
        break;
    case WM_PIPE_CMD_DEL_ONE_DEVICE:
        if (const auto record = platform::TakePayload<PipeAddressRecord>(wParam)) {
            forPages({KIND_ORBA, KIND_ATS, KIND_TERVALON, KIND_FENN, KIND_TERVALON_IO2400},
                     [&](KindPage &page) { page.DeleteDevice(*record); });
            if (m_addDevice)
                m_addDevice->RemoveDevice(*record);
        }
        break;
    case WM_PIPE_CMD_ECHO_DEVICE_INFO:
        if (const auto record = platform::TakePayload<PipeDeviceRecord>(wParam)) {
            forPages({KIND_ORBA, KIND_ATS, KIND_TERVALON, KIND_FENN, KIND_TERVALON_IO2400, KIND_TERVALON_PRO,
                      KIND_SORVIK8000, KIND_SORVIK1200},
                     [&](KindPage &page) { page.EchoDevice(*record); });
        }
        break;
    case WM_PIPE_CMD_DELETE_ALL_DEVICE:
        forPages({KIND_TERVALON_PRO}, [](KindPage &page) { page.DeleteAll(); });
        if (m_addDevice)
            m_addDevice->ClearList();
        forPages({KIND_ORBA, KIND_TERVALON, KIND_FENN, KIND_TERVALON_IO2400, KIND_ATS, KIND_SORVIK8000,
                  KIND_SORVIK1200, KIND_TERVALON2, KIND_HALVENDOR},
                 [](KindPage &page) { page.DeleteAll(); });
        std::fill(std::begin(m_nSelected), std::end(m_nSelected), 0);
        UpdateButtons(m_nKind);
        break;
    default: // NOTIFY_DEL_MSG, KILL_FOCUS_QUORLANE: nothing to do
        break;
    }
    return 0;
}

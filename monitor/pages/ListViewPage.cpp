#include "monitor/pages/ListViewPage.h"

#include "monitor/core/QuorlaneIds.h"
#include "monitor/grid/ViewEx.h"

#include <QEvent>

// Qt tells a widget's showing and hiding as events, also when its parent
// shows or hides it; the page takes them as WM_SHOWWINDOW.
class CListViewPage::ShowWatch : public QObject
{
public:
    explicit ShowWatch(CListViewPage *page) : m_page(page) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_page->OnShowWindow(TRUE);
        else if (event->type() == QEvent::Hide)
            m_page->OnShowWindow(FALSE);
        return false;
    }

private:
    CListViewPage *m_page;
};

CListViewPage::CListViewPage(UINT templateId, MonitorKind kind, const char *viewName, bool showsViewOnShow,
                             const MonitorContext &context)
    : framework::CDialog(templateId, nullptr), m_kind(kind), m_context(context), m_viewName(viewName),
      m_bShowsViewOnShow(showsViewOnShow)
{
    // The main dialog's "+", "-" and "Parameter" ids; the main dialog calls
    // the handlers itself, the page holds no such buttons.
    MapCommand(quorlane_dialog::IDC_ADD_DEVICE, [this] { OnAddDevice(); });
    MapCommand(quorlane_dialog::IDC_DELETE, [this] { OnDeleteDevice(); });
    MapCommand(quorlane_dialog::IDC_PARAMETER, [this] { OnParameter(); });
}

// The widget goes after this body: its last hide must not reach a view
// that goes with it.
CListViewPage::~CListViewPage()
{
    delete m_pShowWatch;
    m_pView = nullptr;
}

BOOL CListViewPage::OnInitDialog()
{
    framework::CDialog::OnInitDialog();
    // Three times the template both ways; only the grid inside follows
    // the main dialog's size afterwards.
    QRect client;
    GetClientRect(&client);
    MoveWindow(client.left(), client.top(), client.width() * 3, client.height() * 3);
    m_pView = MakeView();
    GetClientRect(&client);
    m_pView->Create(QString::fromLatin1(m_viewName), client, GetWidget(), m_context);
    m_pView->SetNotifyWindow(GetSafeHwnd());
    if (const CCfgDocument *doc = m_context.document)
        m_pView->SelectGroup(doc->m_nCurGroup[m_kind]);
    auto *watch = new ShowWatch(this);
    watch->setParent(GetWidget());
    GetWidget()->installEventFilter(watch);
    m_pShowWatch = watch;
    return TRUE;
}

LRESULT CListViewPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COLUMN_SETTINGS && m_pView && wParam) {
        ApplyColumns(wParam);
        m_pView->SaveDevicesToDocument();
    } else if (message == WM_SIZE) {
        const LRESULT result = framework::CDialog::WindowProc(message, wParam, lParam);
        if (m_pView)
            m_pView->OnSize(UINT(wParam), LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        return result;
    }
    return framework::CDialog::WindowProc(message, wParam, lParam);
}

void CListViewPage::OnShowWindow(BOOL show)
{
    if (!m_pView)
        return;
    if (m_bShowsViewOnShow)
        m_pView->ShowWindow(framework::SW_SHOW);
    // Its grid fits the main dialog as it is now: sizes given while the page
    // was hidden, or before the dialog took its own, may be stale.
    if (show == TRUE) {
        if (const QWidget *main = GetWidget()->parentWidget())
            m_pView->OnSize(framework::SIZE_RESTORED, main->width(), main->height());
    }
    if (show == TRUE)
        m_pView->StartPolling();
    else
        m_pView->StopPolling();
}

void CListViewPage::OnSize(UINT type, int cx, int cy)
{
    if (m_pView)
        m_pView->OnSize(type, cx, cy);
}

void CListViewPage::OnAddDevice()
{
    if (m_pAddDevice)
        m_pAddDevice->ShowWindow(framework::SW_SHOW);
}

void CListViewPage::OnDeleteDevice()
{
    if (!m_pView)
        return;
    m_pView->DeleteSelected();
    m_pView->SaveDevicesToDocument();
}

void CListViewPage::OnParameter()
{
    RunParameterDialog();
}

void CListViewPage::AddDevice(const PipeDeviceRecord &record)
{
    if (m_pView)
        m_pView->AddDevice(record);
}

void CListViewPage::UpdateStatus(const PipeStatusRecord &record)
{
    if (m_pView)
        m_pView->UpdateStatus(record);
}

void CListViewPage::DeleteDevice(const PipeAddressRecord &record)
{
    if (m_pView)
        m_pView->DeleteDevice(record);
}

void CListViewPage::EchoDevice(const PipeDeviceRecord &record)
{
    if (m_pView)
        m_pView->EchoDevice(record);
}

void CListViewPage::DeleteAll()
{
    if (m_pView)
        m_pView->RemoveAllRows();
}

void CListViewPage::SaveDevicesToDocument()
{
    if (m_pView)
        m_pView->SaveDevicesToDocument();
}

void CListViewPage::StoreDevicesToDocument()
{
    if (m_pView)
        m_pView->StoreDevicesToDocument();
}

void CListViewPage::SelectGroup(int group)
{
    if (m_pView)
        m_pView->SelectGroup(group);
}

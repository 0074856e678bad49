#include "monitor/ui/DlgAddDevice.h"

#include "monitor/core/DeviceKind.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "platform/framework/WindowStyles.h"

#include <QEvent>
#include <QWidget>

using namespace add_device_dialog;

namespace {

constexpr UINT kListId = 2001;
constexpr UINT kFirstStateImageBit = 0x1000;

} // namespace

// Activation and deactivation of the dialog's window, which Qt reports as
// events rather than messages.
class CDlgAddDevice::ActivationWatch : public QObject
{
public:
    explicit ActivationWatch(CDlgAddDevice *dialog) : m_dialog(dialog) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            m_dialog->onActivation();
        return false;
    }

private:
    CDlgAddDevice *m_dialog;
};

CDlgAddDevice::CDlgAddDevice(std::function<void()> requestAll)
    : framework::CDialog(IDD_ADD_DEVICE), m_requestAll(std::move(requestAll))
{
}

CDlgAddDevice::~CDlgAddDevice()
{
    // The window that goes loses the activation, which is no one's asking
    // for the list: the console is not asked.
    delete m_activationWatch.data();
}

BOOL CDlgAddDevice::OnInitDialog()
{
    framework::CDialog::OnInitDialog();
    SetWindowText(LoadLangString2(IDS_ADD_DEVICE_CAPTION));
    SetDlgItemText(IDC_PROMPT, LoadLangString2(IDS_ADD_DEVICE_PROMPT));
    SetDlgItemText(IDC_CANCEL, LoadLangString2(IDS_CANCEL));
    SetDlgItemText(IDC_ADD, LoadLangString2(IDS_ADD));
    if (framework::CWnd *add = GetDlgItem(IDC_ADD))
        add->EnableWindow(FALSE);

    // The list takes the placeholder's place.
    QRect place;
    if (QWidget *placeholder = framework::findControl(GetWidget(), int(IDC_LIST_PLACE))) {
        place = placeholder->geometry();
        delete placeholder;
    }
    m_list = new CAddDeviceList;
    m_list->Create(WS_VISIBLE | WS_CHILD | LVS_REPORT | LVS_SHOWSELALWAYS, place, GetWidget(), kListId);
    m_list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list->InsertColumns();
    m_list->show();
    QObject::connect(m_list, &CListCtrl::columnClick, m_list, [this](int column) { m_list->SortByColumn(column); });
    QObject::connect(m_list, &CListCtrl::itemChanged, m_list,
                     [this](const ListViewNotify &notify) { onItemChanged(notify); });

    auto *watch = new ActivationWatch(this);
    watch->setParent(GetWidget());
    GetWidget()->installEventFilter(watch);
    m_activationWatch = watch;
    ShowWindow(framework::SW_HIDE);
    return TRUE;
}

LRESULT CDlgAddDevice::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The close box hides the dialog as Cancel does: the main dialog shows
    // it again with "+" and fills its list from the pipe.
    if (message == WM_CLOSE) {
        OnCancel();
        return 0;
    }
    return framework::CDialog::WindowProc(message, wParam, lParam);
}

void CDlgAddDevice::onActivation()
{
    if (!m_list)
        return;
    emptyList();
    if (m_requestAll)
        m_requestAll();
}

void CDlgAddDevice::onItemChanged(const ListViewNotify &notify)
{
    if (notify.uOldState == 0 && notify.uNewState == 0)
        return;
    if (notify.uNewState == kFirstStateImageBit && notify.uOldState == 0)
        return;
    if (notify.uOldState == LVIS_FOCUSED && notify.uNewState != (LVIS_FOCUSED | LVIS_SELECTED))
        return;
    updateAddButton();
}

// Rows that go take their selection with them without an item change.
void CDlgAddDevice::updateAddButton()
{
    if (framework::CWnd *add = GetDlgItem(IDC_ADD))
        add->EnableWindow(m_list && m_list->GetSelectedCount() > 0);
}

void CDlgAddDevice::emptyList()
{
    m_list->DeleteAllRows();
    updateAddButton();
}

void CDlgAddDevice::AddReplyDevice(const PipeDeviceRecord &record)
{
    if (m_list)
        m_list->AddDevice(record);
}

void CDlgAddDevice::RemoveDevice(const PipeAddressRecord &record)
{
    if (!m_list)
        return;
    m_list->DeleteDevice(record);
    updateAddButton();
}

void CDlgAddDevice::UpdateStatus(const PipeStatusRecord &record)
{
    if (m_list)
        m_list->UpdateStatus(record);
}

void CDlgAddDevice::ClearList()
{
    if (m_list)
        emptyList();
}

void CDlgAddDevice::OnOK()
{
    if (!m_list)
        return;
    POSITION pos = m_list->GetFirstSelectedItemPosition();
    while (pos) {
        const int row = m_list->GetNextSelectedItem(pos);
        const auto kind = KindOfName(m_list->DeviceTypeText(row));
        const auto record = m_list->GetDeviceRecord(row);
        if (!kind || !record)
            continue;
        if (KindPage *page = m_targets[*kind])
            page->AddDevice(*record);
    }
    // The three list views save the file with their rows; Fenn's and ATS's
    // rows reach it at the next save.
    for (MonitorKind kind : {KIND_ORBA, KIND_TERVALON, KIND_TERVALON_IO2400}) {
        if (KindPage *page = m_targets[kind])
            page->SaveDevicesToDocument();
    }
    if (KindPage *page = m_targets[KIND_TERVALON_PRO])
        page->SaveConfig();
    for (MonitorKind kind : {KIND_FENN, KIND_ATS}) {
        if (KindPage *page = m_targets[kind])
            page->SaveDevicesToDocument();
    }
    emptyList();
    EndDialog(IDOK);
}

void CDlgAddDevice::OnCancel()
{
    if (m_list)
        emptyList();
    EndDialog(IDCANCEL);
}

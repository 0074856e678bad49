/*
 * Shows one Tervalon II box on a CDevicePage. The constructor gives the skeleton a
 * Tervalon2Readings bound to the document's Tervalon2 settings, and PageKind names the caption and
 * value labels. OnInitDialog and ResetDisplay add the port headings' texts and look. Each SNMP
 * reply reaches OnReply, which drops answers from other addresses, lets the readings turn the
 * reply into one cell, and writes that cell's text and colour into its label.
 */
#include "monitor/pages/Tervalon2Device.h"

#include "monitor/core/AddressCompare.h"
#include "monitor/core/LangString2.h"
#include "platform/core/Trace.h"

using namespace tervalon2_device;

namespace {

constexpr COLORREF kHeadingBack = RGB(180, 220, 220);
constexpr UINT kHeadings[4] = {IDC_PORT1, IDC_PORT2, IDC_PORT3, IDC_PORT4};
constexpr UINT kHeadingTexts[4] = {IDS_T2_PORT1, IDS_T2_PORT2, IDS_T2_PORT3, IDS_T2_PORT4};

} // namespace

// The settings are passed by address, so threshold changes in the document are used from the next
// reply on.
CDlgTervalon2Device::CDlgTervalon2Device(MonitorContext &context, framework::CWnd *parent)
    : CDevicePage(PageKind(), std::make_unique<Tervalon2Readings>(&context.Doc().m_setTervalon2), context, parent)
{
}

DevicePageKind CDlgTervalon2Device::PageKind()
{
    DevicePageKind kind;
    kind.templateId = IDD_TERVALON2_DEVICE;
    kind.kind = KIND_TERVALON2;
    kind.captionLabels = {IDC_ROW_STATUS, IDC_ROW_TEMPERATURE, IDC_ROW_HUMIDITY, IDC_ROW_ALARM1, IDC_ROW_ALARM2,
                          IDC_ROW_VDC1,   IDC_ROW_VDC2,        IDC_ROW_DO1,      IDC_ROW_DO2,    IDC_ROW_OUTPUT};
    kind.valueLabels = {IDC_TYPE1,    IDC_TYPE2,    IDC_TYPE3,    IDC_TYPE4,    IDC_TEMP1,    IDC_TEMP2,
                        IDC_TEMP3,    IDC_TEMP4,    IDC_HUM1,     IDC_HUM2,     IDC_HUM3,     IDC_HUM4,
                        IDC_ALARM1_1, IDC_ALARM1_2, IDC_ALARM1_3, IDC_ALARM1_4, IDC_ALARM2_1, IDC_ALARM2_2,
                        IDC_ALARM2_3, IDC_ALARM2_4, IDC_VDC1,     IDC_VDC1_RIGHT, IDC_VDC2,   IDC_VDC2_RIGHT,
                        IDC_DO1,      IDC_DO2,      IDC_DO1_RIGHT, IDC_DO2_RIGHT, IDC_OUTPUT, IDC_OUTPUT_RIGHT};
    kind.disconnectOnlyOnChange = true;
    return kind;
}

void CDlgTervalon2Device::DoDataExchange(framework::CDataExchange *dx)
{
    CDevicePage::DoDataExchange(dx);
    // A heading that is already subclassed has a widget, so repeated data exchange subclasses each
    // heading only once.
    for (size_t i = 0; i < m_portHeadings.size(); ++i) {
        if (!m_portHeadings[i].GetWidget())
            m_portHeadings[i].SubclassDlgItem(kHeadings[i], this);
    }
}

BOOL CDlgTervalon2Device::OnInitDialog()
{
    CDevicePage::OnInitDialog();
    SetDlgItemText(int(IDC_STATUS_CAPTION), LoadLangString2(IDS_T2_STATUS_CAPTION));
    // kHeadings and kHeadingTexts are parallel: heading i gets text i.
    for (size_t i = 0; i < m_portHeadings.size(); ++i)
        m_portHeadings[i].SetText(LoadLangString2(kHeadingTexts[i]));
    const std::pair<UINT, UINT> captions[] = {
        {IDC_ROW_STATUS, IDS_COL_STATUS}, {IDC_ROW_TEMPERATURE, IDS_T2_TEMPERATURE}, {IDC_ROW_HUMIDITY, IDS_T2_HUMIDITY},
        {IDC_ROW_ALARM1, IDS_T2_ALARM1},  {IDC_ROW_ALARM2, IDS_T2_ALARM2},           {IDC_ROW_OUTPUT, IDS_T2_OUTPUT_WATER},
        {IDC_DELETE, IDS_T2_DELETE}};
    for (const auto &[id, text] : captions)
        SetDlgItemText(int(id), LoadLangString2(text));
    return TRUE;
}

void CDlgTervalon2Device::ResetDisplay()
{
    CDevicePage::ResetDisplay();
    for (CLabel &heading : m_portHeadings)
        heading.SetBorder(TRUE).SetBkColor(kHeadingBack);
}

void CDlgTervalon2Device::OnReply(const CInfoSnmp &info)
{
    // While no device is shown the address is empty and every reply is ignored.
    const QString &shown = ShownDevice().m_strIP;
    // A late answer of the device shown before is not this device's value.
    if (shown.isEmpty() || !IsSameIP(info.address, shown))
        return;
    // Apply writes the refusal even for replies it drops; any refusal other than None is traced
    // and nothing is shown.
    ReplyRefusal refusal = ReplyRefusal::None;
    const std::optional<PageCell> cell = readings().Apply(info, &refusal);
    if (refusal != ReplyRefusal::None)
        qCDebug(platform::lcMonitor) << "Tervalon II" << info.address << qPrintable(RefusalText(refusal));
    if (!cell)
        return;
    // A cell id with no label on the page is skipped.
    if (CLabel *label = Label(int(cell->id)))
        label->SetTextColor(cell->colour).SetText(cell->text);
}

/*
 * Drives the Sorvik 8000 page. PollDevice opens the SNMP socket and hands the plan of GETs to the
 * pacer, which sends each one through sendRequest. OnReply keeps only answers from the shown unit
 * with an accepted tag and size. Integers go through sorvik8000::ApplyInteger to coloured labels,
 * and strings go through ApplyText to the name and location labels. After each string answer, the
 * outlet columns are re-laid from the current label geometry, using the minimum width and gap that
 * ResetDisplay measured, and the page is resized to the right edge the columns reach.
 */
#include "monitor/pages/Sorvik8000Device.h"

#include "monitor/core/AddressCompare.h"
#include "monitor/core/LangString2.h"
#include "monitor/pages/PageStatus.h"
#include "monitor/pages/SorvikColumns.h"
#include "platform/core/Trace.h"

#include <QFontMetrics>
#include <QWidget>

using namespace sorvik8000_device_dialog;
using namespace sorvik8000;

namespace {

// Headers get the darkest of the three backgrounds, captions the middle one and value labels the
// lightest; ResetDisplay applies them.
constexpr COLORREF kHeaderBack = RGB(150, 150, 150);
constexpr COLORREF kCaptionBack = RGB(200, 200, 200);
constexpr COLORREF kValueBack = RGB(240, 240, 240);

// Headers and captions are read in two places: PageKind lists them as caption labels and
// ResetDisplay colours them, so a label added here gets both.
constexpr UINT kHeaders[] = {IDC_INLET_HEADER, IDC_OUTLET_HEADER};
constexpr UINT kCaptions[] = {IDC_INPUT_VOLTAGE_CAPTION, IDC_INPUT_CURRENT_CAPTION, IDC_INPUT_FREQUENCY_CAPTION,
                              IDC_INLET_ALARM_CAPTION,   IDC_NAME_CAPTION,          IDC_LOCATION_CAPTION,
                              IDC_POWER_STATUS_CAPTION,  IDC_OUTPUT_CURRENT_CAPTION, IDC_ALARM_CAPTION};
constexpr UINT kInletValues[] = {IDC_INPUT_VOLTAGE, IDC_INPUT_CURRENT, IDC_INPUT_FREQUENCY, IDC_INLET_ALARM};

// Pairs a control with the language string that OnInitDialog loads into it.
constexpr struct
{
    UINT control;
    UINT text;
} kTexts[] = {
    {IDC_INPUT_VOLTAGE_CAPTION, IDS_SV_INPUT_VOLTAGE}, {IDC_INPUT_CURRENT_CAPTION, IDS_SV_INPUT_CURRENT},
    {IDC_INPUT_FREQUENCY_CAPTION, IDS_SV_INPUT_FREQUENCY}, {IDC_INLET_ALARM_CAPTION, IDS_SV_INLET_ALARM},
    {IDC_WEBPAGE, IDS_SV_WEBPAGE}, {IDC_INLET_HEADER, IDS_SV_INLET}, {IDC_NAME_CAPTION, IDS_SV_NAME},
    {IDC_LOCATION_CAPTION, IDS_SV_LOCATION}, {IDC_POWER_STATUS_CAPTION, IDS_SV_POWER_STATUS},
    {IDC_OUTPUT_CURRENT_CAPTION, IDS_SV_OUTPUT_CURRENT}, {IDC_ALARM_CAPTION, IDS_SV_ALARM},
    {device_page::IDC_DELETE, IDS_SV_DELETE}, {IDC_OUTLET_HEADER, IDS_SV_OUTLET}, {IDC_STATUS_CAPTION, IDS_SV_STATUS},
};

// The base page takes its OID table from here; this page asks and shows
// through sorvik8000's own plan and rules.
class Sorvik8000Rules final : public PageValueRules
{
public:
    OidTable Table() const override { return sorvik8000::Table(); }
    // Both return no label values; answers reach the labels only through this page's
    // ApplyIntegerValue and ApplyStringValue, which OnReply calls.
    QList<LabelValue> ApplyInteger(QByteArrayView, int64_t) override { return {}; }
    QList<LabelValue> ApplyText(QByteArrayView, const QByteArray &) override { return {}; }
};

// Returns an empty rectangle when the label or its widget is missing, so the layout code can read
// every outlet label without checks.
QRect rectOf(CLabel *label)
{
    return label && label->GetWidget() ? label->GetWidget()->geometry() : QRect();
}

// Moves and repaints a label only when its rectangle changed, so a re-layout that leaves a column
// where it was repaints nothing.
void place(CLabel *label, const QRect &rect)
{
    if (label && label->GetWidget() && label->GetWidget()->geometry() != rect) {
        label->GetWidget()->setGeometry(rect);
        label->GetWidget()->update();
    }
}

} // namespace

// The pacer sends each planned request through sendRequest, and its second callback compares the
// shown device's address with m_pendingFor; PollDevice therefore stores the address before it
// starts a plan.
CSorvik8000Device::CSorvik8000Device(MonitorContext &context, framework::CWnd *parent)
    : CDevicePage(PageKind(), std::make_unique<Sorvik8000Rules>(), context, parent),
      // Another device chosen meanwhile: the rest of the poll is not its.
      m_pace([this](const Request &r) { sendRequest(r); }, [this] { return ShownDevice().m_strIP == m_pendingFor; })
{
}

CSorvik8000Device::~CSorvik8000Device() = default;

// Describes the page to the base class: its template, its device kind, which labels are captions
// and which carry values, and the web page button.
DevicePageKind CSorvik8000Device::PageKind()
{
    DevicePageKind kind;
    kind.templateId = IDD_SORVIK8000_DEVICE;
    kind.kind = KIND_SORVIK8000;
    for (UINT id : kHeaders)
        kind.captionLabels.push_back(int(id));
    for (UINT id : kCaptions)
        kind.captionLabels.push_back(int(id));
    kind.valueLabels.push_back(int(IDC_STATUS));
    for (UINT id : kInletValues)
        kind.valueLabels.push_back(int(id));
    // For each of the five outlet rows, the labels of outlets 1..OUTLETS are added as value
    // labels.
    for (int entry : {OUTLET_NAME, OUTLET_LOCATION, OUTLET_POWER, OUTLET_CURRENT, OUTLET_ALARM}) {
        for (int n = 1; n <= OUTLETS; ++n)
            kind.valueLabels.push_back(OutletControl(entry, n));
    }
    kind.disconnectOnlyOnChange = true;
    kind.replyRules.takeTimeTicks = false;
    kind.webpageButton = IDC_WEBPAGE;
    return kind;
}

BOOL CSorvik8000Device::OnInitDialog()
{
    CDevicePage::OnInitDialog();
    // Runs after the base initialisation; a control listed in kTexts that the dialog does not have
    // is skipped.
    for (const auto &t : kTexts) {
        if (framework::CWnd *control = GetDlgItem(int(t.control)))
            control->SetWindowText(LoadLangString2(t.text));
    }
    return TRUE;
}

void CSorvik8000Device::ResetDisplay()
{
    const QString na = QStringLiteral("N/A");
    for (UINT id : kHeaders)
        Label(int(id))->SetBorder(TRUE).SetBkColor(kHeaderBack);
    // The status stays "None" until SetState gets a code that StatusLookOf knows.
    Label(int(IDC_STATUS))->SetBorder(TRUE).SetBkColor(kValueBack).SetText(QStringLiteral("None"));
    for (UINT id : kCaptions)
        Label(int(id))->SetBorder(TRUE).SetBkColor(kCaptionBack);
    for (UINT id : kInletValues)
        Label(int(id))->SetBorder(TRUE).SetBkColor(kValueBack).SetText(na).SetTextColor(SORVIK_NORMAL);
    // Name and location keep their text colour, while power, current and alarm go back to the
    // normal colour, since only those are recoloured by answers.
    for (int n = 1; n <= OUTLETS; ++n) {
        for (int entry : {OUTLET_NAME, OUTLET_LOCATION})
            Label(OutletControl(entry, n))->SetBorder(TRUE).SetBkColor(kValueBack).SetText(na);
        for (int entry : {OUTLET_POWER, OUTLET_CURRENT, OUTLET_ALARM})
            Label(OutletControl(entry, n))->SetBorder(TRUE).SetBkColor(kValueBack).SetText(na).SetTextColor(SORVIK_NORMAL);
    }
    // Both values are read from outlet 1's and outlet 2's name labels where they stand now, so
    // they must be measured before any re-layout moves them.
    const QRect first = rectOf(Label(int(IDC_OUTLET1_NAME)));
    const QRect second = rectOf(Label(int(IDC_OUTLET2_NAME)));
    m_nMinWidth = first.width();
    m_nGap = second.x() - RightEdge(first);
}

void CSorvik8000Device::SetState(uint8_t code)
{
    // The base state is applied first; a code without a look leaves the status label's text and
    // colour unchanged.
    CDevicePage::SetState(code);
    if (const auto look = StatusLookOf(code))
        Label(int(IDC_STATUS))->SetText(QString::fromLatin1(look->text)).SetTextColor(look->colour);
}

void CSorvik8000Device::PollDevice()
{
    const CIPC_DEVICE &d = ShownDevice();
    if (d.m_strIP.isEmpty())
        return;
    // The socket is opened for any non-empty address, with the index of its first colon (or -1
    // when there is none) as the first argument. Because this happens before the version check, a
    // unit of another SNMP version gets an open socket but no GET.
    Socket().Open(int(d.m_strIP.indexOf(u':')), d.m_strIP, d.m_strReadCommunity, GetSafeHwnd(), d.m_strV3User,
                  d.m_strV3AuthPass, d.m_strV3PrivPass, d.m_nV3Setting1, d.m_nV3Setting2, d.m_nV3Setting3,
                  d.m_nV3Setting4, d.m_nV3Setting5);
    if (d.m_nSnmpVersionIpc != 1 && d.m_nSnmpVersionIpc != 2)
        return;
    // A poll still pacing its GETs gives way to this one.
    m_pendingFor = d.m_strIP;
    m_pace.Start(PollPlan());
}

void CSorvik8000Device::sendRequest(const Request &r)
{
    const OidEntry &entry = Table()[size_t(r.entry)];
    // The version is read from the shown device as each GET goes out, not when the plan was built.
    const int version = ShownDevice().m_nSnmpVersionIpc;
    // A nonzero arc is appended to the entry's OID; a request with arc 0 asks for the OID exactly
    // as the table holds it.
    if (r.arc)
        Socket().SendSnmpGet(entry.bytes.data(), entry.length, uint8_t(r.arc), version);
    else
        Socket().SendSnmpGetText(entry.bytes.data(), entry.length, version);
}

void CSorvik8000Device::OnReply(const CInfoSnmp &info)
{
    // A late answer of the unit shown before is not this unit's value.
    const QString &shown = ShownDevice().m_strIP;
    if (shown.isEmpty() || !IsSameIP(info.address, shown)) {
        qCDebug(platform::lcMonitor) << "reply from" << info.address << "is not for the shown unit";
        return;
    }
    // A NULL value carries nothing to show and is dropped without the log line that the size and
    // tag failures below get.
    if (info.tag == SNMP_TAG_NULL)
        return;
    // Integers must be 1 to 4 bytes, so that the int32_t narrowing in ApplyIntegerValue loses
    // nothing. Text may be empty but no longer than PAGE_REPLY_TEXT_LIMIT. An OID over
    // PAGE_REPLY_MAX_OID drops either kind.
    const bool integer = info.tag == SNMP_TAG_INTEGER && info.value.size() >= 1 && info.value.size() <= 4;
    const bool text = info.tag == SNMP_TAG_OCTET_STRING && info.value.size() <= PAGE_REPLY_TEXT_LIMIT;
    if (info.oid.size() > PAGE_REPLY_MAX_OID || (!integer && !text)) {
        qCDebug(platform::lcMonitor) << "reply from" << info.address << "dropped: tag" << info.tag << "of"
                                     << info.value.size() << "bytes, OID of" << info.oid.size() << "bytes";
        return;
    }
    // A number that cannot be read shows as 0.
    if (integer)
        ApplyIntegerValue(QByteArrayView(info.oid), info.Number().value_or(0));
    else
        ApplyStringValue(QByteArrayView(info.oid), info.Text(PAGE_REPLY_TEXT_LIMIT));
}

void CSorvik8000Device::show(const SorvikValue &value)
{
    // A control the page has no label for is skipped.
    if (CLabel *label = Label(value.control))
        label->SetTextColor(value.colour).SetText(value.text);
}

void CSorvik8000Device::ApplyIntegerValue(QByteArrayView oid, int64_t value)
{
    // When the OID names no known entry or outlet, no value comes back and every label stays as it
    // was.
    const auto shown = ApplyInteger(oid, int32_t(value), Context().Doc().m_setSorvik8000, LoadLangString2(IDS_SV_NONE));
    if (shown)
        show(*shown);
}

void CSorvik8000Device::ApplyStringValue(QByteArrayView oid, const QByteArray &text)
{
    const TextTarget target = ApplyText(oid);
    if (target.control) {
        // The text is cut at its first NUL byte, so "Rack A" followed by padding NULs shows as
        // "Rack A".
        QByteArray bytes = text;
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        Label(target.control)->SetText(ReplyText(bytes));
    }
    // Runs after every string answer, even one that filled no label; target.outlet is 0 when the
    // answer named no outlet.
    RelayoutOutletColumns(target.outlet);
}

void CSorvik8000Device::RelayoutOutletColumns(int n)
{
    QWidget *page = GetWidget();
    if (!page)
        return;
    // Collects every outlet label's rectangle together with the name and location texts, lets the
    // free function move the rectangles, then writes back only those that changed.
    Sorvik8000Columns c;
    for (int k = 0; k < OUTLETS; ++k) {
        const size_t i = size_t(k);
        c.name[i] = rectOf(Label(OutletControl(OUTLET_NAME, k + 1)));
        c.location[i] = rectOf(Label(OutletControl(OUTLET_LOCATION, k + 1)));
        c.power[i] = rectOf(Label(OutletControl(OUTLET_POWER, k + 1)));
        c.current[i] = rectOf(Label(OutletControl(OUTLET_CURRENT, k + 1)));
        c.alarm[i] = rectOf(Label(OutletControl(OUTLET_ALARM, k + 1)));
        c.nameText[i] = Label(OutletControl(OUTLET_NAME, k + 1))->GetWindowText();
        c.locationText[i] = Label(OutletControl(OUTLET_LOCATION, k + 1))->GetWindowText();
    }
    c.header = rectOf(Label(int(IDC_OUTLET_HEADER)));
    const QFontMetrics metrics(page->font());
    // Text widths are measured with the page's font; the returned right edge becomes the page
    // width below.
    const int right = ::RelayoutOutletColumns(c, n, [&](const QString &t) { return metrics.horizontalAdvance(t); },
                                              m_nMinWidth, m_nGap);
    for (int k = 0; k < OUTLETS; ++k) {
        const size_t i = size_t(k);
        place(Label(OutletControl(OUTLET_NAME, k + 1)), c.name[i]);
        place(Label(OutletControl(OUTLET_LOCATION, k + 1)), c.location[i]);
        place(Label(OutletControl(OUTLET_POWER, k + 1)), c.power[i]);
        place(Label(OutletControl(OUTLET_CURRENT, k + 1)), c.current[i]);
        place(Label(OutletControl(OUTLET_ALARM, k + 1)), c.alarm[i]);
    }
    place(Label(int(IDC_OUTLET_HEADER)), c.header);
    // The page widens (or narrows) with its columns; its container's
    // scroll bar covers the width it reaches.
    const QRect frame = page->geometry();
    if (frame.width() != right)
        page->resize(right, frame.height());
}

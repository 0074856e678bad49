/*
 * Builds a device page for kinds that have no page of their own. It pairs value rules that ask and
 * show nothing with a dialog template made in code. The template holds a device combo, a Delete
 * button, name and status labels, and a caption naming the kind.
 */
#include "monitor/pages/PlaceholderPage.h"

#include "monitor/core/DeviceKind.h"
#include "platform/framework/WindowStyles.h"

namespace {

// An empty table makes the default PollPlan empty, so no GET is ever sent, and any reply yields no
// label text.
class NoValues final : public PageValueRules
{
public:
    OidTable Table() const override { return {}; }
    QList<LabelValue> ApplyInteger(QByteArrayView, int64_t) override { return {}; }
    QList<LabelValue> ApplyText(QByteArrayView, const QByteArray &) override { return {}; }
};

framework::ControlTemplate control(int id, const char *className, const QString &text, uint32_t style, QRect rect)
{
    framework::ControlTemplate c;
    c.id = id;
    c.className = QString::fromLatin1(className);
    c.text = text;
    c.style = style;
    c.rect = rect;
    return c;
}

framework::DialogTemplate placeholderTemplate(MonitorKind kind)
{
    using namespace device_page;
    framework::DialogTemplate t;
    t.style = WS_CHILD | WS_BORDER | DS_SETFONT;
    t.fontName = QStringLiteral("MS Shell Dlg");
    t.rect = QRect(0, 0, 340, 60);
    t.controls = {
        control(IDC_DEVICE_COMBO, "ComboBox", {}, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL,
                QRect(7, 6, 100, 100)),
        control(IDC_DELETE, "Button", QStringLiteral("Delete"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                QRect(112, 5, 50, 14)),
        control(IDC_NAME, "Static", {}, WS_CHILD | WS_VISIBLE | SS_LEFT, QRect(170, 7, 150, 12)),
        control(IDC_STATUS, "Static", QStringLiteral("None"), WS_CHILD | WS_VISIBLE | SS_LEFT, QRect(170, 24, 60, 12)),
        control(-1, "Static", QStringLiteral("%1 device").arg(QLatin1String(KindName(kind))),
                WS_CHILD | WS_VISIBLE | SS_LEFT, QRect(7, 26, 150, 12)),
    };
    return t;
}

DevicePageKind placeholderKind(MonitorKind kind)
{
    // Only the kind is set; every other DevicePageKind field keeps its default.
    DevicePageKind k;
    k.kind = kind;
    return k;
}

} // namespace

CPlaceholderPage::CPlaceholderPage(MonitorKind kind, MonitorContext &context)
    : CDevicePage(placeholderKind(kind), std::make_unique<NoValues>(), context)
{
    SetTemplate(placeholderTemplate(kind));
}

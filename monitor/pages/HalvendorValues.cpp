/*
 * Holds the Halvendor page's polling rules: the table of GET OIDs, the order they are polled in,
 * and how integer and text answers become label texts. Answers are matched back to table entries
 * by FirstMatch over the entries each handler accepts. The total-memory text is remembered so the
 * later free-memory answer can also yield used memory, which relies on entry 4 being polled before
 * entry 5. The free helpers format up time, parse a leading number and fit server names to the
 * 8-bit code page.
 */
#include "monitor/pages/HalvendorValues.h"

#include "platform/core/AnsiCodePage.h"

#include <limits>

using namespace nas_device_dialog;

namespace {

#define STORAGE 0x06, 0x01, 0x04, 0x01, 0x93, 0x24, 0x64

// Rows 1 to 3 of address and MAC are separate entries so the poll plan can pick the one row of the
// device's interface.
constexpr OidEntry kTable[] = {
    OidEntry::Make({STORAGE}, {0x01, 0x01, 0x00}, 10),             // 0 firmware version
    OidEntry::Make({STORAGE}, {0x01, 0x03, 0x00}, 10),             // 1 server name
    OidEntry::Make({STORAGE}, {0x01, 0x05, 0x00}, 10),             // 2 up time
    OidEntry::Make({STORAGE}, {0x01, 0x06, 0x00}, 10),             // 3 CPU usage
    OidEntry::Make({STORAGE}, {0x01, 0x07, 0x00}, 10),             // 4 total memory
    OidEntry::Make({STORAGE}, {0x01, 0x08, 0x00}, 10),             // 5 free memory
    OidEntry::Make({STORAGE}, {0x01, 0x09, 0x00}, 10),             // 6 CPU temperature
    OidEntry::Make({STORAGE}, {0x01, 0x0A, 0x00}, 10),             // 7 temperature
    OidEntry::Make({STORAGE}, {0x02, 0x01, 0x00}, 10),             // 8 number of interfaces
    OidEntry::Make({STORAGE}, {0x02, 0x02, 0x00}, 10),             // 9 teaming mode
    OidEntry::Make({STORAGE}, {0x02, 0x03, 0x01, 0x02, 0x01}, 12), // 10-12 address of rows 1 to 3
    OidEntry::Make({STORAGE}, {0x02, 0x03, 0x01, 0x02, 0x02}, 12),
    OidEntry::Make({STORAGE}, {0x02, 0x03, 0x01, 0x02, 0x03}, 12),
    OidEntry::Make({STORAGE}, {0x02, 0x03, 0x01, 0x03, 0x01}, 12), // 13 netmask of row 1
    OidEntry::Make({STORAGE}, {0x02, 0x03, 0x01, 0x04, 0x01}, 12), // 14-16 MAC of rows 1 to 3
    OidEntry::Make({STORAGE}, {0x02, 0x03, 0x01, 0x04, 0x02}, 12),
    OidEntry::Make({STORAGE}, {0x02, 0x03, 0x01, 0x04, 0x03}, 12),
    OidEntry::Make({STORAGE}, {0x03, 0x03, 0x01, 0x02, 0x01}, 12), // 17-22 first volume
    OidEntry::Make({STORAGE}, {0x03, 0x03, 0x01, 0x03, 0x01}, 12),
    OidEntry::Make({STORAGE}, {0x03, 0x03, 0x01, 0x04, 0x01}, 12),
    OidEntry::Make({STORAGE}, {0x03, 0x03, 0x01, 0x05, 0x01}, 12),
    OidEntry::Make({STORAGE}, {0x03, 0x03, 0x01, 0x06, 0x01}, 12),
    OidEntry::Make({STORAGE}, {0x03, 0x03, 0x01, 0x07, 0x01}, 12),
};

#undef STORAGE

// Value label of each text entry (0 for the integer entries).
constexpr int kTextLabels[] = {IDC_FW_VERSION,    IDC_SERVER_NAME,   0,
                               IDC_CPU_USAGE,     IDC_TOTAL_MEM,     IDC_FREE_MEM,
                               IDC_CPU_TEMP,      IDC_TEMP,          0,
                               0,                 IDC_IP_ADDRESS,    IDC_IP_ADDRESS,
                               IDC_IP_ADDRESS,    IDC_NETMASK,       IDC_MAC_ADDRESS,
                               IDC_MAC_ADDRESS,   IDC_MAC_ADDRESS,   IDC_VOLUME_NAME,
                               IDC_RAID_TYPE,     IDC_FILE_SYSTEM,   IDC_TOTAL_SIZE,
                               IDC_FREE_SIZE,     IDC_VOLUME_STATUS};
// ApplyText indexes kTextLabels by table entry, so the two arrays must stay one-for-one.
static_assert(std::size(kTextLabels) == std::size(kTable));

} // namespace

OidTable HalvendorValues::Table() const
{
    return kTable;
}

QList<PollStep> HalvendorValues::PollPlan(const CIPC_DEVICE &device) const
{
    QList<PollStep> plan;
    for (int entry = 0; entry <= 7; ++entry)
        plan.append({entry, 0});
    // The 2 is the short pause taken before entry 8, the first network scalar.
    plan.append({8, 2});
    plan.append({9, 0});
    // m_nV3Setting4 holds the record's interface index. Values 0 to 2 pick address entry 10 to 12
    // and MAC entry 14 to 16; for example, 1 gives entries 11 and 15. Any other value polls
    // neither, but the netmask of row 1 is still polled.
    const int row = device.m_nV3Setting4;
    if (row >= 0 && row <= 2) {
        plan.append({10 + row, 0});
        plan.append({14 + row, 0});
    }
    plan.append({13, 0});
    for (int entry = 17; entry <= 22; ++entry)
        plan.append({entry, 0});
    return plan;
}

QList<LabelValue> HalvendorValues::ApplyInteger(QByteArrayView oid, int64_t value)
{
    // Only entries 2, 8 and 9 take integers. An answer matching none of them changes no label.
    switch (FirstMatch(kTable, {2, 8, 9}, oid)) {
    case 2: return {{IDC_UP_TIME, UpTimeText(value)}};
    case 8: return {{IDC_NETWORK_NUM, DecimalText(value)}};
    case 9: return {{IDC_TEAMING_MODE, DecimalText(value)}};
    default: return {};
    }
}

QList<LabelValue> HalvendorValues::ApplyText(QByteArrayView oid, const QByteArray &text)
{
    const int entry =
        FirstMatch(kTable, {0, 1, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, oid);
    if (entry < 0)
        return {};
    // The server name is built from the raw bytes by ServerNameText instead of ReplyText.
    if (entry == 1)
        return {{IDC_SERVER_NAME, ServerNameText(text)}};
    const QString shown = ReplyText(text);
    // The total is parsed from the shown text: "2048 KB" stores 2048. The entry's text is then
    // shown like any other.
    if (entry == 4)
        m_totalMemory = LeadingInteger(shown);
    if (entry == 5) {
        return {{IDC_FREE_MEM, shown},
                {IDC_USED_MEM, QStringLiteral("%1 KB").arg(m_totalMemory - LeadingInteger(shown))}};
    }
    return {{kTextLabels[entry], shown}};
}

QString UpTimeText(int64_t hundredths)
{
    // 360000 hundredths make an hour and 6000 a minute. For example, 370150 gives 1 hour with
    // 10150 left, which is 1 minute and 4150 / 100 = 41 seconds.
    const int64_t hours = hundredths / 360000;
    const int64_t rest = hundredths % 360000;
    return QStringLiteral("%1 hours %2 minutes %3 seconds").arg(hours).arg(rest / 6000).arg(rest % 6000 / 100);
}

int64_t LeadingInteger(const QString &text)
{
    qsizetype i = 0;
    // Skips a space and tab through carriage return, the same set that C's isspace accepts.
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    // The value stops growing at 2^31, so a long digit run cannot overflow. A minus sign then
    // returns as low as -2147483648, while a positive value is clipped to 2147483647.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(kLimit, value * 10 + (text[i].unicode() - u'0'));
    if (negative)
        return -value;
    return std::min(value, int64_t(std::numeric_limits<int32_t>::max()));
}

QString ServerNameText(const QByteArray &utf8)
{
    QString wide = QString::fromUtf8(utf8);
    // A name cut at the text limit may end inside a character.
    while (wide.endsWith(QChar(QChar::ReplacementCharacter)))
        wide.chop(1);
    return platform::fromAnsi(platform::toAnsi(wide));
}

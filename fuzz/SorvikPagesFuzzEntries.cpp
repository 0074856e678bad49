/*
 * The Sorvik counterpart of the device pages target. Four header bytes pick the table, the OID
 * entry and its extension, the tag, and the 1200's unit state; the rest is the value. Each reply
 * is decoded by pageReply and applied twice: integers through ShowReplyValue or ApplyInteger,
 * texts through ApplyStringValue or ApplyText.
 */
#include "fuzz/SorvikPagesFuzzEntries.h"

#include "monitor/pages/PageReply.h"
#include "monitor/pages/Sorvik1200Readings.h"
#include "monitor/pages/Sorvik8000Readings.h"

#include <algorithm>

namespace {

constexpr size_t kHeader = 4;

// As the pages take a reply: an INTEGER of four bytes at most, or a text.
std::optional<PageReply> pageReply(const CInfoSnmp &info)
{
    // An INTEGER value that is empty or longer than four bytes is dropped, so the int32_t casts
    // below only get numbers of four bytes at most.
    if (info.tag == SNMP_TAG_INTEGER && (info.value.isEmpty() || info.value.size() > 4))
        return std::nullopt;
    return DecodePageReply(info, {.takeTimeTicks = false});
}

} // namespace

void FuzzSorvikPageReply(const uint8_t *data, size_t size)
{
    if (size < kHeader)
        return;
    const bool sorvik1200 = data[0] & 1;
    const OidTable table = sorvik1200 ? sorvik1200::Table() : sorvik8000::Table();
    const OidEntry &entry = table[size_t(data[0] >> 1) % table.size()];
    // Bit 7 of byte 1 drops the entry's last OID byte, so shortened OIDs reach the matchers. Bits
    // 0 to 6 give the extension length.
    const int kept = (data[1] & 0x80) ? entry.length - 1 : entry.length;
    const size_t extra = std::min(size_t(data[1] & 0x7F), size - kHeader);
    CInfoSnmp info;
    info.address = QStringLiteral("192.0.2.1");
    info.oid = QByteArray(reinterpret_cast<const char *>(entry.bytes.data()), kept)
               + QByteArray(reinterpret_cast<const char *>(data + kHeader), qsizetype(extra));
    info.tag = data[2];
    info.value = QByteArray(reinterpret_cast<const char *>(data + kHeader + extra), qsizetype(size - kHeader - extra));

    const CSorvik8000SettingData setting8000;
    const CSorvik1200SettingData setting1200;
    sorvik1200::State state;
    const int unit = data[3] & 7;
    // Bits 0 to 2 give 0 to 7; values above SLAVES become -1.
    state.selectedUnit = unit <= sorvik1200::SLAVES ? unit : -1;
    // Bit 3 gives two inlet groups instead of one.
    state.inletGroups = (data[3] & 8) ? 2 : 1;
    // What the page's labels show when the power factor reads them.
    const sorvik1200::LabelText label = [](int) { return QStringLiteral("230.5 V"); };
    // Twice, so what the readings keep from one reply meets the next.
    for (int round = 0; round < 2; ++round) {
        const std::optional<PageReply> reply = pageReply(info);
        if (!reply)
            return;
        const QByteArrayView oid(info.oid);
        if (reply->kind == PageReply::Kind::Integer) {
            if (sorvik1200)
                sorvik1200::ShowReplyValue(oid, int32_t(reply->number), state, setting1200, label);
            else
                sorvik8000::ApplyInteger(oid, int32_t(reply->number), setting8000, QStringLiteral("None"));
        } else if (sorvik1200) {
            sorvik1200::ApplyStringValue(oid, state);
        } else {
            sorvik8000::ApplyText(oid);
        }
    }
}

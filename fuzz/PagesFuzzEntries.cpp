/*
 * Builds one SNMP reply from the fuzz bytes around a known OID from the chosen rules' table, so
 * inputs reach the entries the rules match. It then decodes the reply and applies it twice, as an
 * integer or as text.
 */
#include "fuzz/PagesFuzzEntries.h"

#include "monitor/pages/DrevanValues.h"
#include "monitor/pages/HalvendorValues.h"
#include "monitor/pages/PageReply.h"

#include <algorithm>

void FuzzDevicePageReply(const uint8_t *data, size_t size)
{
    if (size < 3)
        return;
    DrevanValues drevan;
    HalvendorValues halvendor;
    // Both rule objects are built, but only the chosen one is used, through their shared base.
    PageValueRules &rules = (data[0] & 1) ? static_cast<PageValueRules &>(halvendor) : drevan;
    const OidTable table = rules.Table();
    // For example, byte 0x07: bit 0 picks Halvendor, and 3 modulo the table size picks the entry.
    const OidEntry &entry = table[size_t(data[0] >> 1) % table.size()];
    const int kept = (data[1] & 0x80) ? entry.length - 1 : entry.length;
    // The extension is capped by the bytes after the header, so the value may be left empty.
    const size_t extra = std::min(size_t(data[1] & 0x7F), size - 3);
    CInfoSnmp info;
    info.address = QStringLiteral("192.0.2.1");
    info.oid = QByteArray(reinterpret_cast<const char *>(entry.bytes.data()), kept)
               + QByteArray(reinterpret_cast<const char *>(data + 3), qsizetype(extra));
    info.tag = data[2];
    info.value = QByteArray(reinterpret_cast<const char *>(data + 3 + extra), qsizetype(size - 3 - extra));
    // Twice, so values the rules keep from one reply meet the next.
    for (int round = 0; round < 2; ++round) {
        const std::optional<PageReply> reply = DecodePageReply(info);
        if (!reply)
            return;
        if (reply->kind == PageReply::Kind::Integer)
            rules.ApplyInteger(QByteArrayView(info.oid), reply->number);
        else
            rules.ApplyText(QByteArrayView(info.oid), reply->text);
    }
}

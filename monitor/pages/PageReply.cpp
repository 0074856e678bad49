/*
 * Turns a received SNMP reply into a PageReply. Oversized OIDs and values are traced and dropped
 * first. INTEGER becomes a number, and so does TimeTicks unless the rules refuse it. OCTET STRING
 * becomes bounded text, and any other tag gives nothing.
 */
#include "monitor/pages/PageReply.h"

#include "platform/core/Trace.h"

std::optional<PageReply> DecodePageReply(const CInfoSnmp &info, PageReplyRules rules)
{
    if (info.oid.size() > PAGE_REPLY_MAX_OID) {
        qCDebug(platform::lcMonitor) << "reply from" << info.address << "dropped: OID of" << info.oid.size() << "bytes";
        return std::nullopt;
    }
    if (info.value.size() > PAGE_REPLY_MAX_VALUE) {
        qCDebug(platform::lcMonitor) << "reply from" << info.address << "dropped: value of" << info.value.size()
                                     << "bytes";
        return std::nullopt;
    }
    PageReply reply;
    switch (info.tag) {
    case SNMP_TAG_INTEGER:
    case SNMP_TAG_TIMETICKS: {
        if (info.tag == SNMP_TAG_TIMETICKS && !rules.takeTimeTicks)
            return std::nullopt;
        const std::optional<int64_t> number = info.Number();
        // An empty Number means the value cannot be held, and the reply is dropped without a
        // trace.
        if (!number)
            return std::nullopt;
        reply.kind = PageReply::Kind::Integer;
        reply.number = *number;
        return reply;
    }
    case SNMP_TAG_OCTET_STRING: {
        reply.kind = PageReply::Kind::Text;
        reply.text = info.Text(PAGE_REPLY_TEXT_LIMIT);
        // Text stops at the first NUL, so the bytes "ab\0cd" show as "ab".
        const qsizetype nul = reply.text.indexOf('\0');
        if (nul >= 0)
            reply.text.truncate(nul);
        return reply;
    }
    default:
        return std::nullopt;
    }
}

#pragma once
// One SNMP reply as a device page takes it: an integer or a short text, or
// nothing. Replies come from the network, so their sizes are checked and a
// reply that does not fit is traced and dropped, never shown.
#include "monitor/net/SnmpReply.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

// Longer reply OIDs and values than the pages ever ask for are dropped.
constexpr int PAGE_REPLY_MAX_OID = 59;
constexpr int PAGE_REPLY_MAX_VALUE = 99;
// A text reply keeps at most this many bytes, as the page's text buffer.
constexpr int PAGE_REPLY_TEXT_LIMIT = 31;

struct PageReply
{
    enum class Kind { Integer, Text };
    Kind kind = Kind::Integer;
    // INTEGER signed as BER defines it; TimeTicks unsigned.
    int64_t number = 0;
    // An OCTET STRING's bytes up to its first NUL, at most the limit.
    QByteArray text;
};

struct PageReplyRules
{
    // TimeTicks counts as an integer.
    bool takeTimeTicks = true;
};

// None for a reply that is too long (traced), of another type, or an
// integer too long to hold.
std::optional<PageReply> DecodePageReply(const CInfoSnmp &info, PageReplyRules rules = {});

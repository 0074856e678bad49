/*
 * Matches reply OIDs against table entries by byte prefix, and finds the first matching entry,
 * either among given indexes or across the whole table.
 */
#include "monitor/pages/OidTable.h"

#include <cstring>

bool OidEntry::Matches(QByteArrayView oid) const
{
    // A length of 0 or above kMaxBytes never matches, so an unfilled entry cannot claim every
    // reply. A length-3 entry matches any OID of three or more bytes that starts with its bytes.
    return length > 0 && length <= kMaxBytes && oid.size() >= length
           && std::memcmp(oid.data(), bytes.data(), size_t(length)) == 0;
}

int FirstMatch(OidTable table, std::initializer_list<int> candidates, QByteArrayView oid)
{
    for (int index : candidates) {
        // Candidate indexes outside the table are skipped, not read.
        if (index >= 0 && size_t(index) < table.size() && table[size_t(index)].Matches(oid))
            return index;
    }
    return -1;
}

int FirstMatch(OidTable table, QByteArrayView oid)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].Matches(oid))
            return int(i);
    }
    return -1;
}

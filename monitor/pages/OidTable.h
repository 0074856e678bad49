#pragma once
// A device page's table of GETs: each entry is an OID's BER body without its
// first byte 0x2B and the number of those bytes that is sent and compared.
// A reply belongs to the first entry whose bytes begin the reply's OID, so
// tables are searched in order and the first match decides.
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

struct OidEntry
{
    static constexpr int kMaxBytes = 24;

    std::array<uint8_t, kMaxBytes> bytes {};
    int length = 0;

    // `prefix` bytes followed by `tail` bytes; `length` of them are used.
    static constexpr OidEntry Make(std::initializer_list<uint8_t> prefix, std::initializer_list<uint8_t> tail,
                                   int length)
    {
        OidEntry entry;
        int n = 0;
        for (uint8_t b : prefix)
            entry.bytes[size_t(n++)] = b;
        for (uint8_t b : tail)
            entry.bytes[size_t(n++)] = b;
        entry.length = length;
        return entry;
    }

    // The reply's OID begins with this entry's bytes.
    bool Matches(QByteArrayView oid) const;
};

using OidTable = std::span<const OidEntry>;

// The index of the first of `candidates` (indexes into `table`) whose entry
// begins `oid`; -1 when none does.
int FirstMatch(OidTable table, std::initializer_list<int> candidates, QByteArrayView oid);
// The same over the whole table in order.
int FirstMatch(OidTable table, QByteArrayView oid);

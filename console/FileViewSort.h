#pragma once
// The device list's order by a column: names, firmware versions and MAC
// addresses as case-sensitive texts, addresses as IPv4 numbers (any other
// text after them), statuses by value with Ignore last in both directions.
#include "engine/Node.h"
#include "platform/core/WinTypes.h"

#include <QHash>
#include <QList>

class SortKeys
{
public:
    // The keys of the nodes `ids` for sorting by `column` (0 to 4) in
    // `order` (1 ascending, 2 descending). The caller holds the document lock.
    static SortKeys Of(const QList<Node> &nodes, const QList<uint32_t> &ids, int column, int order);
    // The list control's compare callback over two item ids; `keys` is a SortKeys.
    static int Compare(LPARAM first, LPARAM second, LPARAM keys);

    // The address as a 32-bit number, 0xFFFFFFFF for a text that is no IPv4 address.
    static uint32_t Ipv4Number(const QString &address);

private:
    struct Key
    {
        QString text;
        uint32_t number = 0;
        bool ignored = false;
    };
    int compare(const Key &a, const Key &b) const;

    QHash<uint32_t, Key> m_keys;
    int m_column = 0;
    bool m_descending = false;
};

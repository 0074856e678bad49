/*
 * SortKeys::Of computes one key per requested id before sorting starts. Compare, handed to the
 * list control with the SortKeys address as its data, reads only those keys, so no node is touched
 * during the sort. That SortKeys object must therefore outlive the sort call.
 */
#include "console/FileViewSort.h"

#include <QSet>

namespace {

enum Column { Name = 0, Address = 1, Firmware = 2, Status = 3, Mac = 4 };

} // namespace

uint32_t SortKeys::Ipv4Number(const QString &address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return 0xFFFFFFFF;
    uint32_t number = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 10);
        if (!ok || part.isEmpty() || part.size() > 3 || value > 255)
            return 0xFFFFFFFF;
        number = number << 8 | value;
    }
    return number;
}

SortKeys SortKeys::Of(const QList<Node> &nodes, const QList<uint32_t> &ids, int column, int order)
{
    SortKeys keys;
    keys.m_column = column;
    keys.m_descending = order == 2;
    const QSet<uint32_t> wanted(ids.begin(), ids.end());
    for (const Node &node : nodes) {
        // Ids not asked for are skipped, and only the first node with a given id gets a key.
        if (!wanted.contains(node.m_nId) || keys.m_keys.contains(node.m_nId))
            continue;
        Key key;
        key.ignored = node.m_cStatus == kStatusIgnore;
        switch (column) {
        case Name:
            key.text = node.m_strName;
            break;
        case Address:
            key.number = Ipv4Number(node.m_strIP);
            break;
        case Firmware:
            key.text = node.m_product->m_strFirmware;
            break;
        case Status:
            key.number = node.m_cStatus;
            break;
        // Any column outside 0 to 3 sorts by MAC address.
        default:
            key.text = node.m_strMac;
            break;
        }
        keys.m_keys.insert(node.m_nId, key);
    }
    return keys;
}

int SortKeys::compare(const Key &a, const Key &b) const
{
    if (m_column == Status && a.ignored != b.ignored)
        return a.ignored ? 1 : -1; // Ignore is last whatever the direction
    int result = 0;
    if (m_column == Address || m_column == Status)
        result = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    else
        result = a.text.compare(b.text, Qt::CaseSensitive);
    return m_descending ? -result : result;
}

int SortKeys::Compare(LPARAM first, LPARAM second, LPARAM keys)
{
    const auto *self = reinterpret_cast<const SortKeys *>(keys);
    // An id with no key compares as an empty text and a zero number that is not ignored.
    return self->compare(self->m_keys.value(uint32_t(first)), self->m_keys.value(uint32_t(second)));
}

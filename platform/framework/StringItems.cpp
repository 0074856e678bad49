/*
 * Computes insertion and search positions over a list read through a callback, so any box can
 * supply its texts by index.
 */
#include "platform/framework/StringItems.h"

namespace framework {

int addPosition(int count, const TextAt &textAt, const QString &text, bool sorted)
{
    if (!sorted)
        return count;
    int index = 0;
    while (index < count && textAt(index).compare(text, Qt::CaseInsensitive) <= 0)
        ++index;
    return index;
}

int findString(int count, const TextAt &textAt, int startAfter, const QString &text, bool exact)
{
    if (startAfter < -1 || startAfter >= count)
        startAfter = -1;
    for (int step = 1; step <= count; ++step) {
        // For example, with count 3 and startAfter 1, it tries 2, then 0, then 1; an empty list
        // returns -1 at once.
        const int i = (startAfter + step) % count;
        const QString item = textAt(i);
        if (exact ? item.compare(text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace framework

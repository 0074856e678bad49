/*
 * Turns the answer to one storage query into the node's next storage state, its failure count and
 * the WM_DEVICE_STATUS kind to post, where 0 posts nothing. Both step functions change the node
 * through edit(), so a shared extras block is copied for this node before its state changes.
 */
#include "engine/PollingThreadStorage.h"

#include "engine/Node.h"

#include <limits>

namespace {

// A box that has been in state 2 or 3 is reported lost only after this many
// unanswered queries in a row.
constexpr uint32_t kQuietQueriesBeforeLost = 16;

} // namespace

int StorageBoxStep(int result, uint32_t statusWord, Node &node)
{
    NodeExtras &extras = node.m_extras.edit();
    uint32_t &state = extras.m_nStorageState;
    uint32_t &failures = extras.m_nFailCount;
    // No answer: a box last in state 2 or 3 is reported lost only on the 17th silent query in a
    // row, and then falls to 0.
    if (result == -1) {
        if (state == 2 || state == 3) {
            if (++failures > kQuietQueriesBeforeLost) {
                state = 0;
                failures = 0;
                return kStorageLost;
            }
            return 0;
        }
        if (state == 0) {
            // Lost again at 1, then every 13 queries (15 falls back to 2).
            ++failures;
            if (failures == 1 || failures == 15) {
                failures = 2;
                return kStorageLost;
            }
            return 0;
        }
        // A box in any other state is reported lost at once and falls to 0.
        state = 0;
        return kStorageLost;
    }
    // Results other than 0 and -1 leave the state and the count as they are.
    if (result != 0)
        return 0;
    // An answer clears the count. A new status word of 1 posts regained, 2 or more posts
    // information, and 0 is stored without a post.
    failures = 0;
    if (statusWord == state)
        return 0;
    state = statusWord;
    if (statusWord == 1)
        return kStorageRegained;
    return statusWord >= 2 ? kStorageInformation : 0;
}

int StorageServerStep(const QString &statusText, Node &node)
{
    // An empty text reads as 0, so a silent server that was in another state posts information and
    // is stored at 0.
    const int value = ReadDecimal(statusText);
    if (value == static_cast<int32_t>(node.m_extras->m_nStorageState))
        return 0;
    node.m_extras.edit().m_nStorageState = static_cast<uint32_t>(value);
    switch (value) {
    case 1: return kStorageRegained;
    case 0:
    case 3: return kStorageInformation;
    case 4: return kStorageWarning;
    case 5: return kStorageCritical;
    case 2: return 0;
    // Any value outside 0 to 5, negatives included, posts lost.
    default: return kStorageLost;
    }
}

int ReadDecimal(const QString &text)
{
    qsizetype i = 0;
    // The blanks skipped are the six C whitespace characters.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'
                               || text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    // Digits stop adding once the value reaches INT_MAX + 1, so the int64 never overflows. For
    // example, -2147483648 comes out exact, while 99999999999 ends at INT_MAX.
    constexpr int64_t limit = int64_t(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value < limit)
            value = value * 10 + (text[i].unicode() - u'0');
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

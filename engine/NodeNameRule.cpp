#include "engine/NodeNameRule.h"

namespace {

// The refusal speaks of fewer than 32 characters; 63 are taken.
constexpr qsizetype kLongestName = 63;

} // namespace

bool IsAcceptableNodeName(const QString &name)
{
    if (name.isEmpty() || name.size() > kLongestName || name.endsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : name)
        if (c == u'^' || c == u'*' || c == u'$')
            return false;
    return true;
}

/*
 * The default poll asks each table entry once, in order, without pauses: three entries give steps
 * 0, 1 and 2.
 */
#include "monitor/pages/PageValueRules.h"

#include "platform/core/AnsiCodePage.h"

QList<PollStep> PageValueRules::PollPlan(const CIPC_DEVICE &) const
{
    QList<PollStep> plan;
    for (size_t i = 0; i < Table().size(); ++i)
        plan.append(PollStep {int(i), 0});
    return plan;
}

QString DecimalText(int64_t value)
{
    return QString::number(value);
}

QString ReplyText(const QByteArray &text)
{
    return platform::fromAnsi(text);
}

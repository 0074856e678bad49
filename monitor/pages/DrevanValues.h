#pragma once
// The Drevan device page's GETs and what each answer shows: blade load,
// disks, network port and power unit under 1.3.6.1.4.1.343.2.19.1.2.10.
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/PageValueRules.h"

class DrevanValues final : public PageValueRules
{
public:
    OidTable Table() const override;
    // Every entry in order, a short pause before the ninth.
    QList<PollStep> PollPlan(const CIPC_DEVICE &device) const override;
    QList<LabelValue> ApplyInteger(QByteArrayView oid, int64_t value) override;
    QList<LabelValue> ApplyText(QByteArrayView oid, const QByteArray &text) override;
    void ForgetDevice() override { m_total = 0; }

    int64_t Total() const { return m_total; }

private:
    // The memory total of the shown device; used memory is total - free.
    int64_t m_total = 0;
};

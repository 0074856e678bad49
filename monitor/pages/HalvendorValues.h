#pragma once
// The Halvendor device page's GETs and what each answer shows: system
// information, network settings of one interface and the first volume of a
// storage box, under 1.3.6.1.4.1.2468.100.
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/PageValueRules.h"

class HalvendorValues final : public PageValueRules
{
public:
    OidTable Table() const override;
    // The system entries, a short pause, the network scalars, the address
    // and MAC of the device's interface (rows 1 to 3 only), the netmask of
    // row 1 and the volume entries.
    QList<PollStep> PollPlan(const CIPC_DEVICE &device) const override;
    QList<LabelValue> ApplyInteger(QByteArrayView oid, int64_t value) override;
    QList<LabelValue> ApplyText(QByteArrayView oid, const QByteArray &text) override;
    void ForgetDevice() override { m_totalMemory = 0; }

    int64_t TotalMemory() const { return m_totalMemory; }

private:
    // The shown device's total memory; used memory is total - free.
    int64_t m_totalMemory = 0;
};

// "%d hours %d minutes %d seconds" of an up time in hundredths of a second.
QString UpTimeText(int64_t hundredths);
// The decimal number at the start of a text after white space and a sign,
// as far as it goes; 0 when there is none. Held to 32 bits.
int64_t LeadingInteger(const QString &text);
// A server name sent as UTF-8, as the 8-bit code page can show it:
// characters it lacks become "?", a character cut off at the end goes.
QString ServerNameText(const QByteArray &utf8);

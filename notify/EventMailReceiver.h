#pragma once
// One e-mail receiver as the e-mail settings keep it, copied by value.
#include <QString>

#include <cstdint>

class RecvAccountSet
{
public:
    QString m_strAddress;
    QString m_strSubject;        // the subject template: prefix, "-", tags
    uint8_t m_cMinSeverity = 4;  // 3 Information, 4 Warning, 5 Critical
    int32_t m_nEnabled = 1;      // non-zero: the receiver is mailed
};

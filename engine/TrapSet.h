#pragma once
// One event: a received trap, a polling event or the start-up record that
// opens a period of the trap log. A plain value: each thread it goes to gets
// a copy of its own as a message payload.
#include <QString>
#include <cstdint>

class TrapSet
{
public:
    QString m_strName;
    QString m_strIP;
    QString m_strDate;      // DD/MM/YYYY
    QString m_strTime;      // HH:MM:SS
    QString m_strMessage;
    uint8_t m_cSeverity = 0;
    int32_t m_nSource = 1;
    // 127 in both type bytes marks a record that no real event filled.
    uint8_t m_cTrapType = 127;
    uint8_t m_cEventKind = 127;
    int32_t m_nEventCode = 0;
    int32_t m_nAcknowledged = 0;
};

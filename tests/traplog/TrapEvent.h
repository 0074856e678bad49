#pragma once
// A poller or device event of ups-1 as the trap log's tests log it.
#include "engine/TrapSet.h"

#include <QString>

inline TrapSet event(const QString &ip, int code, int kind, int severity = 2, const QString &time = "07:09:00")
{
    TrapSet r;
    r.m_strName = QStringLiteral("ups-1");
    r.m_strIP = ip;
    r.m_strDate = QStringLiteral("05/03/2026");
    r.m_strTime = time;
    r.m_strMessage = QStringLiteral("Communication lost");
    r.m_cSeverity = uint8_t(severity);
    r.m_nSource = 2;
    r.m_cTrapType = 6;
    r.m_cEventKind = uint8_t(kind);
    r.m_nEventCode = code;
    return r;
}

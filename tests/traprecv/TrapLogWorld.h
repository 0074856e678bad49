#pragma once
// A trap log of its own in a temporary program folder, with a clock the
// test sets, so periods can start at the seconds the test chooses.
#include "engine/AppGlobals.h"
#include "engine/TrapLog.h"
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class SetClock : public platform::Clock
{
public:
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(9, 0, 0));
    QDateTime localNow() override { return now; }
    uint64_t tickCount() override { return 0; }
    void sleep(uint32_t) override {}
};

class TrapLogWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::overrideProgramFolder(m_folder.path());
        platform::setClock(&m_clock);
        g_strPeriodDate.clear();
        g_strPeriodTime.clear();
    }
    void TearDown() override
    {
        platform::setClock(nullptr);
        platform::overrideProgramFolder(QString());
    }

    // A new period one second after the last.
    void newPeriod()
    {
        m_clock.now = m_clock.now.addSecs(1);
        BeginTrapLogPeriod();
    }

    static TrapSet record(const QString &address, int source, int kind, int code, int severity,
                          int trapType = 6, const QString &message = QStringLiteral("event"))
    {
        TrapSet r;
        r.m_strName = QStringLiteral("ups");
        r.m_strIP = address;
        r.m_strDate = QStringLiteral("14/03/2026");
        r.m_strTime = QStringLiteral("09:00:00");
        r.m_strMessage = message;
        r.m_cSeverity = uint8_t(severity);
        r.m_nSource = source;
        r.m_cTrapType = uint8_t(trapType);
        r.m_cEventKind = uint8_t(kind);
        r.m_nEventCode = code;
        return r;
    }
    static void append(const TrapSet &r) { AppendTrapLog(&r); }

    QTemporaryDir m_folder;
    SetClock m_clock;
};

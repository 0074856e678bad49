/*
 * Checks that every trace area has a category under one shared prefix, with debug output off and
 * warnings on by default. trace lines appear only when a filter rule turns that area's debug
 * output on. report lines appear with no rule at all.
 */
#include "TraceCapture.h"
#include "platform/core/Trace.h"

#include <gtest/gtest.h>

namespace {

const platform::TraceArea kAreas[] = {platform::lcSnmp, platform::lcTftp,    platform::lcTrap,     platform::lcPipe,
                                      platform::lcSmtp, platform::lcSms,     platform::lcHttp,     platform::lcConfig,
                                      platform::lcMonitor, platform::lcRegistry, platform::lcLang, platform::lcRuntime};

TEST(Trace, TracesAreOffUntilQtsRulesTurnThemOn)
{
    {
        TraceCapture capture;
        for (const platform::TraceArea area : kAreas) {
            EXPECT_TRUE(QByteArray(area().categoryName()).startsWith("velmora.")) << area().categoryName();
            EXPECT_FALSE(area().isDebugEnabled()) << area().categoryName();
            EXPECT_TRUE(area().isWarningEnabled()) << area().categoryName();
            platform::trace(area, QStringLiteral("not shown"));
        }
        EXPECT_TRUE(capture.lines().isEmpty()) << capture.lines().join(u'\n').toStdString();
    }
    {
        TraceCapture capture(QStringLiteral("velmora.snmp.debug=true"));
        // The trailing newline is dropped from the collected line, and an area the rule does not
        // name stays silent.
        platform::trace(platform::lcSnmp, QStringLiteral("sendto failed with error: 101\n"));
        platform::trace(platform::lcTrap, QStringLiteral("still off"));
        EXPECT_EQ(capture.lines(), QStringList{QStringLiteral("velmora.snmp: sendto failed with error: 101")});
    }
    // Destroying the capture cleared the rules, so debug output is off again.
    EXPECT_FALSE(platform::lcSnmp().isDebugEnabled());
}

TEST(Trace, ReportsAreShownByDefault)
{
    TraceCapture capture;
    platform::report(platform::lcRegistry, QStringLiteral("Registry store x is damaged"));
    EXPECT_EQ(capture.lines(), QStringList{QStringLiteral("velmora.registry: Registry store x is damaged")});
}

} // namespace

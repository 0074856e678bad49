/*
 * Defines the logging categories declared in the header, each with debug messages off and info and
 * above on, and the two ways to write to one of them: a trace is a debug message with its trailing
 * line ends cut, and a report is a warning.
 */
#include "platform/core/Trace.h"

namespace platform {

// Debug messages start off; warnings and above stay on.
Q_LOGGING_CATEGORY(lcSnmp, "velmora.snmp", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTftp, "velmora.tftp", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTrap, "velmora.trap", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPipe, "velmora.pipe", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSmtp, "velmora.smtp", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSms, "velmora.sms", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHttp, "velmora.http", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConfig, "velmora.config", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMonitor, "velmora.monitor", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRegistry, "velmora.registry", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLang, "velmora.lang", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRuntime, "velmora.runtime", QtInfoMsg)

void trace(TraceArea area, const QString &line)
{
    QStringView text(line);
    // Every trailing newline is dropped, not only one: "a\n\n" is traced as "a".
    while (text.endsWith(u'\n'))
        text.chop(1);
    // noquote prints the text as it is, without the quotes and escapes that a string gets by
    // default.
    qCDebug(area).noquote() << text;
}

// A report is a warning, so it shows even though the category's debug messages are off.
void report(TraceArea area, const QString &text)
{
    qCWarning(area).noquote() << text;
}

} // namespace platform

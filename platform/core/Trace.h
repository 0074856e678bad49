#pragma once
// The one place for the programs' developer traces and for the few problems
// they report on standard error: Qt's logging categories, one per area.
//
// A trace is a debug message, off unless Qt's logging rules turn it on, e.g.
//   QT_LOGGING_RULES="velmora.snmp.debug=true"   (or "velmora.*.debug=true")
// Formatted traces use qCDebug(platform::lcSnmp) << ..., which formats nothing
// while the area is off. A report (a problem the user must hear of without a
// window, such as a damaged settings file) is a warning: shown by default.
//
// No secret (community, password, PIN) is ever passed to either. Packets are
// traced through a describer that leaves the secret out, never as bytes.
#include <QLoggingCategory>
#include <QString>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcSnmp)     // velmora.snmp: SNMP requests and replies
Q_DECLARE_LOGGING_CATEGORY(lcTftp)     // velmora.tftp: status reads over TFTP
Q_DECLARE_LOGGING_CATEGORY(lcTrap)     // velmora.trap: trap reception
Q_DECLARE_LOGGING_CATEGORY(lcPipe)     // velmora.pipe: the console's link to the device monitor
Q_DECLARE_LOGGING_CATEGORY(lcSmtp)     // velmora.smtp: e-mail notification
Q_DECLARE_LOGGING_CATEGORY(lcSms)      // velmora.sms: the GSM modem
Q_DECLARE_LOGGING_CATEGORY(lcHttp)     // velmora.http: log page downloads
Q_DECLARE_LOGGING_CATEGORY(lcConfig)   // velmora.config: the device monitor's configuration file
Q_DECLARE_LOGGING_CATEGORY(lcMonitor)  // velmora.monitor: the device monitor's polling
Q_DECLARE_LOGGING_CATEGORY(lcRegistry) // velmora.registry: the settings store
Q_DECLARE_LOGGING_CATEGORY(lcLang)     // velmora.lang: string tables and language libraries
Q_DECLARE_LOGGING_CATEGORY(lcRuntime)  // velmora.runtime: the per-user runtime folder

// An area is one of the categories above, as qCDebug takes them.
using TraceArea = const QLoggingCategory &(*)();

// One developer trace line of `area`; a line end at its end is dropped.
void trace(TraceArea area, const QString &line);

// A problem the user must hear of, shown unless the rules turn the area's
// warnings off.
void report(TraceArea area, const QString &text);

} // namespace platform

#pragma once
// The text of a short message: the receiver's template filled with the
// event's fields, cut into parts that fit one message each, and the tests
// that decide whether a receiver gets the event at all.
#include <QString>
#include <QStringList>

// The event as the SMS sender reads it.
struct SmsEvent
{
    QString deviceName;
    QString address;
    QString date;      // DD/MM/YYYY
    QString time;      // HH:MM:SS
    QString message;
    int severity = 0;  // 3 Information, 4 Warning, 5 Critical
};

// What each tag of a template puts into the message.
struct SmsFields
{
    QString date;        // "-DA-"
    QString time;        // "-TI-"
    QString deviceName;  // "-DN-"
    QString address;     // "-IP-"
    QString message;     // "-EM-"
    QString severity;    // "-SE-", written without a line end
};

// The longest template and message taken; longer ones are cut there.
constexpr int kSmsTemplateLimit = 199;
constexpr int kSmsTextLimit = 599;

// The prefix (the template's text before its first "-") and a line end,
// then the value and a line end of each tag the template holds, in the
// order DA, TI, DN, IP, EM, and last SE.
QString LayoutSmsText(const QString &messageTemplate, const SmsFields &fields);

// An event's message: the layout of the event's fields and its severity as
// "<Name>", closed by the SUB character (0x1A), within kSmsTextLimit.
QString EventSmsText(const QString &messageTemplate, const SmsEvent &event);

// Up to 60 code units: the text as it is. Longer: pieces of 59 code units,
// each followed by "(<i>of<N>)".
QStringList SplitSmsText(const QString &text);

// The number a text begins with ("08" of "08:00:00"); 0 when there is none.
int LeadingNumber(const QString &text);
// Whether a receiver on duty from hour `from` to hour `to` (both included)
// gets an event of hour `hour`. from == to: never; from > to: the duty runs
// across midnight.
bool IsOnDuty(int from, int to, int hour);

/*
 * EventSmsText fills the fields from the event, lays them out by the receiver's template, cuts the
 * result to the limit and ends it with SUB. SplitSmsText cuts that text into message parts.
 * LeadingNumber and IsOnDuty decide from the time texts whether a receiver is on duty.
 */
#include "notify/SmsText.h"

#include <algorithm>
#include <array>

namespace {

constexpr QChar kSub = QChar(0x1A);
constexpr int kWholePart = 60;
constexpr int kPiece = 59;

QString severityName(int severity)
{
    static const std::array<const char *, 7> names = {"Normal",  "CFail",    "Disconnect", "Information",
                                                      "Warning", "Critical", "Ignore"};
    return severity >= 0 && severity < int(names.size()) ? QString::fromLatin1(names[size_t(severity)]) : QString();
}

bool hasTag(const QString &messageTemplate, const char *tag)
{
    return messageTemplate.contains(QLatin1StringView(tag));
}

} // namespace

QString LayoutSmsText(const QString &messageTemplate, const SmsFields &fields)
{
    QString text;
    // The prefix runs up to the first "-". With no "-", indexOf gives -1 and left() keeps the
    // whole template as the prefix.
    const QString prefix = messageTemplate.left(messageTemplate.indexOf(u'-'));
    if (!prefix.isEmpty())
        text += prefix + u'\n';
    const std::array<std::pair<const char *, const QString *>, 5> lines = {{
        {"-DA-", &fields.date},
        {"-TI-", &fields.time},
        {"-DN-", &fields.deviceName},
        {"-IP-", &fields.address},
        {"-EM-", &fields.message},
    }};
    // Lines come in this fixed order whatever the template's order. In "Alarm-DA-TI-" the dash
    // between DA and TI serves both tags, so both lines appear.
    for (const auto &[tag, value] : lines)
        if (hasTag(messageTemplate, tag))
            text += *value + u'\n';
    if (hasTag(messageTemplate, "-SE-"))
        text += fields.severity;
    return text;
}

QString EventSmsText(const QString &messageTemplate, const SmsEvent &event)
{
    const SmsFields fields{event.date,    event.time,
                           event.deviceName, event.address,
                           event.message, u'<' + severityName(event.severity) + u'>'};
    QString text = LayoutSmsText(messageTemplate.left(kSmsTemplateLimit), fields);
    // One unit is kept free for the SUB appended below.
    text.truncate(kSmsTextLimit - 1);
    // A cut must not leave half of a character behind.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text + kSub;
}

QStringList SplitSmsText(const QString &text)
{
    if (text.size() <= kWholePart)
        return {text};
    // 130 units give (130+58)/59 = 3 parts of 59, 59 and 12 units, each followed by "(1of3)",
    // "(2of3)" and so on.
    const qsizetype parts = (text.size() + kPiece - 1) / kPiece;
    QStringList pieces;
    for (qsizetype i = 0; i < parts; ++i)
        pieces << text.mid(i * kPiece, kPiece) + QStringLiteral("(%1of%2)").arg(i + 1).arg(parts);
    return pieces;
}

int LeadingNumber(const QString &text)
{
    int value = 0;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - '0'), 1000000);
    return value;
}

bool IsOnDuty(int from, int to, int hour)
{
    // From 22 to 6 is a night shift: hours 23 and 5 are on duty, 7 is not. Equal ends, as in the
    // default 00:00:00 to 00:00:00, are never on duty.
    if (from < to)
        return from <= hour && hour <= to;
    if (from > to)
        return hour >= from || hour <= to;
    return false;
}

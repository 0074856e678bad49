/*
 * FormatRecvList writes each receiver as six fields, each ended by "^", and ParseRecvList reads
 * them back in groups of six. The two must therefore keep the same field order and the same enable
 * word.
 */
#include "notify/SmsReceivers.h"

#include <QStringList>

namespace {

constexpr QChar kSeparator = u'^';

QString field(QString text)
{
    text.remove(kSeparator);
    // An empty field would vanish in the SkipEmptyParts split and shift every later field. Writing
    // " " keeps its place, and it reads back as " ".
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString severityDigit(int severity)
{
    // Values above 5 write 5 and values below 4 write 3, matching the 3 to 5 range that severityOf
    // accepts.
    return QString::number(severity >= 5 ? 5 : severity == 4 ? 4 : 3);
}

int severityOf(const QString &piece)
{
    // front() always has a character here, because the split skips empty pieces.
    const int digit = piece.front().digitValue();
    return digit >= 3 && digit <= 5 ? digit : 3;
}

} // namespace

QString FormatRecvList(const QList<PhoneSet> &receivers, const QString &enableWord, const QString &disableWord)
{
    if (receivers.isEmpty())
        return QStringLiteral("  ");
    QString value;
    for (const PhoneSet &r : receivers) {
        for (const QString &text : {field(r.m_strPhone), field(r.m_strDutyFrom), field(r.m_strDutyTo),
                                    severityDigit(r.m_nMinSeverity), field(r.m_strTemplate),
                                    field(r.m_nEnable ? enableWord : disableWord)})
            value += text + kSeparator;
    }
    return value;
}

QList<PhoneSet> ParseRecvList(const QString &value, const QString &enableWord)
{
    // Twice the code units gives the byte size of the UTF-16 text.
    if (value.size() * 2 > kRecvListMaxBytes)
        return {};
    const QStringList pieces = value.split(kSeparator, Qt::SkipEmptyParts);
    QList<PhoneSet> receivers;
    for (qsizetype i = 0; i + 6 <= pieces.size(); i += 6) {
        PhoneSet r;
        r.m_strPhone = pieces[i];
        r.m_strDutyFrom = pieces[i + 1];
        r.m_strDutyTo = pieces[i + 2];
        r.m_nMinSeverity = severityOf(pieces[i + 3]);
        r.m_strTemplate = pieces[i + 4];
        r.m_nEnable = pieces[i + 5] == enableWord ? 1 : 0;
        receivers << r;
    }
    return receivers;
}

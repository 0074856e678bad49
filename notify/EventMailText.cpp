/*
 * Builds event mail subjects and bodies from a TrapSet and picks the receivers an event reaches;
 * nothing here reads settings or sends.
 */
#include "notify/EventMailText.h"

#include <array>

namespace {

// The English status names, whatever language the program shows.
constexpr std::array<const char *, 7> kStatusNames = {"Normal",  "CFail",    "Disconnect", "Information",
                                                      "Warning", "Critical", "Ignore"};

QString statusName(uint8_t severity)
{
    return QString::fromLatin1(severity < kStatusNames.size() ? kStatusNames[severity] : "????");
}

} // namespace

QString ComposeEventMailSubject(const QString &subjectTemplate, const TrapSet &event)
{
    QString subject;
    // Example: "UPS-DN--SE-" gives the prefix "UPS"; for device "Rack1" at severity 5 the subject
    // is "UPS Rack1 Critical ", trailing space included.
    if (!subjectTemplate.startsWith(QLatin1Char('-'))) {
        const QString prefix = subjectTemplate.section(QLatin1Char('-'), 0, 0);
        if (!prefix.isEmpty())
            subject += prefix + QLatin1Char(' ');
    }
    // Parts follow this fixed order, not the template's, and a tag counts once however often it
    // appears.
    const std::array<std::pair<const char *, QString>, 4> tags = {{
        {"-DN-", event.m_strName},
        {"-IP-", event.m_strIP},
        {"-EM-", event.m_strMessage},
        {"-SE-", statusName(event.m_cSeverity)},
    }};
    for (const auto &[tag, value] : tags)
        if (subjectTemplate.contains(QLatin1String(tag)))
            subject += value + QLatin1Char(' ');
    return subject;
}

QString ComposeEventMailBody(const TrapSet &event)
{
    return QStringLiteral("Date: ") + event.m_strDate + QStringLiteral("\r\nTime: ") + event.m_strTime
           + QStringLiteral("\r\nUPS Name: ") + event.m_strName + QStringLiteral("\r\nIP Address: ") + event.m_strIP
           + QStringLiteral("\r\nTrap Event: ") + event.m_strMessage + QStringLiteral("\r\n\r\nSeverity: ")
           + statusName(event.m_cSeverity);
}

std::vector<RecvAccountSet> EventMailReceivers(const std::vector<RecvAccountSet> &receivers, uint8_t severity)
{
    std::vector<RecvAccountSet> out;
    for (const RecvAccountSet &receiver : receivers)
        if (receiver.m_nEnabled != 0 && severity >= receiver.m_cMinSeverity)
            out.push_back(receiver);
    return out;
}

QString TestMailBody()
{
    return QStringLiteral("Velmora Test.");
}

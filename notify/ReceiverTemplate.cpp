/*
 * Reads and writes a receiver's template text: an optional prefix, then "-", then tags such as
 * "DA-" in a fixed order. ParseTemplate turns the text into a TemplateChoice, and the Build
 * functions turn a choice back into text. TestMailSubject expands a template's tags into a subject
 * line.
 */
#include "notify/ReceiverTemplate.h"

namespace {

bool has(const QString &text, const char *tag)
{
    return text.contains(QLatin1String(tag));
}

QString prefixOf(const QString &text)
{
    // A leading "-" means there is no prefix. Text with no "-" at all is returned whole, so
    // "AB-DN-" gives "AB" and "AB" gives "AB".
    return text.startsWith(QLatin1Char('-')) ? QString() : text.section(QLatin1Char('-'), 0, 0);
}

} // namespace

TemplateChoice ParseTemplate(const QString &text)
{
    TemplateChoice c;
    c.prefix = CleanPrefix(prefixOf(text));
    c.prefixOn = !c.prefix.isEmpty();
    // A tag counts anywhere in the text, but only with a "-" on both sides, so "X-DA-" holds DA.
    c.da = has(text, "-DA-");
    c.ti = has(text, "-TI-");
    c.dn = has(text, "-DN-");
    c.ip = has(text, "-IP-");
    c.em = has(text, "-EM-");
    c.se = has(text, "-SE-");
    return c;
}

QString BuildSmsTemplate(const TemplateChoice &c)
{
    // The prefix is cleaned again because a caller may have set it directly. For example, prefix
    // "A-B" with DA and IP chosen gives "AB-DA-IP-".
    QString t = (c.prefixOn ? CleanPrefix(c.prefix) : QString()) + QLatin1Char('-');
    for (const auto &[on, tag] : {std::pair{c.da, "DA-"}, {c.ti, "TI-"}, {c.dn, "DN-"}, {c.ip, "IP-"}, {c.em, "EM-"},
                                  {c.se, "SE-"}})
        if (on)
            t += QLatin1String(tag);
    return t;
}

QString BuildMailTemplate(const TemplateChoice &c)
{
    TemplateChoice mail = c;
    // A copy is changed, so the caller's choice keeps its date and time.
    mail.da = mail.ti = false;
    return BuildSmsTemplate(mail);
}

QString CleanPrefix(QString typed)
{
    typed.remove(QLatin1Char('-'));
    typed.remove(QLatin1Char('^'));
    return typed;
}

QString TestMailSubject(const QString &t, const QString &ownAddress, const QString &normalWord)
{
    QString subject;
    // The prefix goes in as typed, without CleanPrefix.
    if (!t.startsWith(QLatin1Char('-')))
        subject += prefixOf(t) + QLatin1Char('-');
    if (has(t, "-DN-"))
        subject += QStringLiteral("Velmora-");
    if (has(t, "-IP-"))
        subject += ownAddress + QLatin1Char('-');
    if (has(t, "-EM-"))
        subject += QStringLiteral("Velmora Test.-");
    if (has(t, "-SE-"))
        subject += normalWord;
    return subject;
}

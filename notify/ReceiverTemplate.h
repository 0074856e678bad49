#pragma once
// The template of a receiver's message or subject as the receiver editors
// build it: the prefix (when on), "-", then a tag and "-" for each choice in
// a fixed order. The prefix is the text before the first "-", so neither it
// nor the receiver list's "^" may stand in it.
#include <QString>

struct TemplateChoice
{
    bool prefixOn = false;
    QString prefix;
    bool da = false, ti = false, dn = false, ip = false, em = false, se = false;
};

TemplateChoice ParseTemplate(const QString &text);
// Prefix, "-", then "DA-", "TI-", "DN-", "IP-", "EM-", "SE-" as chosen.
QString BuildSmsTemplate(const TemplateChoice &choice);
// Prefix, "-", then "DN-", "IP-", "EM-", "SE-" as chosen (no date or time).
QString BuildMailTemplate(const TemplateChoice &choice);
// A typed or pasted prefix without any "-" or "^".
QString CleanPrefix(QString typed);

// The test e-mail's subject from a template: the prefix and "-", then
// "Velmora-", the computer's address and "-", "Velmora Test.-" and
// `normalWord` for the tags held.
QString TestMailSubject(const QString &subjectTemplate, const QString &ownAddress, const QString &normalWord);

/*
 * Checks, reads and formats the text of the level edits. Validity decides whether a text gets read
 * at all, while reading takes the leading number even from a refused text.
 */
#include "monitor/params/ThresholdInput.h"

bool IsValidThresholdText(const QString &text)
{
    const qsizetype length = text.size();
    if (length == 0)
        return true;
    for (QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'.')
            return false;
    }
    const qsizetype point = text.indexOf(u'.');
    // The point must be second to last: "12.5" and ".5" pass, while "12." and "1.25" fail.
    if (point >= 0 && point != length - 2)
        return false;
    return text.count(u'.') < 2;
}

double ThresholdFromText(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // The number starts after the blanks and keeps its sign, so " -3" reads as -3.0.
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    // A lone "." or a bare sign has no digits and reads as 0.0.
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

QString ThresholdText(double level)
{
    return QString::asprintf("%0.1f", level);
}

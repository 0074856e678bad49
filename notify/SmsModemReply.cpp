/*
 * Feed counts the bytes taken, keeps a first copy for the log and splits the rest into lines at CR
 * or LF. EndLine classifies each line, setting the final result, error code or text, PIN code or
 * message reference. The first final result code freezes the reply, and an over-long line is
 * dropped whole rather than read cut.
 */
#include "notify/SmsModemReply.h"

#include <algorithm>

namespace {

// A small decimal number, or -1: the texts modems put after "+CME ERROR:"
// and "+CMGS:" are three digits at most.
int smallNumber(const QByteArray &text)
{
    // At most six digits keeps the value below a million, so it cannot overflow: "12" gives 12,
    // while "" and "12a" give -1.
    if (text.isEmpty() || text.size() > 6)
        return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

QByteArray afterPrefix(const QByteArray &line, QByteArrayView prefix)
{
    return line.mid(prefix.size()).trimmed();
}

} // namespace

ModemReply::ModemReply(qsizetype keepLimit) : m_keepLimit(std::max<qsizetype>(keepLimit, 0)) {}

void ModemReply::Feed(QByteArrayView bytes)
{
    if (Overflowed())
        return;
    // At most one byte past kMaxBytes is taken, which is enough for Overflowed() to turn true; the
    // rest of the chunk is neither counted nor parsed.
    const qsizetype take = std::min(bytes.size(), kMaxBytes + 1 - m_received);
    m_received += take;
    if (m_data.size() < m_keepLimit)
        m_data.append(bytes.first(std::min(take, m_keepLimit - m_data.size())));
    for (const char c : bytes.first(take)) {
        if (c == '\r' || c == '\n') {
            EndLine();
            continue;
        }
        if (m_line.size() >= kMaxLine) {
            m_lineCut = true;
            continue;
        }
        m_line.append(c);
        // The prompt has no line end: the modem waits for the message.
        if (m_line.size() == 1 && c == '>')
            m_prompt = true;
    }
}

void ModemReply::EndLine()
{
    const QByteArray line = m_line.trimmed();
    const bool cut = m_lineCut;
    m_line.clear();
    m_lineCut = false;
    if (cut || line.isEmpty() || Finished())
        return;
    if (line == "OK") {
        m_result = ModemResult::Ok;
    } else if (line == "ERROR") {
        m_result = ModemResult::Error;
    } else if (line.startsWith("+CME ERROR:") || line.startsWith("+CMS ERROR:")) {
        m_result = line.startsWith("+CME") ? ModemResult::CmeError : ModemResult::CmsError;
        // Both prefixes have the same length, so cutting at the size of "+CME ERROR:" serves "+CMS
        // ERROR:" lines too. A numeric code clears the text, so only one of the two is set.
        m_errorText = afterPrefix(line, "+CME ERROR:");
        m_errorCode = smallNumber(m_errorText);
        if (m_errorCode >= 0)
            m_errorText.clear();
    } else if (line.startsWith("+CPIN:")) {
        m_pinCode = afterPrefix(line, "+CPIN:");
        if (m_pinCode.size() >= 2 && m_pinCode.startsWith('"') && m_pinCode.endsWith('"'))
            m_pinCode = m_pinCode.mid(1, m_pinCode.size() - 2);
    } else if (line.startsWith("+CMGS:")) {
        m_reference = smallNumber(afterPrefix(line, "+CMGS:"));
    }
}

#include "engine/Ber.h"

bool AppendBerElement(QByteArray &out, uint8_t tag, const QByteArray &content)
{
    if (content.size() > BER_SHORT_FORM_LIMIT)
        return false;
    out.append(char(tag));
    out.append(char(content.size()));
    out.append(content);
    return true;
}

bool ReadBerSigned(const BerElement &element, int64_t &value)
{
    if (element.length == 0 || element.length > 8)
        return false;
    uint64_t bits = (element.content[0] & 0x80) ? ~uint64_t(0) : 0;
    for (size_t k = 0; k < element.length; ++k)
        bits = (bits << 8) | element.content[k];
    value = int64_t(bits);
    return true;
}

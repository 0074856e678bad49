/*
 * Compose checks the text length and the number, builds the address with EncodeSemiOctets and the
 * user data with EncodeUserDataUcs2, and joins them between fixed header octets as hexadecimal
 * text.
 */
#include "notify/SmsPdu.h"

namespace {

QByteArray hex(unsigned value, int digits)
{
    return QByteArray::number(value, 16).rightJustified(digits, '0');
}

QString digitsOf(const QString &number)
{
    return number.startsWith(u'+') ? number.mid(1) : number;
}

bool validNumber(const QString &digits)
{
    if (digits.isEmpty() || digits.size() > CSmsPdu::kMaxDigits)
        return false;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

int CSmsPdu::EncodeSemiOctets(const QString &number, QByteArray &out)
{
    QByteArray digits = digitsOf(number).toLatin1();
    const int count = int(digits.size());
    // "+4912345" has 7 digits, becomes "4912345F" and then "942143F5". The count 7 is returned
    // because the address length field counts digits, not octets.
    if (count % 2)
        digits += 'F';
    out.clear();
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        out += digits[i + 1];
        out += digits[i];
    }
    return count;
}

int CSmsPdu::EncodeUserDataUcs2(const QString &text, QByteArray &out)
{
    const int length = int(text.size()) * 2;
    out = hex(unsigned(length), 2);
    for (const QChar unit : text)
        out += hex(unit.unicode(), 4);
    return length;
}

std::optional<SmsPdu> CSmsPdu::Compose(const QString &text, const QString &number)
{
    if (text.size() > kMaxTextUnits || !validNumber(digitsOf(number)))
        return std::nullopt;
    QByteArray address;
    const int digits = EncodeSemiOctets(number, address);
    QByteArray userData;
    EncodeUserDataUcs2(text, userData);
    // The length field is the digit count in hex, so 7 digits give "07". The TPDU length is half
    // its hex characters, and it leaves out the leading "00" service-centre octet.
    const QByteArray tpdu = "1100" + hex(unsigned(digits), 2) + "91" + address + "001AA7" + userData;
    return SmsPdu{"00" + tpdu, int(tpdu.size() / 2)};
}

#pragma once
// The SMS-SUBMIT transfer unit that the modem takes in PDU mode, as
// hexadecimal text: an empty service-centre field (the SIM card's centre is
// used), then the TPDU with the destination as an international number and
// the text in the UCS2 alphabet, message class 2, valid for 24 hours.
#include <QByteArray>
#include <QString>
#include <optional>

struct SmsPdu
{
    QByteArray text;     // the PDU as hexadecimal text
    int tpduLength = 0;  // octets after the service-centre field: the n of "AT+CMGS=<n>"
};

class CSmsPdu
{
public:
    // User data holds 140 octets: 70 UTF-16 code units.
    static constexpr int kMaxTextUnits = 70;
    // The address field holds at most 20 digits.
    static constexpr int kMaxDigits = 20;

    // Nothing when the text is too long for one message or the number is
    // not 1 to 20 decimal digits after an optional leading "+".
    static std::optional<SmsPdu> Compose(const QString &text, const QString &number);

    // The number's digits as swapped semi-octets, "F" filling an odd count;
    // returns the count of digits (the "+" and the filler not counted).
    static int EncodeSemiOctets(const QString &number, QByteArray &out);
    // TP-UDL and TP-UD: twice the code units as two hexadecimal digits, then
    // each UTF-16 code unit as four, most significant first. Returns TP-UDL.
    static int EncodeUserDataUcs2(const QString &text, QByteArray &out);
};

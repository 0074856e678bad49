#pragma once
// One SMS receiver and the registry text "RecvList" that keeps them all:
// per receiver six fields, each followed by "^": phone number, duty from,
// duty to, minimum severity digit, message template, and the En/Disable
// word as the settings dialog shows it.
#include <QList>
#include <QString>
#include <cstdint>

class PhoneSet
{
public:
    QString m_strPhone;
    QString m_strDutyFrom = QStringLiteral("00:00:00");  // first hour on duty
    QString m_strDutyTo = QStringLiteral("00:00:00");    // last hour on duty; "24:00:00" allowed
    int32_t m_nMinSeverity = 4;                          // 3 Information, 4 Warning, 5 Critical
    QString m_strTemplate;                               // prefix, "-", tags ("DA-", "TI-", ...)
    int32_t m_nEnable = 1;

    bool operator==(const PhoneSet &) const = default;
};

// The registry reads "RecvList" into a buffer of this many bytes; a larger
// value is not read.
constexpr qsizetype kRecvListMaxBytes = 8192;

// The value text; "  " for no receivers. A field cannot hold "^", so every
// "^" is dropped; an empty field is written as " " so that it keeps its
// place. `enableWord` and `disableWord` are the dialog's texts.
QString FormatRecvList(const QList<PhoneSet> &receivers, const QString &enableWord, const QString &disableWord);

// The receivers of a value text: split at "^", empty pieces skipped, six
// pieces a receiver; a receiver that lacks a piece ends the list. A
// severity other than 3 to 5 reads as 3 (the dialog shows it as
// Information). Nothing from a text over kRecvListMaxBytes.
QList<PhoneSet> ParseRecvList(const QString &value, const QString &enableWord);

/*
 * Builds the header lines written under a kept log file's first line, chosen by device variant and
 * page kind, each converted to the ANSI code page with no line break at its end. Event and agent
 * pages get one three-column line for both variants. Data pages get one line of column names.
 * Extended pages get two lines: for adapters both come from the language library, and for transfer
 * switches a names line sits over a second line of min, avg and max labels.
 */
#include "devlogs/LogHeaders.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/core/AnsiCodePage.h"

namespace {

// Takes the text by value so it can be chopped in place; every trailing CR and LF is removed, so a
// "\r\n" ending goes too, and the caller adds line ends.
QByteArray ansiLine(QString text)
{
    // A language library's text may carry its own line break.
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return platform::toAnsi(text);
}

} // namespace

QList<QByteArray> keptHeaderLines(LogVariant variant, LogPageKind kind)
{
    // Checked before the variant, so the branches below only have to tell Data from ExtData.
    if (kind == LogPageKind::Event || kind == LogPageKind::Agent)
        return {QByteArrayLiteral("Date,Time,Description")};
    if (variant == LogVariant::Adapter) {
        if (kind == LogPageKind::Data)
            // The last three names follow the values under them: runtime,
            // EMD temperature, EMD humidity.
            return {ansiLine(QStringLiteral(
                "Date,Time,Input Voltage R(volts),Input Voltage S(volts),Input Voltage T(volts),"
                "Output Voltage R(volts),Output Voltage S(volts),Output Voltage T(volts),Output Load (%),"
                "Battery Capacity (%),UPS Temperature (\u00B0C),Input Frequency (Hz),Battery Runtime (Minutes),"
                "EMD Temperature (\u00B0C),EMD Humidity (%)"))};
        return {ansiLine(LoadLangString(IDS_LOG_EXT_HEADER_NAMES)), ansiLine(LoadLangString(IDS_LOG_EXT_HEADER_STATS))};
    }
    if (kind == LogPageKind::Data)
        return {ansiLine(QStringLiteral(
            "Date,Time,Source A Input voltage (V),Source A Input frequency (Hz),Source B Input voltage (V),"
            "Source B Input frequency (Hz),Output voltage (V),Output fequency (Hz),Output current (A),Load (%),"
            "EMD Temperature (Celsius),EMD Humidity (%)"))};
    // Each measure's name is followed by empty cells so that it spans its three columns. The
    // second line starts with four empty cells under the start and end date and time, then one
    // min/avg/max triple per measure: 4 + 10 × 3 = 34 cells, the width atsExtended lays out.
    return {ansiLine(QStringLiteral(
                "Start Date,Start Time,End Date,End Time,Source A Input voltage (V),,,Source A Input frequency (Hz),,,"
                "Source B Input voltage (V),,,Source B Input frequency (Hz),,,Output voltage (V),,,"
                "Output fequency (Hz),,,Output current (A),,,Load (%), , ,EMD Temperature (Celsius), , ,"
                "EMD Humidity (%), , ,")),
            QByteArrayLiteral(",,,, min , avg , max , min , avg , max , min , avg , max , min , avg , max , min , avg , "
                              "max , min , avg , max , min , avg , max , min , avg , max , min , avg , max , min , avg "
                              ", max")};
}

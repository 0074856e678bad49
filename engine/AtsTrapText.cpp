/*
 * Turns an ATS unit's English trap text into the text to show. A whole-text match against the
 * event table comes first. Failing that, the sensor phrases are searched inside the text, and the
 * result is the sensor's name followed by the phrase in the language library's words. A text that
 * matches neither gives an empty string.
 */
#include "engine/AtsTrapText.h"

#include "engine/LangString.h"

#include <QStringView>

namespace {

struct AtsText {
    UINT nStringId;
    QStringView text; // the unit's own English words, equal to the built-in string
};

// Compared as whole texts, in this order.
constexpr AtsText kAtsEventTexts[] = {
    {61081, u"Source A no power"},
    {61082, u"Source B no power"},
    {61083, u"Source A Voltage Abnormal"},
    {61084, u"Source B Voltage Abnormal"},
    {61085, u"Source A Frequency Abnormal"},
    {61086, u"Source B Frequency Abnormal"},
    {61087, u"Source A Voltage And Frequency Abnormal"},
    {61088, u"Source B Voltage And Frequency Abnormal"},
    {61089, u"Source A/ B abnormal, output off, Reset needed"},
    {61090, u"ReStart Error 4 Times"},
    {61091, u"Output voltage abnormal, Output off, Reset needed"},
    {61092, u"Output frequency abnormal, Output off, Reset needed"},
    {61093, u"Output voltage/ frequency abnormal, output off, Reset needed"},
    {61094, u"Output Over Load"},
    {61095, u"Output short-circuit, Output off, Reset needed"},
    {61096, u"Unit fault (Source A circuit power defected)"},
    {61097, u"Unit fault (Source B circuit power defected)"},
    {61098, u"Cabinet temperature abnormal"},
    {61099, u"Unit fault (Sensor circuit defect)"},
    {61100, u"Unit fault (EEPROM data abnormal)"},
    {61101, u"LCD panel connection abnormal"},
    {61102, u"Overload time out, Output off, Reset needed"},
    {61103, u"Phase difference between resources exceed user defined value, Output off, Reset needed"},
    {61104, u"User defined overload pre-alarm"},
    {61105, u"Communication to the ATS has been lost"},
    {61106, u"Communication with the ATS has been established"},
};

// Searched for inside the text, in this order: "not active" must be tried
// before "activated" catches "not activated".
constexpr AtsText kAtsSensorPhrases[] = {
    {61107, u"Temperature not over high Set point"},
    {61108, u"Temperature over high Set point"},
    {61109, u"Temperature not under low Set point"},
    {61110, u"Temperature under low Set point"},
    {61111, u"Humidity not over high Set point"},
    {61112, u"Humidity over high Set point"},
    {61113, u"Humidity not under low Set point"},
    {61114, u"Humidity under low Set point"},
    {61115, u"not active"},
    {61116, u"activated"},
};

} // namespace

QString GetAtsTrapText(QString strText)
{
    // Only an exact, case-sensitive match of the whole text counts here, so any extra character
    // sends the text on to the phrase search.
    for (const AtsText &entry : kAtsEventTexts) {
        if (strText == entry.text)
            return LoadLangString(entry.nStringId);
    }
    // The first phrase found wins, in table order, whatever its position in the text.
    for (const AtsText &phrase : kAtsSensorPhrases) {
        // The first occurrence of the phrase marks where the sensor name ends.
        const qsizetype p = strText.indexOf(phrase.text);
        if (p < 0)
            continue;
        // The sensor's name, without the character that parts it from the phrase.
        const QString strSensor = p > 0 ? strText.left(p - 1) : QString();
        // When the phrase opens the text, p is 0 and the name is empty, so the result starts with
        // the space.
        return strSensor + u' ' + LoadLangString(phrase.nStringId);
    }
    return QString();
}

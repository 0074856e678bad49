// The ATS units' event texts and sensor phrases.
#include "engine/AtsTrapText.h"

#include <gtest/gtest.h>

namespace {

// Without a language library every known text comes back in the unit's words.
const char *const kWholeTexts[] = {
    "Source A no power",
    "Source B no power",
    "Source A Voltage Abnormal",
    "Source B Voltage Abnormal",
    "Source A Frequency Abnormal",
    "Source B Frequency Abnormal",
    "Source A Voltage And Frequency Abnormal",
    "Source B Voltage And Frequency Abnormal",
    "Source A/ B abnormal, output off, Reset needed",
    "ReStart Error 4 Times",
    "Output voltage abnormal, Output off, Reset needed",
    "Output frequency abnormal, Output off, Reset needed",
    "Output voltage/ frequency abnormal, output off, Reset needed",
    "Output Over Load",
    "Output short-circuit, Output off, Reset needed",
    "Unit fault (Source A circuit power defected)",
    "Unit fault (Source B circuit power defected)",
    "Cabinet temperature abnormal",
    "Unit fault (Sensor circuit defect)",
    "Unit fault (EEPROM data abnormal)",
    "LCD panel connection abnormal",
    "Overload time out, Output off, Reset needed",
    "Phase difference between resources exceed user defined value, Output off, Reset needed",
    "User defined overload pre-alarm",
    "Communication to the ATS has been lost",
    "Communication with the ATS has been established",
};

// Each text of the list comes back unchanged.
TEST(AtsTrapText, WholeTextsAreKnown)
{
    // Each known text is compared with itself.
    for (const char *text : kWholeTexts)
        EXPECT_EQ(GetAtsTrapText(QString::fromUtf8(text)), QString::fromUtf8(text));
}

// Whole texts match only exactly. An extra leading or trailing space, other case, a prefix or an
// empty text gives an empty QString.
TEST(AtsTrapText, WholeTextsMatchExactly)
{
    for (const char *text : {"Source A no power ", " Source A no power", "source a no power", "Source A", ""})
        EXPECT_EQ(GetAtsTrapText(QString::fromUtf8(text)), QString()) << text;
}

// A sensor phrase returns the word in front of it plus the phrase, and drops what follows. For
// example, "…Set point, now 12%" loses ", now 12%". When no separate word precedes the phrase, the
// result begins with a space, as in "Xactivated" giving " activated".
TEST(AtsTrapText, SensorPhrases)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Sensor1 Temperature over high Set point", "Sensor1 Temperature over high Set point"},
        {"Temperature not over high Set point", " Temperature not over high Set point"},
        {"Rack Humidity under low Set point, now 12%", "Rack Humidity under low Set point"},
        {"Input-2 not active", "Input-2 not active"},
        // "not activated" does not hold "not active"; "activated" catches it.
        {"Input-2 not activated", "Input-2 not activated"},
        {"Input-2 activated", "Input-2 activated"},
        {"Xactivated", " activated"},
        {"Probe 3 Humidity not under low Set point", "Probe 3 Humidity not under low Set point"},
    };
    // The input is streamed with each failure so the failing case is named.
    for (const auto &[input, output] : cases)
        EXPECT_EQ(GetAtsTrapText(QString::fromUtf8(input)), QString::fromUtf8(output)) << input;
}

} // namespace

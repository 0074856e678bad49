// The state text of a Fenn unit and the packets of its TFTP read.
#include "monitor/net/FennState.h"
#include "monitor/net/TftpPackets.h"

#include <gtest/gtest.h>

namespace {

// The reference state text: six fields in a fixed order, each ended by ',' or '-', with the
// temperature unit in parentheses and a final '-'. The cut test and the TFTP block test below
// reuse it.
const QByteArray kExample = "Voltage1=12.5,Current1=0.8-Temp=24.5(degC)Hum=40.0,alarm1=0,alarm2=1-";

TEST(FennState, FieldsAreReadInOrder)
{
    // An empty `state` means that `ParseFennState` must refuse the text.
    struct Case
    {
        const char *name;
        QByteArray text;
        std::optional<FennState> state;
    };
    // As these cases show, "(degC)" gives notCelsius 0 while "(degF)" and "(degK)" give 1. Alarms
    // read as signed ints, so "-2" stays -2. "1e39" is refused because it exceeds the float
    // maximum of about 3.4e38. 99999999999 is refused because it exceeds INT_MAX, 2147483647.
    // Field names are case-sensitive and must come in order.
    const Case cases[] = {
        {"the example", kExample, FennState{12.5f, 0.8f, 24.5f, 40.0f, 0, 0, 1}},
        {"Fahrenheit", "Voltage1=230,Current1=1.25-Temp=77.0(degF)Hum=55.5,alarm1=1,alarm2=0-",
         FennState{230.0f, 1.25f, 77.0f, 55.5f, 1, 1, 0}},
        {"negative temperature, blanks and a plus", "Voltage1= 12,Current1=+3-Temp=-5.5(degC)Hum=9,alarm1=-2,alarm2=3-",
         FennState{12.0f, 3.0f, -5.5f, 9.0f, 0, -2, 3}},
        {"values that are no numbers read 0", "Voltage1=x,Current1=-Temp=?(degC)Hum=,alarm1=a,alarm2=b-",
         FennState{0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0}},
        {"a long value keeps its first 15 characters", "Voltage1=1234567890.12345678,Current1=0-Temp=1(degC)Hum=1,alarm1=0,alarm2=0-",
         FennState{1234567890.1234f, 0.0f, 1.0f, 1.0f, 0, 0, 0}},
        {"text around the fields", "xxVoltage1=1,yyCurrent1=2-Temp=3(degK)zzHum=4,alarm1=5,alarm2=6-\r\n",
         FennState{1.0f, 2.0f, 3.0f, 4.0f, 1, 5, 6}},
        {"alarm with a capital A", "Voltage1=12.5,Current1=0.8-Temp=24.5(degC)Hum=40.0,Alarm1=0,alarm2=1-", std::nullopt},
        {"fields out of order", "Current1=0.8-Voltage1=12.5,Temp=24.5(degC)Hum=40.0,alarm1=0,alarm2=1-", std::nullopt},
        {"no end mark after alarm2", "Voltage1=12.5,Current1=0.8-Temp=24.5(degC)Hum=40.0,alarm1=0,alarm2=1", std::nullopt},
        {"temperature without its unit", "Voltage1=12.5,Current1=0.8-Temp=24.5Hum=40.0,alarm1=0,alarm2=1-", std::nullopt},
        {"a value beyond a float", "Voltage1=1e39,Current1=0.8-Temp=24.5(degC)Hum=40.0,alarm1=0,alarm2=1-", std::nullopt},
        {"an alarm beyond an int", "Voltage1=1,Current1=0.8-Temp=24.5(degC)Hum=40.0,alarm1=99999999999,alarm2=1-", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<FennState> got = ParseFennState(c.text);
        // This is an ASSERT, so a presence mismatch ends the test before `c.state` or `got` could
        // be dereferenced while empty.
        ASSERT_EQ(got.has_value(), c.state.has_value()) << c.name;
        if (!got)
            continue;
        // EXPECT_FLOAT_EQ allows a difference of a few ULPs, so the parsed float need only round
        // close to the expected literal.
        EXPECT_FLOAT_EQ(got->voltage, c.state->voltage) << c.name;
        EXPECT_FLOAT_EQ(got->current, c.state->current) << c.name;
        EXPECT_FLOAT_EQ(got->temperature, c.state->temperature) << c.name;
        EXPECT_FLOAT_EQ(got->humidity, c.state->humidity) << c.name;
        EXPECT_EQ(got->notCelsius, c.state->notCelsius) << c.name;
        EXPECT_EQ(got->alarm1, c.state->alarm1) << c.name;
        EXPECT_EQ(got->alarm2, c.state->alarm2) << c.name;
    }
}

TEST(FennState, EveryCutOfTheExampleFails)
{
    // Cuts run from 0 to size-1, so the empty text and every strict prefix are tried. The last of
    // them lacks only the closing '-', and all must fail.
    for (qsizetype cut = 0; cut < kExample.size(); ++cut)
        EXPECT_FALSE(ParseFennState(kExample.left(cut))) << cut;
}

TEST(TftpPackets, ReadRequestAckAndFirstBlock)
{
    EXPECT_EQ(TftpReadRequest(), QByteArray::fromHex("0001" "66656e6e7374617465" "00" "6f63746574" "00"));
    EXPECT_EQ(TftpReadRequest().size(), 18);
    EXPECT_EQ(TftpAck(1), QByteArray::fromHex("00040001"));

    EXPECT_EQ(TftpFirstBlockData(QByteArray::fromHex("00030001") + kExample), kExample);
    EXPECT_EQ(TftpFirstBlockData(QByteArray::fromHex("00030001")), QByteArray());
    EXPECT_EQ(TftpFirstBlockData(QByteArray::fromHex("00030001") + QByteArray(512, 'x'))->size(), 512);
    EXPECT_FALSE(TftpFirstBlockData(QByteArray::fromHex("00030001") + QByteArray(513, 'x')));
    EXPECT_FALSE(TftpFirstBlockData(QByteArray::fromHex("00030002") + kExample));
    EXPECT_FALSE(TftpFirstBlockData(QByteArray::fromHex("00050001") + "File not found" + '\0'));
    EXPECT_FALSE(TftpFirstBlockData(QByteArray::fromHex("000300")));
}

} // namespace

// Which kind a device type code belongs to: the main dialog's routing of
// ADD_ONE_DEVICE records and the Add Device list's Device Type texts.
#include "monitor/core/DeviceKind.h"

#include <gtest/gtest.h>

TEST(DeviceKind, RoutingTable)
{
    struct Case
    {
        uint32_t code;
        int kind; // -1: dropped
    };
    const Case cases[] = {
        {0x00020001, KIND_ORBA},        {0x2101000F, KIND_ORBA},         {0x21020001, KIND_ORBA},
        {0x10020003, KIND_TERVALON},    {0x20020101, KIND_TERVALON},     {0x20010005, KIND_FENN},
        {0x20020301, KIND_TERVALON_PRO}, {0x21020401, KIND_TERVALON_IO2400}, {0x21080117, KIND_ATS},
        {0x56788888, KIND_HALVENDOR},
        // The kinds the console's own additions never reach.
        {0x20040101, -1}, {0x20040001, -1}, {0x20020201, -1}, {0x56788899, -1}, {0, -1},
    };
    for (const Case &c : cases) {
        const auto kind = RoutedKindOf(c.code);
        EXPECT_EQ(kind ? int(*kind) : -1, c.kind) << std::hex << c.code;
    }
}

TEST(DeviceKind, AddDeviceTypesAndNames)
{
    struct Case
    {
        uint32_t code;
        int index; // 0: not listed
        const char *text;
    };
    const Case cases[] = {
        {0x21010217, 1, "Orba"},       {0x10020003, 2, "Tervalon"},  {0x20020401, 3, "Tervalon IO 2400"},
        {0x20020301, 4, "Tervalon Pro"}, {0x20040001, 5, "Sorvik8000"}, {0x20040101, 6, "Sorvik1200"},
        {0x20010005, 7, "Fenn"},       {0x20020201, 8, "Tervalon II"}, {0x56788888, 9, "Halvendor"},
        {0x56788899, 10, "Drevan"},    {0x21080117, 11, "ATS"},      {0x20020302, 0, ""},
    };
    for (const Case &c : cases) {
        const auto type = DeviceTypeOf(c.code);
        ASSERT_EQ(type.has_value(), c.index != 0) << std::hex << c.code;
        if (!type)
            continue;
        EXPECT_EQ(type->index, c.index);
        EXPECT_STREQ(type->text, c.text);
        // The Add Device dialog hands a row to the kind its text names.
        const auto kind = KindOfName(QString::fromLatin1(c.text));
        ASSERT_TRUE(kind) << c.text;
        EXPECT_STREQ(KindName(*kind), c.text);
    }
    EXPECT_FALSE(KindOfName(QStringLiteral("ats")));
    EXPECT_FALSE(KindOfName(QStringLiteral("Sorvik 8000")));
}

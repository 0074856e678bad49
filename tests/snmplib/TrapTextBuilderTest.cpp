#include "platform/snmplib/TrapTextBuilder.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TrapTextBuilder, FieldsFollowTheOidEachAfterACaret)
{
    snmplib::TrapTextBuilder text("1.3.6.1.4.1.37662.1.2.2.1.2.0.36");
    text.addNumber(-5);
    text.addUnsigned(4294967295u);
    text.addText(std::string_view("In^put\0cut", 10));
    text.addText("x\r\nFAKE-DEV^10.9.9.9");
    const std::vector<uint64_t> arcs{1, 3, 6, 1, 2, 1, 33, 1, 6, 3, 2};
    text.addOid(std::span<const uint64_t>(arcs));
    text.addEmpty();
    // A text can add no field or line of the trap log; it ends at its first NUL.
    EXPECT_EQ(text.text(),
              "1.3.6.1.4.1.37662.1.2.2.1.2.0.36^-5^4294967295^In put^x  FAKE-DEV 10.9.9.9^1.3.6.1.2.1.33.1.6.3.2^");
    EXPECT_EQ(snmplib::TrapTextBuilder("1.3.6.1.6.3.1.1.5.1").text(), "1.3.6.1.6.3.1.1.5.1");
}

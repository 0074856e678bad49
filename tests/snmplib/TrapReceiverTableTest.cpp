/*
 * Checks the receiver-table rules. tableVariants gives column OIDs for each model class number,
 * isRegistered finds an address in a read table, and rowToWrite picks the row for a new address.
 * The rows here hold either text or a four-byte address, with a type that defaults to 2.
 */
#include "platform/snmplib/TrapReceiverTable.h"

#include <gtest/gtest.h>

using namespace snmplib;

namespace {

TableRow text(const std::string &address, long type = 2)
{
    TableRow row;
    row.kind = TableRow::Kind::Text;
    row.text = address;
    row.type = type;
    return row;
}

TableRow ip(std::array<u_char, 4> address, long type = 2)
{
    TableRow row;
    row.kind = TableRow::Kind::IpAddress;
    row.ip = address;
    row.type = type;
    return row;
}

std::string dotted(const std::vector<oid> &name)
{
    std::string out;
    for (oid arc : name)
        out += (out.empty() ? "" : ".") + std::to_string(arc);
    return out;
}

} // namespace

TEST(TrapReceiverTable, ColumnsOfEachModelClass)
{
    // Class 4 has two variants. An unknown class such as 42 gets the columns of class 5.
    EXPECT_EQ(dotted(tableVariants(5)[0].address), "1.3.6.1.4.1.37662.1.2.1.1.10.25.1.2");
    EXPECT_EQ(dotted(tableVariants(0)[0].severity), "1.3.6.1.4.1.2468.1.3.4.1.2.12.1.5");
    EXPECT_TRUE(tableVariants(1)[0].severity.empty());
    EXPECT_EQ(dotted(tableVariants(1)[0].type), "1.3.6.1.4.1.2468.1.3.2.1.2.14.1.4");
    EXPECT_EQ(dotted(tableVariants(2)[0].address), "1.3.6.1.4.1.2468.1.4.1.1.2.1.7.1.2");
    EXPECT_EQ(dotted(tableVariants(3)[0].type), "1.3.6.1.4.1.2468.1.4.2.1.2.1.7.1.4");
    ASSERT_EQ(tableVariants(4).size(), 2u);
    EXPECT_EQ(dotted(tableVariants(4)[0].address), "1.3.6.1.4.1.2468.1.3.1.1.2.14.1.2");
    EXPECT_EQ(dotted(tableVariants(4)[1].severity), "1.3.6.1.4.1.2468.1.3.5.1.2.14.1.4");
    EXPECT_EQ(dotted(tableVariants(4)[1].type), "1.3.6.1.4.1.37662.1.2.1.1.10.25.1.4");
    EXPECT_EQ(dotted(tableVariants(6)[0].address), "1.3.6.1.4.1.37662.1.2.2.1.1.7.23.1.2");
    EXPECT_EQ(dotted(tableVariants(42)[0].address), dotted(tableVariants(5)[0].address));
}

TEST(TrapReceiverTable, RegisteredNeedsTypeTwoExceptForTervalons)
{
    TableRead table;
    table.rows[4] = text("198.18.0.1", 1);
    EXPECT_FALSE(isRegistered(table, "198.18.0.1", 5));
    EXPECT_TRUE(isRegistered(table, "198.18.0.1", 4));
    EXPECT_TRUE(isRegistered(table, "198.18.0.1", 1));
    table.rows[4].type = 2;
    EXPECT_TRUE(isRegistered(table, "198.18.0.1", 5));
    EXPECT_FALSE(isRegistered(table, "198.18.0.10", 5));

    TableRead ipTable;
    ipTable.rows[0] = ip({198, 18, 0, 1});
    EXPECT_TRUE(isRegistered(ipTable, "198.18.0.1", 6));
    // An IPv6 address does not match a four-byte row.
    EXPECT_FALSE(isRegistered(ipTable, "fe80::1", 6));
}

TEST(TrapReceiverTable, RowToWriteIsOurOwnOrTheFirstFree)
{
    TableRead table;
    for (int i = 0; i < kTableRows; ++i)
        table.rows[i] = text("10.0.0." + std::to_string(i));
    // Row numbers are one-based, with 0 for none. With every row held by another address, the
    // result is 0.
    EXPECT_EQ(rowToWrite(table, "198.18.0.1"), 0);
    table.rows[6] = text("");
    // An empty text at index 6 gives 7, an all-zero address at index 2 gives 3, and our own
    // address at index 1 gives 2 even with type 0.
    EXPECT_EQ(rowToWrite(table, "198.18.0.1"), 7);
    table.rows[2] = ip({0, 0, 0, 0});
    EXPECT_EQ(rowToWrite(table, "198.18.0.1"), 3);
    table.rows[1] = text("198.18.0.1", 0);
    EXPECT_EQ(rowToWrite(table, "198.18.0.1"), 2);
    table.rows[0] = TableRow{}; // a row that did not answer is never written
    EXPECT_EQ(rowToWrite(table, "198.18.0.1"), 2);
}

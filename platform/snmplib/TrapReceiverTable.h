#pragma once
// A device's trap receiver table over SNMPv3: rows 1 to 8, the address,
// type and severity columns of the device's model class (the same columns
// the console reads over SNMPv1/SNMPv2c).
#include "platform/snmplib/V3Credentials.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace snmplib {

constexpr int kTableRows = 8;

struct TableColumns
{
    std::vector<oid> address;
    std::vector<oid> type;
    std::vector<oid> severity; // empty: the class has none
};

// The classes of ClassifyModelCode: 0 Tervalon IO 2400, 1 Tervalon Pro,
// 2 Sorvik 8000, 3 Sorvik 1200, 4 Tervalon and Tervalon II (two tables;
// the device answers one), 5 every other device, 6 ATS.
std::vector<TableColumns> tableVariants(int modelClass);
// Whether a registration also needs type 2 in its row.
bool typeCounts(int modelClass);

struct TableRow
{
    enum class Kind { Missing, Text, IpAddress } kind = Kind::Missing;
    std::string text;          // Text
    std::array<u_char, 4> ip{}; // IpAddress
    long type = -1;            // -1 when not read
};

struct TableRead
{
    int error = SNMPERR_SUCCESS; // nonzero: no usable answer
    TableColumns columns;
    std::array<TableRow, kTableRows> rows; // rows[0] is row 1
};

TableRead readTable(const V3Credentials &user, const std::string &device, int modelClass);

// How many rows the device has (answered with an address).
int answeredRows(const TableRead &table);
bool holdsAddress(const TableRow &row, const std::string &localAddress);
bool isFree(const TableRow &row);
bool isRegistered(const TableRead &table, const std::string &localAddress, int modelClass);
// The first row, in row order, that holds this address or is free; 0 when none.
int rowToWrite(const TableRead &table, const std::string &localAddress);

// Writes the address (in the form the row holds), type 2 and severity 1
// into a row. True when the device accepted the SET.
bool writeRow(const V3Credentials &user, const std::string &device, const TableRead &table,
              int row, const std::string &localAddress);

} // namespace snmplib

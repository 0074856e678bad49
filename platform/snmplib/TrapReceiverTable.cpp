/*
 * Reads and writes a device's trap receiver table over SNMPv3. tableVariants maps a model class to
 * one or more column sets: address, type and an optional severity column. readTable tries those
 * sets in turn, filling kTableRows rows from one GET each. The caller then runs isRegistered,
 * rowToWrite and writeRow on the result. The result keeps the column set it was read with, so the
 * SET goes to the same columns. A row counts as registered when it holds the local address and,
 * where the class checks type, has type 2, the type writeRow writes.
 */
#include "platform/snmplib/TrapReceiverTable.h"

#include "platform/snmplib/V3Session.h"

#include <arpa/inet.h>

#include <cstring>

namespace snmplib {

namespace {

using Oid = std::vector<oid>;

const Oid kEnterprise2468 = {1, 3, 6, 1, 4, 1, 2468};

Oid under(const Oid &base, std::initializer_list<oid> tail)
{
    Oid name = base;
    name.insert(name.end(), tail);
    return name;
}

// The address, type and severity columns are the entry's columns 2, 4 and 5.
TableColumns threeColumns(const Oid &entry)
{
    return {under(entry, {2}), under(entry, {4}), under(entry, {5})};
}

// Rows are indexed by a final sub-identifier counted from 1, so row 3 of column X is X.3.
Oid rowName(const Oid &columnName, int row)
{
    Oid name = columnName;
    name.push_back(static_cast<oid>(row));
    return name;
}

std::optional<std::array<u_char, 4>> dottedIpv4(const std::string &text)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1)
        return std::nullopt;
    std::array<u_char, 4> bytes;
    // The bytes stay in network order, as s_addr holds them. That is also the order of a received
    // IpAddress value, so the two arrays compare directly.
    std::memcpy(bytes.data(), &address.s_addr, 4);
    return bytes;
}

void addNull(netsnmp_pdu *pdu, const Oid &name)
{
    snmp_add_null_var(pdu, name.data(), name.size());
}

// Reads one variant's address (and type) column of all rows at once.
TableRead readVariant(const V3Credentials &user, const std::string &device,
                      const TableColumns &columns)
{
    TableRead table;
    table.columns = columns;
    netsnmp_pdu *request = snmp_pdu_create(SNMP_MSG_GET);
    // One GET asks for every row, address then type, so the reply is read back in pairs.
    for (int row = 1; row <= kTableRows; ++row) {
        addNull(request, rowName(columns.address, row));
        addNull(request, rowName(columns.type, row));
    }
    V3Reply reply = v3Exchange(user, device, request);
    if (!reply.response) {
        table.error = reply.error;
        return table;
    }
    // A response with any error status fails the whole read as a general error.
    if (reply.response->errstat != SNMP_ERR_NOERROR) {
        table.error = SNMPERR_GENERR;
        return table;
    }
    const netsnmp_variable_list *v = reply.response->variables;
    // Stops early when the reply lacks a full address-and-type pair. A row whose address came back
    // as any other type keeps its default kind and counts as Missing.
    for (int row = 1; row <= kTableRows && v && v->next_variable; ++row) {
        const netsnmp_variable_list *type = v->next_variable;
        TableRow &out = table.rows[row - 1];
        if (v->type == ASN_IPADDRESS && v->val_len == 4) {
            out.kind = TableRow::Kind::IpAddress;
            std::memcpy(out.ip.data(), v->val.string, 4);
        } else if (v->type == ASN_OCTET_STR) {
            out.kind = TableRow::Kind::Text;
            out.text.assign(reinterpret_cast<const char *>(v->val.string), v->val_len);
        }
        // A type that is not an INTEGER leaves the row's type unchanged.
        if (type->type == ASN_INTEGER)
            out.type = *type->val.integer;
        v = type->next_variable;
    }
    return table;
}

} // namespace

std::vector<TableColumns> tableVariants(int modelClass)
{
    const Oid defaultEntry = {1, 3, 6, 1, 4, 1, 37662, 1, 2, 1, 1, 10, 25, 1};
    const TableColumns defaults = threeColumns(defaultEntry);
    // Any class without its own case, such as 5 or 7, uses the default columns.
    switch (modelClass) {
    case 0: return {threeColumns(under(kEnterprise2468, {1, 3, 4, 1, 2, 12, 1}))};
    case 1: {
        const Oid entry = under(kEnterprise2468, {1, 3, 2, 1, 2, 14, 1});
        // Class 1 has no severity column, so writeRow sets none.
        return {{under(entry, {2}), under(entry, {4}), {}}};
    }
    case 2: return {threeColumns(under(kEnterprise2468, {1, 4, 1, 1, 2, 1, 7, 1}))};
    case 3: return {threeColumns(under(kEnterprise2468, {1, 4, 2, 1, 2, 1, 7, 1}))};
    case 4: {
        const Oid tervalon = under(kEnterprise2468, {1, 3, 1, 1, 2, 14, 1});
        const Oid tervalonII = under(kEnterprise2468, {1, 3, 5, 1, 2, 14, 1});
        // Class 4 tries two tables in turn. Each has its own address and severity columns but
        // shares the type column of the default entry.
        return {{under(tervalon, {2}), defaults.type, under(tervalon, {4})},
                {under(tervalonII, {2}), defaults.type, under(tervalonII, {4})}};
    }
    case 6: return {threeColumns({1, 3, 6, 1, 4, 1, 37662, 1, 2, 2, 1, 1, 7, 23, 1})};
    default: return {defaults};
    }
}

bool typeCounts(int modelClass)
{
    // For classes 1 and 4 the address alone makes a row registered; the other classes also need
    // type 2.
    return modelClass != 1 && modelClass != 4;
}

TableRead readTable(const V3Credentials &user, const std::string &device, int modelClass)
{
    TableRead best;
    for (const TableColumns &columns : tableVariants(modelClass)) {
        TableRead table = readVariant(user, device, columns);
        // The first variant that fails or answers any row decides the result. Otherwise the next
        // is tried, and if every variant reads only Missing rows, the last one is returned. For
        // class 4, an empty first table leads to reading the second.
        if (table.error != SNMPERR_SUCCESS || answeredRows(table) > 0)
            return table;
        best = std::move(table);
    }
    return best;
}

int answeredRows(const TableRead &table)
{
    int count = 0;
    for (const TableRow &row : table.rows)
        count += row.kind != TableRow::Kind::Missing;
    return count;
}

bool holdsAddress(const TableRow &row, const std::string &localAddress)
{
    if (row.kind == TableRow::Kind::Text)
        return row.text == localAddress;
    // A local address that is not dotted IPv4 never matches an IpAddress row.
    if (row.kind == TableRow::Kind::IpAddress)
        return dottedIpv4(localAddress) == row.ip;
    return false;
}

bool isFree(const TableRow &row)
{
    if (row.kind == TableRow::Kind::Text)
        return row.text.empty();
    if (row.kind == TableRow::Kind::IpAddress)
        return row.ip == std::array<u_char, 4>{};
    return false;
}

bool isRegistered(const TableRead &table, const std::string &localAddress, int modelClass)
{
    for (const TableRow &row : table.rows) {
        // For example, in class 0 a row holding our address with type 1 is not registered.
        // rowToWrite then picks that row, and writeRow sets its type to 2.
        if (holdsAddress(row, localAddress) && (!typeCounts(modelClass) || row.type == 2))
            return true;
    }
    return false;
}

int rowToWrite(const TableRead &table, const std::string &localAddress)
{
    for (int row = 1; row <= kTableRows; ++row) {
        const TableRow &r = table.rows[row - 1];
        // Returns the first row, counted from 1, that already holds the local address or is free.
        if (holdsAddress(r, localAddress) || isFree(r))
            return row;
    }
    return 0;
}

bool writeRow(const V3Credentials &user, const std::string &device, const TableRead &table,
              int row, const std::string &localAddress)
{
    const TableRow &current = table.rows[row - 1];
    netsnmp_pdu *request = snmp_pdu_create(SNMP_MSG_SET);
    const Oid address = rowName(table.columns.address, row);
    // The value's type follows what the row already holds: an IpAddress row gets the 4 bytes, a
    // text row gets the address text.
    if (current.kind == TableRow::Kind::IpAddress) {
        const auto ip = dottedIpv4(localAddress);
        // A text address that is not dotted IPv4, such as an IPv6 text, cannot go in an IpAddress
        // row. The PDU is freed here because it is never sent.
        if (!ip) {
            snmp_free_pdu(request);
            return false;
        }
        snmp_pdu_add_variable(request, address.data(), address.size(), ASN_IPADDRESS, ip->data(), 4);
    } else {
        snmp_pdu_add_variable(request, address.data(), address.size(), ASN_OCTET_STR,
                              localAddress.data(), localAddress.size());
    }
    // Type 2 is the value isRegistered looks for. Severity 1 is written only where a severity
    // column exists.
    const long receiverType = 2;
    const long severity = 1;
    const Oid type = rowName(table.columns.type, row);
    snmp_pdu_add_variable(request, type.data(), type.size(), ASN_INTEGER, &receiverType,
                          sizeof receiverType);
    if (!table.columns.severity.empty()) {
        const Oid level = rowName(table.columns.severity, row);
        snmp_pdu_add_variable(request, level.data(), level.size(), ASN_INTEGER, &severity,
                              sizeof severity);
    }
    const V3Reply reply = v3Exchange(user, device, request);
    // Only a response with no error status counts as written.
    return reply.response && reply.response->errstat == SNMP_ERR_NOERROR;
}

} // namespace snmplib

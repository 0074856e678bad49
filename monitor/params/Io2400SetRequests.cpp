/*
 * Builds the SNMP SET requests for Tervalon IO 2400 settings. Each request carries four INTEGER
 * values whose OIDs share a fixed prefix and differ by table, column and index arc. Radio indexes
 * become device values through plusOne. FitsSetRequest checks that the write community's ANSI byte
 * length stays within kMaxSetCommunity.
 */
#include "monitor/params/Io2400SetRequests.h"

#include "platform/core/AnsiCodePage.h"

namespace {

// 1.3.6.1.4.1.2468.1.3.4.1.4 without 1.3, then three arcs and the instance 0.
QByteArray settingOid(uint8_t table, uint8_t column, uint8_t index)
{
    static const char prefix[] = {0x06, 0x01, 0x04, 0x01, char(0x93), 0x24, 0x01, 0x03, 0x04, 0x01, 0x04};
    QByteArray oid(prefix, sizeof prefix);
    // Each arc is appended as a single byte, which is valid in BER only while its value is below
    // 128.
    oid.append(char(table)).append(char(column)).append(char(index)).append(char(0));
    return oid;
}

SnmpSetRequest request(uint8_t table, uint8_t column, const std::array<uint8_t, 4> &indexes,
                       const std::array<int, 4> &values)
{
    SnmpSetRequest r;
    for (int i = 0; i < 4; ++i)
        r.oids[i] = settingOid(table, column, indexes[i]);
    r.values = values;
    return r;
}

std::array<int, 4> plusOne(const int *indexes)
{
    // Turns a 0-based radio index into a device value: 0 becomes 1, and -1 (no choice) becomes 0.
    return {indexes[0] + 1, indexes[1] + 1, indexes[2] + 1, indexes[3] + 1};
}

} // namespace

std::array<SnmpSetRequest, 6> Io2400SettingRequests(const Io2400Settings &s)
{
    return {
        request(1, 2, {1, 2, 3, 4}, plusOne(&s.diMode[0])),
        request(1, 2, {5, 6, 7, 8}, plusOne(&s.diMode[4])),
        request(3, 2, {1, 2, 3, 4}, plusOne(s.aiType.data())),
        request(3, 3, {2, 4, 6, 8}, s.aiHigh),
        request(3, 3, {1, 3, 5, 7}, s.aiLow),
        request(2, 3, {1, 2, 3, 4}, plusOne(s.doSetting.data())),
    };
}

SnmpSetRequest SetDoRequest(const std::array<int, 4> &values)
{
    // Digital outputs are written to column 2 of table 2, while their settings use column 3. The
    // values are sent as given, with no plusOne.
    return request(2, 2, {1, 2, 3, 4}, values);
}

bool FitsSetRequest(const QString &writeCommunity)
{
    // The length counted is the size after ANSI conversion, not the character count.
    return platform::toAnsi(writeCommunity).size() <= kMaxSetCommunity;
}

// The records of "Quorlane.cfg" against bytes laid out by hand.
#include "CfgGolden.h"
#include "RecordIo.h"
#include "monitor/core/ColumnData.h"
#include "monitor/core/DeviceData.h"
#include "monitor/core/GroupData.h"
#include "monitor/core/IpcDevice.h"
#include "monitor/core/SettingData.h"

#include <gtest/gtest.h>

using namespace cfgtest;

namespace {

// Every shorter input fails and leaves the record as it was.
template<typename Record>
void expectEveryTruncationRefused(const QByteArray &golden)
{
    // Each prefix gets a fresh record, from the empty input up to one byte short, so one failed
    // load cannot affect the next check.
    for (qsizetype n = 0; n < golden.size(); ++n) {
        Record record;
        const Record before = record;
        EXPECT_FALSE(LoadRecord(record, golden.left(n))) << n;
        EXPECT_TRUE(record == before) << n;
    }
}

// Every field holds a distinct non-default value, so a swapped or skipped field changes the bytes.
// The IP is a parameter so that several devices in one slot can be told apart.
CIPC_DEVICE sampleDevice(const QString &ip)
{
    CIPC_DEVICE d;
    d.m_strGroup = QStringLiteral("Hall");
    d.m_strName = QStringLiteral("PDU 7");
    d.m_strIP = ip;
    d.m_strReadCommunity = QStringLiteral("public");
    d.m_strWriteCommunity = QStringLiteral("private");
    d.m_dwRecordLen = 300;
    d.m_dwTypeCode = 0x20040101;
    d.m_byStatusIpc = 4;
    d.m_strV3User = QStringLiteral("ops");
    d.m_strV3AuthPass = QStringLiteral("authpass1");
    d.m_strV3PrivPass = QStringLiteral("privpass1");
    d.m_nV3Setting1 = 3;
    d.m_nV3Setting2 = 2;
    d.m_nV3Setting3 = 1;
    d.m_nSnmpVersionIpc = 3;
    d.m_nV3Setting4 = 2;
    d.m_nV3Setting5 = -7;
    d.m_strUnit = QStringLiteral("Slave01");
    return d;
}

// The hand layout of sampleDevice: group, name, IP, read and write communities, then record length
// and type code as words and status as one byte. After that come the unit text, the three SNMPv3
// texts and six numbers, with the SNMP version fourth.
QByteArray sampleDeviceBytes(const QString &ip)
{
    Bytes b;
    b.text(QStringLiteral("Hall")).text(QStringLiteral("PDU 7")).text(ip).text(QStringLiteral("public"));
    b.text(QStringLiteral("private")).u32(300).u32(0x20040101).u8(4).text(QStringLiteral("Slave01"));
    b.text(QStringLiteral("ops")).text(QStringLiteral("authpass1")).text(QStringLiteral("privpass1"));
    b.i32(3).i32(2).i32(1).i32(3).i32(2).i32(-7);
    return b.bytes();
}

} // namespace

TEST(CfgRecords, DefaultColumnIs68BytesAndRoundTrips)
{
    CColumnData column;
    Bytes golden;
    // Two words, the four-byte empty text, four 8-byte levels with two check words, then four more
    // words: 8 + 4 + 32 + 8 + 16 = 68. The defaults are width 80, sort direction 2 and compare
    // kind 1, and everything else is 0.
    golden.i32(0).i32(80).raw(QByteArray("\xFF\xFE\xFF\x00", 4)).f64(0).f64(0).i32(0).f64(0).f64(0).i32(0);
    golden.i32(0).i32(2).i32(1).i32(0);
    ASSERT_EQ(golden.size(), 68);
    EXPECT_EQ(StoreRecord(column), golden.bytes());

    CColumnData loaded;
    // The width is set to a non-default value first, to show that the load overwrites it.
    loaded.m_nWidth = 5;
    ASSERT_TRUE(LoadRecord(loaded, golden.bytes()));
    EXPECT_TRUE(loaded == column);
}

TEST(CfgRecords, ColumnFieldsKeepTheirPlaces)
{
    CColumnData column;
    column.m_iColType = 303;
    column.m_nWidth = 91;
    // 300 copies of U+00E9 push the caption past the one-byte count.
    column.m_strCaption = QString(300, QChar(u'\u00e9'));
    column.m_dAboveWarning = 198.5;
    column.m_dAboveCritical = 204;
    column.m_bAboveAlarm = 1;
    column.m_dBelowWarning = -3.25;
    column.m_dBelowCritical = -10;
    column.m_bBelowAlarm = 1;
    column.m_bSorted = 1;
    column.m_nSortDir = 1;
    column.m_nCompareKind = 2;
    column.m_bFahrenheit = 1;

    Bytes golden;
    // A caption of 255 characters or more: FF, then a 16-bit count.
    golden.i32(303).i32(91).raw(QByteArray("\xFF\xFE\xFF\xFF\x2C\x01", 6));
    for (int i = 0; i < 300; ++i)
        golden.u8(0xE9).u8(0x00);
    golden.f64(198.5).f64(204).i32(1).f64(-3.25).f64(-10).i32(1).i32(1).i32(1).i32(2).i32(1);
    EXPECT_EQ(StoreRecord(column), golden.bytes());

    CColumnData loaded;
    ASSERT_TRUE(LoadRecord(loaded, golden.bytes()));
    EXPECT_TRUE(loaded == column);
    // The prefix check also covers cuts inside the long caption and its two-byte count.
    expectEveryTruncationRefused<CColumnData>(golden.bytes());
}

TEST(CfgRecords, ColumnSortDirectionToggles)
{
    CColumnData column;
    // Direction 2 turns to 1 and 1 turns back to 2. The out-of-range 7 also becomes 2.
    column.ToggleSortDirection();
    EXPECT_EQ(column.m_nSortDir, 1);
    column.ToggleSortDirection();
    EXPECT_EQ(column.m_nSortDir, 2);
    column.m_nSortDir = 7;
    column.ToggleSortDirection();
    EXPECT_EQ(column.m_nSortDir, 2);
}

TEST(CfgRecords, DeviceRowLayoutAndItsStatusIsNotKept)
{
    CDeviceData row;
    // Nine empty texts of 4 bytes and 37 four-byte numbers make 184 bytes.
    EXPECT_EQ(StoreRecord(row).size(), 9 * 4 + 37 * 4) << "nine empty texts and 37 numbers";

    row.m_strGroup = QStringLiteral("Root");
    row.m_strName = QStringLiteral("UPS-1");
    row.m_strIP = QStringLiteral("192.168.1.20");
    row.m_strNote = QStringLiteral("n");
    row.m_dwTypeCode = 0x10020003;
    row.m_strReadCommunity = QStringLiteral("public");
    // The status is set only to show that it is not stored.
    row.m_byStatus = 5;
    row.m_strV3User = QStringLiteral("u");
    row.m_strV3AuthPass = QStringLiteral("a");
    row.m_strV3PrivPass = QStringLiteral("p");
    row.m_nV3Setting1 = 11;
    row.m_nV3Setting2 = 12;
    row.m_nV3Setting3 = 13;
    row.m_nSNMP = 2;
    row.m_nV3Setting4 = 14;
    row.m_nV3Setting5 = 15;
    row.m_strWriteCommunity = QStringLiteral("private");
    row.m_iDI1Setting = 0;
    row.m_iDI8Setting = 2;
    row.m_fAIUpper[0] = 4.5f;
    row.m_fAILower[3] = -1.25f;
    row.m_iAISwitch[1] = 0;
    row.m_iDOSetting[2] = 0;
    row.m_nFlags[1] = 9;
    row.m_fTempHumLevels[3] = 41.5f;

    Bytes golden;
    // The note comes before the type code. The fifth number is m_nV3Setting5, and m_nV3Setting4 is
    // the very last word of the record.
    golden.text(QStringLiteral("Root")).text(QStringLiteral("UPS-1")).text(QStringLiteral("192.168.1.20"));
    golden.text(QStringLiteral("n")).u32(0x10020003).text(QStringLiteral("public")).text(QStringLiteral("u"));
    golden.text(QStringLiteral("a")).text(QStringLiteral("p")).i32(11).i32(12).i32(13).i32(2).i32(15);
    golden.text(QStringLiteral("private"));
    // DI states default to 1, so only DI1 (0) and DI8 (2) differ.
    golden.i32(0).i32(1).i32(1).i32(1).i32(1).i32(1).i32(1).i32(2);
    golden.f32(4.5f).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).f32(-1.25f);
    // Four AI switches come first, then four DO settings, all defaulting to 1. m_iAISwitch[1]
    // lands at position 1 and m_iDOSetting[2] at position 6.
    golden.i32(1).i32(0).i32(1).i32(1).i32(1).i32(1).i32(0).i32(1);
    golden.i32(0).i32(9);
    // The levels default to 25, 20, 45 and 40, and only the fourth one is changed.
    golden.f32(25).f32(20).f32(45).f32(41.5f);
    golden.i32(14);
    EXPECT_EQ(StoreRecord(row), golden.bytes());

    CDeviceData loaded;
    ASSERT_TRUE(LoadRecord(loaded, golden.bytes()));
    // The status byte reads back as 0, so it is set again before the rest of the record is
    // compared.
    EXPECT_EQ(loaded.m_byStatus, 0);
    loaded.m_byStatus = 5;
    EXPECT_TRUE(loaded == row);
    expectEveryTruncationRefused<CDeviceData>(golden.bytes());
}

TEST(CfgRecords, GroupDeviceLayout)
{
    CIPC_DEVICE device = sampleDevice(QStringLiteral("fe80::1"));
    const QByteArray golden = sampleDeviceBytes(QStringLiteral("fe80::1"));
    // Unlike CDeviceData, this record keeps its status byte and its record length.
    EXPECT_EQ(StoreRecord(device), golden);

    CIPC_DEVICE loaded;
    ASSERT_TRUE(LoadRecord(loaded, golden));
    EXPECT_TRUE(loaded == device);
    expectEveryTruncationRefused<CIPC_DEVICE>(golden);
}

TEST(CfgRecords, SlotStoresTheDevicesItHoldsWhateverItsCountSays)
{
    CGroupDeviceData slot;
    slot.m_strName = QStringLiteral("10.0.0.2");
    slot.m_nId = 1;
    slot.m_arrDevices = {sampleDevice(QStringLiteral("10.0.0.1")), sampleDevice(QStringLiteral("10.0.0.2"))};
    // The count says 0 while the slot holds two devices.
    slot.m_nCount = 0;

    Bytes golden;
    golden.text(QStringLiteral("10.0.0.2")).i32(1).i32(2);
    golden.raw(sampleDeviceBytes(QStringLiteral("10.0.0.1"))).raw(sampleDeviceBytes(QStringLiteral("10.0.0.2")));
    // The count stored is the number of devices held, 2, and StoreRecord also writes it back into
    // m_nCount.
    EXPECT_EQ(StoreRecord(slot), golden.bytes());
    EXPECT_EQ(slot.m_nCount, 2);

    CGroupDeviceData loaded;
    ASSERT_TRUE(LoadRecord(loaded, golden.bytes()));
    EXPECT_TRUE(loaded == slot);
    expectEveryTruncationRefused<CGroupDeviceData>(golden.bytes());
}

TEST(CfgRecords, SlotWithADamagedCountIsRefused)
{
    // A negative count, a count of 3 with only one device following, and a count no input could
    // fill are all refused, and the slot stays at its defaults.
    for (int32_t count : {-1, 3, 0x7FFFFFFF}) {
        Bytes bytes;
        bytes.text(QString()).i32(-1).i32(count).raw(sampleDeviceBytes(QStringLiteral("10.0.0.1")));
        CGroupDeviceData slot;
        EXPECT_FALSE(LoadRecord(slot, bytes.bytes())) << count;
        EXPECT_TRUE(slot == CGroupDeviceData()) << count;
    }
}

TEST(CfgRecords, GroupsStoreTheirSlotsInOrderAndClearKeepsNamesAndIds)
{
    CTervalon2GroupData group;
    for (int s = 0; s < 4; ++s) {
        group.m_slots[s].m_strName = QStringLiteral("s%1").arg(s);
        group.m_slots[s].m_nId = s;
        group.m_slots[s].m_arrDevices = {sampleDevice(QStringLiteral("10.0.1.%1").arg(s))};
    }
    Bytes golden;
    // Each slot is its name, its id, a device count of 1 and then the device.
    for (int s = 0; s < 4; ++s)
        golden.text(QStringLiteral("s%1").arg(s)).i32(s).i32(1).raw(sampleDeviceBytes(QStringLiteral("10.0.1.%1").arg(s)));
    EXPECT_EQ(StoreRecord(group), golden.bytes());

    // Clear empties each slot's devices and zeroes its count but keeps its name and id.
    group.Clear();
    for (int s = 0; s < 4; ++s) {
        EXPECT_TRUE(group.m_slots[s].m_arrDevices.isEmpty());
        EXPECT_EQ(group.m_slots[s].m_nCount, 0);
        EXPECT_EQ(group.m_slots[s].m_strName, QStringLiteral("s%1").arg(s));
        EXPECT_EQ(group.m_slots[s].m_nId, s);
    }

    // A default CGroupData holds three slots, and each is stored as a 12-byte empty slot.
    CGroupData three;
    Bytes empty;
    for (int s = 0; s < 3; ++s)
        AppendEmptySlot(empty);
    EXPECT_EQ(StoreRecord(three), empty.bytes());
}

TEST(CfgRecords, SettingRecordsWithTheirDefaults)
{
    Bytes golden;
    AppendDefaultSettings(golden);
    CTervalonProEMDSettingData emd;
    CSorvik8000SettingData sorvik8000;
    CSorvik1200SettingData sorvik1200;
    CTervalon2SettingData tervalon2;
    CNASSettingData nas;
    CDrevanSettingData drevan;
    // The six records are joined in file order. The NAS and Drevan records add no bytes, since the
    // result equals the four-record golden.
    const QByteArray stored = StoreRecord(emd) + StoreRecord(sorvik8000) + StoreRecord(sorvik1200)
        + StoreRecord(tervalon2) + StoreRecord(nas) + StoreRecord(drevan);
    EXPECT_EQ(stored, golden.bytes());
    // The four sizes are 10, 13, 38 and 30 four-byte values.
    EXPECT_EQ(StoreRecord(emd).size(), 40);
    EXPECT_EQ(StoreRecord(sorvik8000).size(), 52);
    EXPECT_EQ(StoreRecord(sorvik1200).size(), 152);
    EXPECT_EQ(StoreRecord(tervalon2).size(), 120);
}

TEST(CfgRecords, TervalonIIKeepsItsEmdModesBeforeTheVdcLevels)
{
    CTervalon2SettingData s;
    for (int i = 0; i < 4; ++i) {
        s.m_fTempCritical[i] = 10 + i;
        s.m_fTempWarning[i] = 20 + i;
        s.m_fHumCritical[i] = 30 + i;
        s.m_fHumWarning[i] = 40 + i;
        s.m_nTempMode[i] = 100 + i;
        s.m_nHumMode[i] = 200 + i;
    }
    s.m_fVdcCritical[0] = 50;
    s.m_fVdcCritical[1] = 51;
    s.m_fVdcWarning[0] = 60;
    s.m_fVdcWarning[1] = 61;
    s.m_nVdcMode[0] = 300;
    s.m_nVdcMode[1] = 301;
    // The layout is four values each of temperature critical, temperature warning, humidity
    // critical and humidity warning, then four temperature modes and four humidity modes, then two
    // each of VDC critical, warning and mode.
    Bytes golden;
    for (float base : {10.f, 20.f, 30.f, 40.f}) {
        for (int i = 0; i < 4; ++i)
            golden.f32(base + float(i));
    }
    for (int base : {100, 200}) {
        for (int i = 0; i < 4; ++i)
            golden.i32(base + i);
    }
    golden.f32(50).f32(51).f32(60).f32(61).i32(300).i32(301);
    EXPECT_EQ(StoreRecord(s), golden.bytes());

    CTervalon2SettingData loaded;
    ASSERT_TRUE(LoadRecord(loaded, golden.bytes()));
    EXPECT_TRUE(loaded == s);
    expectEveryTruncationRefused<CTervalon2SettingData>(golden.bytes());
}

TEST(CfgRecords, SorvikAndEmdSettingsLoadInFieldOrder)
{
    Bytes sorvik8000;
    // The distinct values 1 to 8 show that four critical levels come before four warning levels.
    for (int i = 1; i <= 8; ++i)
        sorvik8000.f32(float(i));
    // Four modes come first, then the outlet state.
    sorvik8000.i32(1).i32(0).i32(1).i32(0).i32(3);
    CSorvik8000SettingData s8;
    ASSERT_TRUE(LoadRecord(s8, sorvik8000.bytes()));
    EXPECT_EQ(s8.m_fCritical[3], 4.f);
    EXPECT_EQ(s8.m_fWarning[0], 5.f);
    EXPECT_EQ(s8.m_nMode[2], 1);
    EXPECT_EQ(s8.m_nOutletState, 3);
    EXPECT_EQ(StoreRecord(s8), sorvik8000.bytes());

    Bytes sorvik1200;
    // The values 1 to 24 split into seven inlet critical, seven inlet warning, five outlet
    // critical and five outlet warning levels, as the checks on 1, 8, 15 and 24 show.
    for (int i = 1; i <= 24; ++i)
        sorvik1200.f32(float(i));
    // The integers 1 to 14 are two unused words followed by twelve modes, m_nMode[0] = 3 through
    // m_nMode[11] = 14.
    for (int i = 1; i <= 14; ++i)
        sorvik1200.i32(i);
    CSorvik1200SettingData s12;
    ASSERT_TRUE(LoadRecord(s12, sorvik1200.bytes()));
    EXPECT_EQ(s12.m_fInletCritical[0], 1.f);
    EXPECT_EQ(s12.m_fInletWarning[0], 8.f);
    EXPECT_EQ(s12.m_fOutletCritical[0], 15.f);
    EXPECT_EQ(s12.m_fOutletWarning[4], 24.f);
    EXPECT_EQ(s12.m_nUnused[1], 2);
    EXPECT_EQ(s12.m_nMode[0], 3);
    EXPECT_EQ(s12.m_nMode[11], 14);
    EXPECT_EQ(StoreRecord(s12), sorvik1200.bytes());

    Bytes emdBytes;
    // Two levels and a mode, then two humidity values (m_fHumWarning = 5) and a mode (6), then
    // four words ending with m_nDO2State.
    emdBytes.f32(1).f32(2).i32(3).f32(4).f32(5).i32(6).i32(7).i32(8).i32(9).i32(10);
    CTervalonProEMDSettingData emd;
    ASSERT_TRUE(LoadRecord(emd, emdBytes.bytes()));
    EXPECT_EQ(emd.m_fHumWarning, 5.f);
    EXPECT_EQ(emd.m_nHumMode, 6);
    EXPECT_EQ(emd.m_nDO2State, 10);
    EXPECT_EQ(StoreRecord(emd), emdBytes.bytes());
    expectEveryTruncationRefused<CTervalonProEMDSettingData>(emdBytes.bytes());
}

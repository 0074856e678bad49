// The whole of "Quorlane.cfg": the default file, a small file loaded and
// saved again, damaged files, and the column operations.
#include "CfgGolden.h"
#include "SmallFile.h"
#include "monitor/core/CfgData.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace cfgtest;

namespace {

// Every test starts from a configuration built with the English caption table, so its default
// captions match the ColumnRow captions in DefaultRows and DefaultFile.
CCfgData newCfg()
{
    return CCfgData(EnglishText);
}

// The bytes are taken by value, so each damaged case patches its own copy and the shared golden
// file stays intact. The value goes in little-endian over the four bytes starting at offset, and
// those four bytes must lie inside the array.
QByteArray withInt(QByteArray bytes, qsizetype offset, int32_t value)
{
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

} // namespace

TEST(CfgFile, FirstRunWritesTheDefaultFile)
{
    CCfgData cfg = newCfg();
    // A configuration that was never loaded must save exactly the hand-built DefaultFile bytes.
    const QByteArray saved = cfg.SaveBytes();
    EXPECT_EQ(saved, DefaultFile());
    // The sum is the height and width plus the column counts 11, 13 and 15: 600 + 800 + 11 + 13 +
    // 15 = 1439.
    EXPECT_EQ(cfg.m_dwCheck, 1439u);
    // The counts are read after SaveBytes because the save rewrites them from the column lists, as
    // the last test shows.
    EXPECT_EQ(cfg.m_nColCount[COLSET_ORBA], 11);
    EXPECT_EQ(cfg.m_nColCount[COLSET_TERVALON], 13);
    EXPECT_EQ(cfg.m_nColCount[COLSET_TERVALON_IO2400], 24);
    EXPECT_EQ(cfg.m_nColCount[COLSET_FENN], 11);
    EXPECT_EQ(cfg.m_nColCount[COLSET_ATS], 15);
    EXPECT_EQ(cfg.SaveBytes(), saved) << "saving twice without changes writes the same bytes";
}

TEST(CfgFile, DefaultColumnsFollowTheirTables)
{
    const CCfgData cfg = newCfg();
    // Each of the five sets must hold exactly its table's rows, in table order, and the set index
    // goes into the failure message.
    for (int set = 0; set < COLSET_COUNT; ++set) {
        const std::vector<ColumnRow> &rows = DefaultRows(set);
        ASSERT_EQ(cfg.m_arrColSets[set].size(), qsizetype(rows.size())) << set;
        for (size_t i = 0; i < rows.size(); ++i) {
            const CColumnData &c = cfg.m_arrColSets[set][qsizetype(i)];
            const ColumnRow &r = rows[i];
            SCOPED_TRACE(testing::Message() << "set " << set << " column " << i);
            EXPECT_EQ(c.m_iColType, r.type);
            EXPECT_EQ(c.m_strCaption, QString::fromLatin1(r.caption));
            EXPECT_EQ(c.m_nWidth, r.width);
            EXPECT_EQ(c.m_dAboveWarning, r.highWarning);
            EXPECT_EQ(c.m_dAboveCritical, r.highCritical);
            EXPECT_EQ(c.m_bAboveAlarm, r.highCheck);
            EXPECT_EQ(c.m_dBelowWarning, r.lowWarning);
            EXPECT_EQ(c.m_dBelowCritical, r.lowCritical);
            EXPECT_EQ(c.m_bBelowAlarm, r.lowCheck);
            EXPECT_EQ(c.m_nCompareKind, r.compareKind);
            // The tables carry none of these three fields, and every default column has the same
            // values: sort direction 2, not sorted, Fahrenheit flag 0.
            EXPECT_EQ(c.m_nSortDir, 2);
            EXPECT_EQ(c.m_bSorted, 0);
            EXPECT_EQ(c.m_bFahrenheit, 0);
        }
    }
}

TEST(CfgFile, SmallFileLoadsAndSavesByteForByte)
{
    const SmallFile golden = BuildSmallFile();
    CCfgData cfg = newCfg();
    // The load must report Loaded before any field is compared, so a refused file stops the test
    // here.
    ASSERT_EQ(cfg.LoadBytes(golden.bytes), CfgFileStatus::Loaded);

    EXPECT_EQ(cfg.m_nWndHeight, 480);
    EXPECT_EQ(cfg.m_nWndWidth, 1024);
    // The loaded sum is kept as read. 480 + 1024 = 1504, which leaves 3 for the summed column
    // counts of this file.
    EXPECT_EQ(cfg.m_dwCheck, 1507u);
    EXPECT_EQ(cfg.m_nCurGroup[KIND_ORBA], 3);
    EXPECT_EQ(cfg.m_nCurGroup[KIND_TERVALON_IO2400], 19);
    EXPECT_EQ(cfg.m_nCurGroup[KIND_SORVIK1200], 7);
    EXPECT_EQ(cfg.m_nCurGroup[KIND_FENN], 1);
    EXPECT_EQ(cfg.m_nCurGroup[KIND_DREVAN], 9);
    // Set sizes come from the file and not from the defaults: Orba drops from 11 columns to 2 and
    // Tervalon to none.
    ASSERT_EQ(cfg.m_arrColSets[COLSET_ORBA].size(), 2);
    EXPECT_EQ(cfg.m_arrColSets[COLSET_TERVALON].size(), 0);
    ASSERT_EQ(cfg.m_arrColSets[COLSET_ATS].size(), 1);
    ASSERT_EQ(cfg.m_arrColSets[COLSET_TERVALON_IO2400].size(), 1);
    EXPECT_EQ(cfg.m_arrColSets[COLSET_ORBA][1].m_bFahrenheit, 1);
    EXPECT_EQ(cfg.m_arrColSets[COLSET_ORBA][0].m_nSortDir, 1);
    EXPECT_EQ(cfg.m_arrColSets[COLSET_ATS][0].m_strCaption, QStringLiteral("source A voltage"));
    EXPECT_EQ(cfg.m_arrColSets[COLSET_TERVALON_IO2400][0].m_iColType, 267);
    // The stored display order swaps the two Orba columns.
    EXPECT_EQ(cfg.m_nColOrder[COLSET_ORBA][0], 1);
    EXPECT_EQ(cfg.m_nColOrder[COLSET_ORBA][1], 0);
    EXPECT_EQ(cfg.m_nDevCount[COLSET_ATS][2], 2);
    ASSERT_EQ(cfg.m_arrDevices[COLSET_ATS][2].size(), 2);
    EXPECT_EQ(cfg.m_arrDevices[COLSET_ATS][2][1].m_strIP, QStringLiteral("2001:db8::2"));
    ASSERT_EQ(cfg.m_arrDevices[COLSET_TERVALON_IO2400][19].size(), 1);
    EXPECT_EQ(cfg.m_arrDevices[COLSET_TERVALON_IO2400][19][0].m_strName, QStringLiteral("IO"));
    EXPECT_EQ(cfg.m_grpTervalonPro[2].m_slots[1].m_nId, 2);
    ASSERT_EQ(cfg.m_grpTervalonPro[2].m_slots[1].m_arrDevices.size(), 1);
    EXPECT_EQ(cfg.m_grpTervalonPro[2].m_slots[1].m_arrDevices[0].m_dwTypeCode, 0x20020101u);
    EXPECT_EQ(cfg.m_grpTervalon2[0].m_slots[3].m_arrDevices.size(), 2);
    EXPECT_EQ(cfg.m_grpDrevan[19].m_slots[0].m_strName, QStringLiteral("fe80::9"));
    // The last of the 128 trailing reserved bytes is read back from the file and not left at the
    // 0xFF default fill.
    EXPECT_EQ(cfg.m_abReserved[127], 127);

    // Loading and then saving must reproduce every byte, so each field that is read has a matching
    // write at the same place.
    EXPECT_EQ(cfg.SaveBytes(), golden.bytes);
}

TEST(CfgFile, EveryTruncationIsRefusedAndChangesNothing)
{
    const QByteArray golden = BuildSmallFile().bytes;
    CCfgData cfg = newCfg();
    const QByteArray before = cfg.SaveBytes();
    // Every prefix must fail, from the empty one to one byte short. The unchanged save then shows
    // that a failed load commits nothing it read before the input ran out.
    for (qsizetype n = 0; n < golden.size(); ++n) {
        ASSERT_EQ(cfg.LoadBytes(golden.left(n)), CfgFileStatus::Damaged) << n;
        ASSERT_EQ(cfg.SaveBytes(), before) << n;
    }
}

TEST(CfgFile, DamagedCountsAndIndexesAreRefused)
{
    const SmallFile golden = BuildSmallFile();
    struct Case
    {
        const char *what;
        qsizetype offset;
        int32_t value;
    };
    // The header takes bytes 0 to 19, so offset 20 is the first of the five column counts, stored
    // in set order 0, 1, 3, 2, 4, and offset 24 is the second. The ten current groups fill bytes
    // 40 to 79, so 40 is the first and 76 the tenth. Offset 80 is group 0's first device count,
    // the value GroupCountsOffset(0) gives.
    const Case cases[] = {
        {"Orba column count above 24", 20, 25},
        {"Tervalon column count negative", 24, -1},
        {"current group 20", 40, 20},
        {"Drevan current group negative", 76, -1},
        {"device count negative", 80, -1},
        {"device count above the rows held", golden.groupTwoCounts, 5},
        {"display order past the set's columns", golden.firstOrder, 2},
        {"display order negative", golden.firstOrder, -1},
        {"slot count negative", golden.proSlotCount, -1},
        {"slot count past the file", golden.proSlotCount, 0x7FFFFFFF},
    };
    for (const Case &c : cases) {
        CCfgData cfg = newCfg();
        const QByteArray before = cfg.SaveBytes();
        // A fresh configuration for each case keeps one refused load from affecting the next.
        EXPECT_EQ(cfg.LoadBytes(withInt(golden.bytes, c.offset, c.value)), CfgFileStatus::Damaged) << c.what;
        EXPECT_EQ(cfg.SaveBytes(), before) << c.what;
    }
}

// The header's sum is carried, not checked: a file whose sum is off loads
// whole, and the next save writes the sum of what it holds.
TEST(CfgFile, ChecksumThatDoesNotAddUpStillLoads)
{
    const SmallFile golden = BuildSmallFile();
    CCfgData cfg = newCfg();
    // Offset 8 is the header sum.
    ASSERT_EQ(cfg.LoadBytes(withInt(golden.bytes, 8, 12345)), CfgFileStatus::Loaded);
    EXPECT_EQ(cfg.m_dwCheck, 12345u);
    EXPECT_EQ(cfg.m_nWndWidth, 1024);
    ASSERT_EQ(cfg.m_arrDevices[COLSET_ATS][2].size(), 2);
    EXPECT_EQ(cfg.m_arrDevices[COLSET_ATS][2][1].m_strIP, QStringLiteral("2001:db8::2"));
    // Saving recomputes the sum from the loaded contents, so the bytes equal the undamaged file
    // and m_dwCheck returns to 1507.
    EXPECT_EQ(cfg.SaveBytes(), golden.bytes);
    EXPECT_EQ(cfg.m_dwCheck, 1507u);
}

TEST(CfgFile, ForeignFileIsKnownByItsFirst20Bytes)
{
    Bytes otherVersion;
    // Five little-endian words, 20 bytes in all: key, version, sum, height, width. The version
    // differs from the default file's.
    otherVersion.u32(0x78563412).u32(0x10000011).u32(7).i32(11).i32(22);
    CCfgData cfg = newCfg();
    // This is set before the load to show whether anything past the 20 header bytes is touched.
    cfg.m_nCurGroup[KIND_ORBA] = 6;
    ASSERT_EQ(cfg.LoadBytes(otherVersion.bytes()), CfgFileStatus::Loaded);
    EXPECT_EQ(cfg.m_dwKey, 0x78563412u);
    EXPECT_EQ(cfg.m_dwVersion, 0x10000011u);
    EXPECT_EQ(cfg.m_dwCheck, 7u);
    EXPECT_EQ(cfg.m_nWndHeight, 11);
    EXPECT_EQ(cfg.m_nWndWidth, 22);
    EXPECT_EQ(cfg.m_nCurGroup[KIND_ORBA], 6) << "the rest keeps its values";

    QByteArray otherKey = DefaultFile();
    // Byte 0 is the low byte of the little-endian key, so the key read becomes 0x78563413, and the
    // file still loads.
    otherKey[0] = 0x13;
    ASSERT_EQ(cfg.LoadBytes(otherKey), CfgFileStatus::Loaded);
    EXPECT_EQ(cfg.m_dwKey, 0x78563413u);

    // With the expected key and version the rest of the file is required, so a file that stops
    // after the header is Damaged.
    EXPECT_EQ(cfg.LoadBytes(DefaultFile().left(20)), CfgFileStatus::Damaged) << "right key and version, then nothing";
}

TEST(CfgFile, WhatDoesNotSurviveARestart)
{
    CCfgData cfg = newCfg();
    // The file has no place for the ATS current group, Sorvik 1200 slot devices or the Tervalon IO
    // 2400 display order. The Sorvik 1200 current group and the Orba display order are stored, and
    // they show what does survive.
    cfg.m_nCurGroup[KIND_ATS] = 5;
    cfg.m_nCurGroup[KIND_SORVIK1200] = 4;
    cfg.m_grpSorvik1200[0].m_slots[0].m_arrDevices.append(CIPC_DEVICE());
    cfg.m_nColOrder[COLSET_TERVALON_IO2400][0] = 3;
    cfg.m_nColOrder[COLSET_ORBA][0] = 3;
    const QByteArray saved = cfg.SaveBytes();

    CCfgData restarted = newCfg();
    ASSERT_EQ(restarted.LoadBytes(saved), CfgFileStatus::Loaded);
    EXPECT_EQ(restarted.m_nCurGroup[KIND_ATS], 0);
    EXPECT_EQ(restarted.m_nCurGroup[KIND_SORVIK1200], 4);
    EXPECT_TRUE(restarted.m_grpSorvik1200[0].m_slots[0].m_arrDevices.isEmpty());
    EXPECT_EQ(restarted.m_nColOrder[COLSET_TERVALON_IO2400][0], 0);
    EXPECT_EQ(restarted.m_nColOrder[COLSET_ORBA][0], 3);
}

TEST(CfgFile, StoringNeverWritesMoreThanItHolds)
{
    CCfgData cfg = newCfg();
    // More devices counted than rows held, and a set past 24 columns.
    cfg.m_nDevCount[COLSET_FENN][3] = 4;
    cfg.m_arrDevices[COLSET_FENN][3] = {CDeviceData(), CDeviceData()};
    cfg.m_nDevCount[COLSET_ATS][0] = -2;
    cfg.m_arrColSets[COLSET_ORBA].resize(30);
    // SaveBytes writes back the counts it used: the Fenn count drops to the two rows held, the
    // negative ATS count becomes 0 and the Orba column count becomes 24.
    const QByteArray saved = cfg.SaveBytes();
    EXPECT_EQ(cfg.m_nDevCount[COLSET_FENN][3], 2);
    EXPECT_EQ(cfg.m_nDevCount[COLSET_ATS][0], 0);
    EXPECT_EQ(cfg.m_nColCount[COLSET_ORBA], 24);

    CCfgData again = newCfg();
    ASSERT_EQ(again.LoadBytes(saved), CfgFileStatus::Loaded);
    EXPECT_EQ(again.m_arrDevices[COLSET_FENN][3].size(), 2);
    // Only the first 24 of the 30 Orba columns are written, so a reload sees 24.
    EXPECT_EQ(again.m_arrColSets[COLSET_ORBA].size(), 24);
}

TEST(CfgFile, ResetKeepsWhatItDoesNotOwn)
{
    CCfgData cfg = newCfg();
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        cfg.m_nCurGroup[kind] = 9;
    cfg.m_nWndHeight = 1;
    cfg.m_nDevCount[COLSET_ORBA][1] = 1;
    cfg.m_arrDevices[COLSET_ORBA][1] = {CDeviceData()};
    cfg.m_grpTervalonPro[0].m_slots[0].m_arrDevices.append(CIPC_DEVICE());
    cfg.m_grpSorvik1200[0].m_slots[0].m_arrDevices.append(CIPC_DEVICE());
    cfg.m_setEmd.m_fTempCritical = 99;
    cfg.m_arrColSets[COLSET_FENN].clear();
    cfg.m_nColOrder[COLSET_ATS][0] = 7;
    cfg.m_abReserved[0] = 0;

    // Reset returns the owned fields to their defaults. It leaves the Sorvik 8000, Sorvik 1200 and
    // ATS current groups, the device rows, the Sorvik 1200 slots and the EMD settings as they
    // were.
    cfg.ResetToDefaults();
    for (int kind : {KIND_ORBA, KIND_TERVALON, KIND_TERVALON2, KIND_TERVALON_IO2400, KIND_TERVALON_PRO, KIND_FENN,
                     KIND_HALVENDOR, KIND_DREVAN})
        EXPECT_EQ(cfg.m_nCurGroup[kind], 0) << kind;
    for (int kind : {KIND_SORVIK8000, KIND_SORVIK1200, KIND_ATS})
        EXPECT_EQ(cfg.m_nCurGroup[kind], 9) << kind;
    EXPECT_EQ(cfg.m_nWndHeight, 600);
    EXPECT_EQ(cfg.m_nDevCount[COLSET_ORBA][1], 0);
    // The device count goes to 0 while the row stays, so after a reset the count and the row list
    // can differ.
    EXPECT_EQ(cfg.m_arrDevices[COLSET_ORBA][1].size(), 1) << "the rows stay";
    EXPECT_TRUE(cfg.m_grpTervalonPro[0].m_slots[0].m_arrDevices.isEmpty());
    EXPECT_EQ(cfg.m_grpSorvik1200[0].m_slots[0].m_arrDevices.size(), 1);
    EXPECT_EQ(cfg.m_setEmd.m_fTempCritical, 99.f);
    EXPECT_EQ(cfg.m_arrColSets[COLSET_FENN].size(), 11);
    EXPECT_EQ(cfg.m_nColOrder[COLSET_ATS][0], 0);
    // Reset refills the reserved block with 0xFF, the fill DefaultFile writes.
    EXPECT_EQ(cfg.m_abReserved[0], 0xFF);
}

TEST(CfgFile, GetColumnHandsOutOneSharedCopy)
{
    CCfgData cfg = newCfg();
    // Type 41 is the Orba Temp row of the table: width 75, levels 38 and 45.
    CColumnData *temp = cfg.GetColumn(41, COLSET_ORBA);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_nWidth, 75);
    EXPECT_EQ(temp->m_dAboveWarning, 38);
    EXPECT_EQ(temp->m_dAboveCritical, 45);
    // The Tervalon set has no column of type 41, and set 5 lies past sets 0 to 4, so both calls
    // give null.
    EXPECT_EQ(cfg.GetColumn(41, COLSET_TERVALON), nullptr);
    EXPECT_EQ(cfg.GetColumn(1, 5), nullptr);

    CColumnData *first = cfg.GetColumn(1, COLSET_ORBA);
    CColumnData *second = cfg.GetColumn(2, COLSET_ORBA);
    // Every call overwrites and returns the same object, so an earlier pointer now shows the
    // latest column (type 2) and must not be kept across calls.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->m_iColType, 2);

    // Changing the copy changes nothing until it is written back.
    second->m_nWidth = 5;
    // Orba column 1 is Device Name, still at its table width of 100.
    EXPECT_EQ(cfg.m_arrColSets[COLSET_ORBA][1].m_nWidth, 100);
}

TEST(CfgFile, UpdateColumnWritesTheFirstColumnOfItsType)
{
    CCfgData cfg = newCfg();
    // Type 311 is the temperature column, index 11 of the ATS table. The column is copied because
    // the returned pointer is shared.
    CColumnData changed = *cfg.GetColumn(311, COLSET_ATS);
    changed.m_dAboveCritical = 50;
    changed.m_bAboveAlarm = 1;
    changed.m_strCaption = QStringLiteral("T");
    // UpdateColumn returns 1 after writing over the set's first column of that type. It returns 0
    // when the set has no such type or the set index is out of range.
    EXPECT_EQ(cfg.UpdateColumn(changed, COLSET_ATS), 1);
    EXPECT_TRUE(cfg.m_arrColSets[COLSET_ATS][11] == changed);
    EXPECT_EQ(cfg.UpdateColumn(changed, COLSET_ORBA), 0);
    EXPECT_EQ(cfg.UpdateColumn(changed, 5), 0);
}

TEST(CfgFile, SetColumnsReplacesASetUpTo24Columns)
{
    CCfgData cfg = newCfg();
    QList<CColumnData> columns(3);
    columns[2].m_iColType = 42;
    // Each setter returns how many columns it kept: 3 of 3, 24 of 30, and none of an empty list.
    EXPECT_EQ(cfg.SetOrbaColumns(columns), 3);
    EXPECT_EQ(cfg.m_arrColSets[COLSET_ORBA][2].m_iColType, 42);
    EXPECT_EQ(cfg.SetFennColumns(QList<CColumnData>(30)), 24);
    EXPECT_EQ(cfg.m_arrColSets[COLSET_FENN].size(), 24);
    EXPECT_EQ(cfg.SetAtsColumns({}), 0);
    EXPECT_EQ(cfg.SetTervalonColumns(columns), 3);
    EXPECT_EQ(cfg.SetTervalonIo2400Columns(columns), 3);
    // The setters change only the column lists. m_nColCount is recomputed by SaveBytes.
    EXPECT_EQ(cfg.m_nColCount[COLSET_ORBA], 11) << "counts follow at the next save";
    cfg.SaveBytes();
    EXPECT_EQ(cfg.m_nColCount[COLSET_ORBA], 3);
    EXPECT_EQ(cfg.m_nColCount[COLSET_ATS], 0);
}

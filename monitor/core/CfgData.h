#pragma once
// Everything the device monitor keeps between runs in "Quorlane.cfg": the
// main dialog's size, the columns of the five list-view kinds, the devices
// of every group of every kind, the per-kind settings and the group picked
// last for each kind. A plain value without windows; the configuration
// document wraps it, and its Serialize is the file format.
#include "monitor/core/ColumnData.h"
#include "monitor/core/DefaultColumns.h"
#include "monitor/core/DeviceData.h"
#include "monitor/core/GroupData.h"
#include "monitor/core/SettingData.h"
#include "platform/core/Archive.h"
#include "platform/core/OwnFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <cstdint>

// Kind indexes of the device monitor.
enum MonitorKind : int {
    KIND_ORBA = 0,
    KIND_TERVALON = 1,
    KIND_TERVALON2 = 2,
    KIND_TERVALON_IO2400 = 3,
    KIND_TERVALON_PRO = 4,
    KIND_FENN = 5,
    KIND_SORVIK8000 = 6,
    KIND_SORVIK1200 = 7,
    KIND_HALVENDOR = 8,
    KIND_DREVAN = 9,
    KIND_ATS = 10,
    KIND_COUNT = 11,
};

// Column sets, one per list-view kind; the device counts and rows of a
// list-view kind are indexed the same way.
enum ColumnSet : int {
    COLSET_ORBA = 0,
    COLSET_TERVALON = 1,
    COLSET_TERVALON_IO2400 = 2,
    COLSET_FENN = 3,
    COLSET_ATS = 4,
    COLSET_COUNT = 5,
};

constexpr int CFG_GROUPS = 20;
// The display order holds this many columns, so no set holds more.
constexpr int CFG_MAX_COLUMNS = 24;
constexpr int CFG_RESERVED_BYTES = 128;
constexpr uint32_t CFG_KEY = 0x78563412;
constexpr uint32_t CFG_VERSION = 0x10000010;
constexpr const char *CFG_FILE_NAME = "Quorlane.cfg";

enum class CfgFileStatus {
    Loaded,     // read whole, or a foreign file whose key or version differs (only its header read)
    CannotOpen, // no file, or it cannot be read for another reason than below
    NotReadable, // there, but the user may not read it
    Damaged,    // ends early, a count or index out of range, or too large
    Refused,    // not a file to take from beside the program (OpenOwnFile)
};

class CCfgData
{
public:
    // `texts` gives the captions of the default columns.
    explicit CCfgData(CfgTextSource texts);

    // Stores the whole file, or loads it. Storing first sets the key, the
    // version, the column counts and the checksum. Loading stops after the
    // header of a file whose key or version differs, keeping the rest; a
    // load that fails throws the archive's exception and changes nothing.
    void Serialize(platform::CArchive &ar);

    CfgFileStatus LoadBytes(const QByteArray &bytes);
    QByteArray SaveBytes();
    // The file lies beside the program: only one it may take is read.
    // `reason`, when given, gets the system's words for a file that cannot
    // be opened; `refusal` why one was refused.
    CfgFileStatus LoadFile(const QString &path, QString *reason = nullptr,
                           std::optional<platform::FileRefusal> *refusal = nullptr);
    // Replaces the file whole (a temporary file in its folder, synced, then
    // renamed over it), readable by the owner only: it holds communities
    // and SNMPv3 passwords. False, with the old file kept, on failure;
    // `reason`, when given, then gets the system's words for it.
    bool SaveFile(const QString &path, QString *reason = nullptr);

    // Creates the file with defaults first when there is none, then loads
    // it. `folder` ends in "/". `reason`, when given, gets the system's
    // words for a file that could neither be created nor opened; `refusal`
    // as for LoadFile.
    CfgFileStatus OpenConfigFile(const QString &folder, const QString &fileName, QString *reason = nullptr,
                                 std::optional<platform::FileRefusal> *refusal = nullptr);
    // Makes the folder, resets to the defaults and writes them to the file;
    // `reason` as above for a file that could not be written.
    bool CreateDefaultConfigFile(const QString &folder, const QString &fileName, QString *reason = nullptr);

    // Back to the defaults: the current groups of all kinds but Sorvik 8000,
    // Sorvik 1200 and ATS, window size, column sets and orders, device
    // counts (the rows stay), the groups of all kinds but Sorvik 1200, and
    // the reserved bytes. The setting records keep their values.
    void ResetToDefaults();
    void InitDefaultColumns();

    // One shared copy of the first column of `set` whose type is `type`,
    // overwritten by the next call; null when the set is above 4 or holds
    // no such column. Changes go back through UpdateColumn.
    CColumnData *GetColumn(int type, unsigned set) const;
    // Copies `column` over the first column of `set` of the same type: 1,
    // else 0. Counts and file are left to the caller's save.
    int UpdateColumn(const CColumnData &column, unsigned set);
    // Replace a column set by a copy of the grid's columns (at most 24);
    // the number copied.
    int SetOrbaColumns(const QList<CColumnData> &columns);
    int SetTervalonColumns(const QList<CColumnData> &columns);
    int SetTervalonIo2400Columns(const QList<CColumnData> &columns);
    int SetFennColumns(const QList<CColumnData> &columns);
    int SetAtsColumns(const QList<CColumnData> &columns);

    uint32_t m_dwKey = 0;
    uint32_t m_dwVersion = 0;
    uint32_t m_dwCheck = 0;
    int32_t m_nWndHeight = 600; // main dialog's client size
    int32_t m_nWndWidth = 800;
    int32_t m_nColCount[COLSET_COUNT] = {};
    // List column index per display position.
    int32_t m_nColOrder[COLSET_COUNT][CFG_MAX_COLUMNS] = {};
    QList<CColumnData> m_arrColSets[COLSET_COUNT];
    std::array<CGroupData, CFG_GROUPS> m_grpTervalonPro;
    std::array<CGroupData, CFG_GROUPS> m_grpSorvik8000;
    std::array<CGroupData, CFG_GROUPS> m_grpSorvik1200; // not kept in the file
    std::array<CTervalon2GroupData, CFG_GROUPS> m_grpTervalon2;
    std::array<CNASGroupData, CFG_GROUPS> m_grpNas;
    std::array<CDrevanGroupData, CFG_GROUPS> m_grpDrevan;
    CTervalonProEMDSettingData m_setEmd;
    CSorvik8000SettingData m_setSorvik8000;
    CSorvik1200SettingData m_setSorvik1200;
    CTervalon2SettingData m_setTervalon2;
    CNASSettingData m_setNas;
    CDrevanSettingData m_setDrevan;
    uint8_t m_abReserved[CFG_RESERVED_BYTES] = {};
    // Current group (0 to 19) of each kind; the ATS kind's is not kept.
    int32_t m_nCurGroup[KIND_COUNT] = {};
    // Per list-view kind (ColumnSet) and group: device count and rows.
    int32_t m_nDevCount[COLSET_COUNT][CFG_GROUPS] = {};
    QList<CDeviceData> m_arrDevices[COLSET_COUNT][CFG_GROUPS];

private:
    void store(platform::CArchive &ar);
    void load(platform::CArchive &ar);
    int setColumns(int set, const QList<CColumnData> &columns);

    CfgTextSource m_texts;
};

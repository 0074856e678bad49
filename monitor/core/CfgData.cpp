/*
 * Reads and writes the monitor's configuration as one archive stream: a header with key, version,
 * checksum and window size, then column counts, current groups, per-group device counts and group
 * records, per-kind settings, column orders, columns, device rows and reserved bytes. store and
 * load walk the same fixed orders of sets and kinds, so those arrays must change together. Loading
 * works on a copy with range-checked reads, byte buffers sit between the archive and the file, and
 * saving replaces the file atomically.
 */
#include "monitor/core/CfgData.h"

#include "monitor/core/CfgFields.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// A configuration this large is not one this program wrote.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// The orders in which the file lists the column sets.
constexpr int kHeaderColumnCounts[] = {COLSET_ORBA, COLSET_TERVALON, COLSET_FENN, COLSET_TERVALON_IO2400, COLSET_ATS};
constexpr int kGroupDeviceCounts[] = {COLSET_ORBA, COLSET_TERVALON, COLSET_FENN, COLSET_TERVALON_IO2400, COLSET_ATS};
// COLSET_TERVALON_IO2400 is absent here, so its column order is never written or read.
constexpr int kStoredOrders[] = {COLSET_ORBA, COLSET_TERVALON, COLSET_FENN, COLSET_ATS};
// Columns and rows put TERVALON_IO2400 last, while the header counts list it fourth.
constexpr int kColumnsAndRows[] = {COLSET_ORBA, COLSET_TERVALON, COLSET_FENN, COLSET_ATS, COLSET_TERVALON_IO2400};
// The kinds whose current group the file keeps, in its order.
constexpr int kStoredCurrentGroups[] = {KIND_ORBA,       KIND_TERVALON, KIND_TERVALON_IO2400, KIND_TERVALON_PRO,
                                        KIND_SORVIK8000, KIND_SORVIK1200, KIND_FENN,          KIND_TERVALON2,
                                        KIND_HALVENDOR,  KIND_DREVAN};
// Not the stored list: Sorvik 8000 and Sorvik 1200 are kept in the file but keep their current
// group on reset.
constexpr int kResetCurrentGroups[] = {KIND_TERVALON_IO2400, KIND_ORBA,      KIND_TERVALON, KIND_FENN,
                                       KIND_TERVALON_PRO,    KIND_TERVALON2, KIND_HALVENDOR, KIND_DREVAN};

template<typename Group>
void clearGroups(std::array<Group, CFG_GROUPS> &groups)
{
    for (Group &group : groups)
        group.Clear();
}

} // namespace

// Defaults come first, so a load that stops after a foreign header still leaves a whole
// configuration.
CCfgData::CCfgData(CfgTextSource texts) : m_texts(std::move(texts))
{
    ResetToDefaults();
}

void CCfgData::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        store(ar);
        return;
    }
    // Read into a copy, so a damaged file leaves nothing half-read behind.
    CCfgData loaded(*this);
    // If load throws, the exception leaves before the move below, so *this is untouched.
    loaded.load(ar);
    *this = std::move(loaded);
}

void CCfgData::store(platform::CArchive &ar)
{
    // Forcing key and version means a stored file always passes load's header check.
    m_dwKey = CFG_KEY;
    m_dwVersion = CFG_VERSION;
    for (int set = 0; set < COLSET_COUNT; ++set) {
        // A set longer than 24 columns writes only its first 24, the most load accepts.
        m_nColCount[set] = int32_t(std::min<qsizetype>(m_arrColSets[set].size(), CFG_MAX_COLUMNS));
        // A count above the rows held would write rows that do not exist.
        for (int g = 0; g < CFG_GROUPS; ++g)
            m_nDevCount[set][g] = int32_t(std::clamp<qsizetype>(m_nDevCount[set][g], 0, m_arrDevices[set][g].size()));
    }
    // Unsigned sum that wraps around; FENN and TERVALON_IO2400 columns are not in it. With
    // defaults of 600 by 800 and no columns it is 1400.
    m_dwCheck = uint32_t(m_nWndHeight) + uint32_t(m_nWndWidth) + uint32_t(m_nColCount[COLSET_ORBA])
        + uint32_t(m_nColCount[COLSET_TERVALON]) + uint32_t(m_nColCount[COLSET_ATS]);
    for (int set : {COLSET_ORBA, COLSET_TERVALON, COLSET_ATS}) {
        for (int i = 0; i < m_nColCount[set]; ++i)
            m_dwCheck += m_arrColSets[set][i].GetCheckValue();
    }

    // Header: key, version, checksum, height and width, then five column counts and ten current
    // groups.
    ar << m_dwKey << m_dwVersion << m_dwCheck << m_nWndHeight << m_nWndWidth;
    for (int set : kHeaderColumnCounts)
        ar << m_nColCount[set];
    for (int kind : kStoredCurrentGroups)
        ar << m_nCurGroup[kind];

    // Group by group, the five device counts precede that group's five group records.
    for (int g = 0; g < CFG_GROUPS; ++g) {
        for (int set : kGroupDeviceCounts)
            ar << m_nDevCount[set][g];
        m_grpTervalonPro[g].Serialize(ar);
        m_grpSorvik8000[g].Serialize(ar);
        m_grpTervalon2[g].Serialize(ar);
        m_grpNas[g].Serialize(ar);
        m_grpDrevan[g].Serialize(ar);
    }
    m_setEmd.Serialize(ar);
    m_setSorvik8000.Serialize(ar);
    m_setSorvik1200.Serialize(ar);
    m_setTervalon2.Serialize(ar);
    m_setNas.Serialize(ar);
    m_setDrevan.Serialize(ar);
    for (int set : kStoredOrders) {
        // Exactly m_nColCount[set] entries, the number load reads back for the set.
        for (int i = 0; i < m_nColCount[set]; ++i)
            ar << m_nColOrder[set][i];
    }
    for (int set : kColumnsAndRows) {
        for (int i = 0; i < m_nColCount[set]; ++i)
            m_arrColSets[set][i].Serialize(ar);
    }
    for (int set : kColumnsAndRows) {
        for (int g = 0; g < CFG_GROUPS; ++g) {
            for (int i = 0; i < m_nDevCount[set][g]; ++i)
                m_arrDevices[set][g][i].Serialize(ar);
        }
    }
    ar.Write(m_abReserved, sizeof m_abReserved);
}

void CCfgData::load(platform::CArchive &ar)
{
    // Read straight into the fields, so even a foreign file leaves its key and version here for
    // the caller.
    ar >> m_dwKey >> m_dwVersion >> m_dwCheck >> m_nWndHeight >> m_nWndWidth;
    // A foreign file: its key and version are for the caller to judge.
    if (m_dwKey != CFG_KEY || m_dwVersion != CFG_VERSION)
        return;
    for (int set : kHeaderColumnCounts) {
        // Bounded to 0 to 24, so order and column loops stay inside the fixed order arrays.
        m_nColCount[set] = ReadCfgInt(ar, 0, CFG_MAX_COLUMNS);
        // Sized now, so the column pass below reads exactly the stored number into existing
        // entries.
        m_arrColSets[set].resize(m_nColCount[set]);
    }
    // The checksum is kept as read and never compared: a file whose sum is
    // off still loads with its devices.
    for (int kind : kStoredCurrentGroups)
        m_nCurGroup[kind] = ReadCfgInt(ar, 0, CFG_GROUPS - 1);

    for (int g = 0; g < CFG_GROUPS; ++g) {
        for (int set : kGroupDeviceCounts)
            m_nDevCount[set][g] = ReadCfgInt(ar, 0, std::numeric_limits<int32_t>::max());
        m_grpTervalonPro[g].Serialize(ar);
        m_grpSorvik8000[g].Serialize(ar);
        m_grpTervalon2[g].Serialize(ar);
        m_grpNas[g].Serialize(ar);
        m_grpDrevan[g].Serialize(ar);
    }
    m_setEmd.Serialize(ar);
    m_setSorvik8000.Serialize(ar);
    m_setSorvik1200.Serialize(ar);
    m_setTervalon2.Serialize(ar);
    m_setNas.Serialize(ar);
    m_setDrevan.Serialize(ar);
    // An order entry names a list column of the set.
    for (int set : kStoredOrders) {
        for (int i = 0; i < m_nColCount[set]; ++i)
            m_nColOrder[set][i] = ReadCfgInt(ar, 0, m_nColCount[set] - 1);
    }
    for (int set : kColumnsAndRows) {
        for (CColumnData &column : m_arrColSets[set])
            column.Serialize(ar);
    }
    // Rows are taken as they are read, so a false count ends at the end of
    // the file. A group with no rows keeps the ones it had.
    for (int set : kColumnsAndRows) {
        for (int g = 0; g < CFG_GROUPS; ++g) {
            // Skipping keeps earlier rows, which ResetToDefaults leaves in place while zeroing the
            // counts.
            if (m_nDevCount[set][g] == 0)
                continue;
            QList<CDeviceData> rows;
            // One row object is reused; each append takes its value at that moment.
            CDeviceData row;
            for (int i = 0; i < m_nDevCount[set][g]; ++i) {
                row.Serialize(ar);
                rows.append(row);
            }
            m_arrDevices[set][g] = std::move(rows);
        }
    }
    // The 128 reserved bytes close the file.
    ar.Read(m_abReserved, sizeof m_abReserved);
}

CfgFileStatus CCfgData::LoadBytes(const QByteArray &bytes)
{
    // QBuffer takes a pointer to a modifiable array, so the const input is copied.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    try {
        platform::CArchive ar(&buffer, platform::CArchive::load);
        Serialize(ar);
    } catch (const platform::CArchiveException &) {
        return CfgFileStatus::Damaged;
    }
    return CfgFileStatus::Loaded;
}

QByteArray CCfgData::SaveBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    platform::CArchive ar(&buffer, platform::CArchive::store);
    Serialize(ar);
    return buffer.data();
}

CfgFileStatus CCfgData::LoadFile(const QString &path, QString *reason, std::optional<platform::FileRefusal> *refusal)
{
    // Read at once and parsed from memory; never more than a real file holds.
    const platform::RegularFileRead file = platform::ReadRegularFile(path, kMaxFileSize, platform::FileTrust::BesideProgram);
    switch (file.outcome) {
    case platform::RegularFileRead::Outcome::Read: break;
    case platform::RegularFileRead::Outcome::Unreadable:
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(file.error));
        // EACCES alone means NotReadable; any other error, such as a missing file, is CannotOpen.
        return file.error == EACCES ? CfgFileStatus::NotReadable : CfgFileStatus::CannotOpen;
    case platform::RegularFileRead::Outcome::Refused:
        if (refusal)
            *refusal = file.refusal;
        return CfgFileStatus::Refused;
    case platform::RegularFileRead::Outcome::NotRegular:
    // Something that is not a regular file, or a file over 64 MiB, counts as damaged rather than
    // unopenable.
    case platform::RegularFileRead::Outcome::TooLarge: return CfgFileStatus::Damaged;
    }
    return LoadBytes(file.bytes);
}

bool CCfgData::SaveFile(const QString &path, QString *reason)
{
    // SaveBytes also rewrites key, version, column counts, clamped device counts and checksum in
    // this object.
    const platform::AtomicFileResult written = platform::ReplaceFileAtomically(path, SaveBytes());
    if (!written.ok() && reason)
        *reason = QString::fromLocal8Bit(std::strerror(written.error));
    return written.ok();
}

CfgFileStatus CCfgData::OpenConfigFile(const QString &folder, const QString &fileName, QString *reason,
                                       std::optional<platform::FileRefusal> *refusal)
{
    const QString path = folder + fileName;
    // Only a missing file is made; one that exists is never replaced here,
    // even when it cannot be written. Why a missing one could not be made
    // says more than that it cannot be opened.
    QString created;
    // A missing file that cannot be created is still tried by LoadFile; on CannotOpen the creation
    // error replaces the open error as the reason.
    if (!QFileInfo::exists(path) && !CreateDefaultConfigFile(folder, fileName, &created)) {
        const CfgFileStatus status = LoadFile(path, nullptr, refusal);
        if (reason && status == CfgFileStatus::CannotOpen)
            *reason = created;
        return status;
    }
    return LoadFile(path, reason, refusal);
}

bool CCfgData::CreateDefaultConfigFile(const QString &folder, const QString &fileName, QString *reason)
{
    // The result is ignored; a folder that could not be made shows up as a failed write below.
    QDir().mkpath(folder);
    // Resets this object too, so it already matches the file just written before the reload.
    ResetToDefaults();
    const platform::AtomicFileResult written = platform::ReplaceFileAtomically(folder + fileName, SaveBytes());
    if (!written.ok() && reason)
        *reason = QString::fromLocal8Bit(std::strerror(written.error));
    return written.ok();
}

void CCfgData::ResetToDefaults()
{
    for (int kind : kResetCurrentGroups)
        m_nCurGroup[kind] = 0;
    std::fill(std::begin(m_nColCount), std::end(m_nColCount), 0);
    m_nWndHeight = 600;
    m_nWndWidth = 800;
    for (auto &counts : m_nDevCount)
        std::fill(std::begin(counts), std::end(counts), 0);
    for (auto &order : m_nColOrder) {
        for (int i = 0; i < CFG_MAX_COLUMNS; ++i)
            order[i] = i;
    }
    InitDefaultColumns();
    clearGroups(m_grpTervalonPro);
    clearGroups(m_grpSorvik8000);
    clearGroups(m_grpTervalon2);
    clearGroups(m_grpNas);
    clearGroups(m_grpDrevan);
    std::fill(std::begin(m_abReserved), std::end(m_abReserved), uint8_t(0xFF));
}

void CCfgData::InitDefaultColumns()
{
    for (int set = 0; set < COLSET_COUNT; ++set) {
        m_arrColSets[set] = DefaultColumns(set, m_texts);
        m_nColCount[set] = int32_t(m_arrColSets[set].size());
    }
}

CColumnData *CCfgData::GetColumn(int type, unsigned set) const
{
    // A single static shared by every call and every CCfgData. Each step overwrites it, so a miss
    // leaves the set's last column there.
    static CColumnData shared;
    if (set >= COLSET_COUNT)
        return nullptr;
    for (const CColumnData &column : m_arrColSets[set]) {
        shared = column;
        if (shared.m_iColType == type)
            return &shared;
    }
    return nullptr;
}

int CCfgData::UpdateColumn(const CColumnData &column, unsigned set)
{
    if (set >= COLSET_COUNT)
        return 0;
    for (CColumnData &stored : m_arrColSets[set]) {
        if (stored.m_iColType == column.m_iColType) {
            // Only the first column of that type is replaced; later ones of the same type stay.
            stored = column;
            return 1;
        }
    }
    return 0;
}

int CCfgData::setColumns(int set, const QList<CColumnData> &columns)
{
    // 30 columns keep the first 24 and return 24. m_nColCount is left alone; store recounts it
    // from the list.
    m_arrColSets[set] = columns.first(std::min<qsizetype>(columns.size(), CFG_MAX_COLUMNS));
    return int(m_arrColSets[set].size());
}

int CCfgData::SetOrbaColumns(const QList<CColumnData> &columns) { return setColumns(COLSET_ORBA, columns); }
int CCfgData::SetTervalonColumns(const QList<CColumnData> &columns) { return setColumns(COLSET_TERVALON, columns); }
int CCfgData::SetTervalonIo2400Columns(const QList<CColumnData> &columns) { return setColumns(COLSET_TERVALON_IO2400, columns); }
int CCfgData::SetFennColumns(const QList<CColumnData> &columns) { return setColumns(COLSET_FENN, columns); }
int CCfgData::SetAtsColumns(const QList<CColumnData> &columns) { return setColumns(COLSET_ATS, columns); }

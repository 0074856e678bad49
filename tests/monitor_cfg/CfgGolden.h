#pragma once
// Bytes of "Quorlane.cfg" written by hand from its layout, independent of
// the code's writer: little-endian numbers and the archive's text form.
#include "platform/core/WinTypes.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace cfgtest {

class Bytes
{
public:
    Bytes &i32(int32_t v) { return u32(uint32_t(v)); }
    Bytes &u32(uint32_t v);
    Bytes &u8(uint8_t v);
    Bytes &f32(float v);
    Bytes &f64(double v);
    // FF FE FF, the character count (one byte below 255, else FF and 16
    // bits), then UTF-16LE.
    Bytes &text(const QString &s);
    Bytes &raw(const QByteArray &b);
    Bytes &repeat(uint8_t byte, int count);

    const QByteArray &bytes() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};

// The English captions of the default columns by string id.
QString EnglishText(UINT id);

// One default column as the tables give it.
struct ColumnRow
{
    int32_t type;
    const char *caption;
    int32_t width;
    double highWarning, highCritical;
    int32_t highCheck;
    double lowWarning, lowCritical;
    int32_t lowCheck;
    int32_t compareKind;
};
// The default columns of set 0 Orba, 1 Tervalon, 2 Tervalon IO 2400,
// 3 Fenn, 4 ATS.
const std::vector<ColumnRow> &DefaultRows(int set);

// A stored column: 13 values.
void AppendColumn(Bytes &out, const ColumnRow &row, int32_t sorted = 0, int32_t sortDir = 2, int32_t fahrenheit = 0);
// An empty device slot: no name, id -1, no devices.
void AppendEmptySlot(Bytes &out);
// The four setting records with their defaults, in file order
// (EMD, Sorvik 8000, Sorvik 1200, Tervalon II).
void AppendDefaultSettings(Bytes &out);
// The whole file a first run writes.
QByteArray DefaultFile();
// The first run's window comes up at 800 by 600 as far as the screen holds
// it with its frame, and a later save keeps that size: writes it, and the
// header's checksum (the size plus the column counts 11, 13 and 15), into
// `file`.
void SetShownWindowSize(QByteArray &file);

// A device row of a list-view kind as a grid keeps one from the console's
// record: no note, no write community, the Tervalon IO 2400 settings and
// levels at their defaults.
struct DeviceRow
{
    QString group, name, ip;
    uint32_t type = 0;
    QString readCommunity;
    int32_t snmp = 0;
};
void AppendDeviceRow(Bytes &out, const DeviceRow &row);
// Where the device counts of group `group` (Orba, Tervalon, Fenn, Tervalon
// IO 2400, ATS) begin, in a file whose group records are all empty.
qsizetype GroupCountsOffset(int group);

} // namespace cfgtest

/*
 * Builds the expected bytes of the configuration file by hand, so the tests can check the
 * program's reader and writer against an independent layout. Bytes appends little-endian numbers
 * and the archive text form to a growing array, and every Append helper and DefaultFile writes
 * through it in file order. DefaultRows supplies the column tables that both DefaultFile and the
 * default-column test compare against. EnglishText supplies captions to the configuration under
 * test. GroupCountsOffset and SetShownWindowSize locate or patch places in a file built this way.
 */
#include "CfgGolden.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSize>

#include <bit>
#include <map>

namespace cfgtest {

// The low byte goes first: 0x10000010 is written as 10 00 00 10.
Bytes &Bytes::u32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m_bytes.append(char((v >> (8 * i)) & 0xFF));
    return *this;
}

Bytes &Bytes::u8(uint8_t v)
{
    m_bytes.append(char(v));
    return *this;
}

// The float's bit pattern is written unchanged as one word, so 30.f goes out as its IEEE bits and
// not as the integer 30.
Bytes &Bytes::f32(float v)
{
    return u32(std::bit_cast<uint32_t>(v));
}

// The low 32-bit half goes first and then the high half, which together give the double's eight
// bytes in little-endian order.
Bytes &Bytes::f64(double v)
{
    const auto bits = std::bit_cast<uint64_t>(v);
    u32(uint32_t(bits));
    return u32(uint32_t(bits >> 32));
}

// An empty string takes four bytes, FF FE FF 00. A 300-character string is FF FE FF FF 2C 01
// followed by 600 bytes, the low byte of each UTF-16 code unit first.
Bytes &Bytes::text(const QString &s)
{
    u8(0xFF).u8(0xFE).u8(0xFF);
    // Up to 254 characters fit the one-byte count. From 255 on, 0xFF acts as the escape, so a
    // one-byte count is never 0xFF.
    if (s.size() < 255) {
        u8(uint8_t(s.size()));
    } else {
        u8(0xFF).u8(uint8_t(s.size() & 0xFF)).u8(uint8_t(s.size() >> 8));
    }
    for (QChar c : s)
        u8(uint8_t(c.unicode() & 0xFF)).u8(uint8_t(c.unicode() >> 8));
    return *this;
}

Bytes &Bytes::raw(const QByteArray &b)
{
    m_bytes.append(b);
    return *this;
}

// This is used for the 128 reserved 0xFF bytes at the end of the file.
Bytes &Bytes::repeat(uint8_t byte, int count)
{
    m_bytes.append(QByteArray(count, char(byte)));
    return *this;
}

// Looks the id up in a fixed table. An unknown id gives "?" followed by the number, for example
// "?123", so a caption drawn from a missing id fails a comparison instead of matching by chance.
QString EnglishText(UINT id)
{
    static const std::map<UINT, const char *> texts = {
        {60683, "Group"}, {60684, "Device Name"}, {60808, "IP"}, {60809, "InVol"}, {60810, "Out Vol"},
        {60811, "OutLoad"}, {60812, "Bat Cap"}, {60813, "Temp"}, {60814, "In Freq"}, {60223, "Status"},
        {60815, "Browse"}, {60816, "Temp1"}, {60817, "Temp2"}, {60818, "Hum1"}, {60819, "Hum2"},
        {60820, "Hum"}, {60821, "Alarm1"}, {60822, "Alarm2"}, {60823, "Alarm3"}, {60824, "Alarm4"},
        {60825, "Set"}, {60826, "Voltage"}, {60827, "Current"}, {61001, "group"}, {61002, "device name"},
        {61003, "IP"}, {61004, "source A voltage"}, {61005, "source A frequency"}, {61006, "source B voltage"},
        {61007, "source B frequency"}, {61008, "output voltage"}, {61009, "output frequency"},
        {61010, "output current"}, {61011, "output load"}, {61012, "temperature"}, {61013, "source A status"},
        {61014, "source B status"},
    };
    const auto it = texts.find(id);
    return it == texts.end() ? QStringLiteral("?%1").arg(id) : QString::fromLatin1(it->second);
}

// Each table is built on the first call and returned by reference. Any set outside 0 to 4 gets the
// empty table, so a caller looping over sets sees no rows there.
const std::vector<ColumnRow> &DefaultRows(int set)
{
    static const std::vector<ColumnRow> orba = {
        {1, "Group", 100, 0, 0, 0, 0, 0, 0, 1},
        {2, "Device Name", 100, 0, 0, 0, 0, 0, 0, 1},
        {30, "IP", 100, 0, 0, 0, 0, 0, 0, 2},
        {31, "InVol", 80, 198, 204, 0, 204, 198, 0, 2},
        {35, "Out Vol", 80, 198, 204, 0, 204, 198, 0, 2},
        {39, "OutLoad", 80, 60, 80, 0, 80, 60, 0, 2},
        {40, "Bat Cap", 80, 40, 70, 0, 70, 40, 0, 2},
        {41, "Temp", 75, 38, 45, 0, 45, 38, 0, 2},
        {42, "In Freq", 80, 55, 58, 0, 58, 55, 0, 2},
        {3, "Status", 80, 55, 58, 0, 58, 55, 0, 1},
        {4, "Browse", 80, 55, 58, 0, 58, 55, 0, 1},
    };
    static const std::vector<ColumnRow> tervalon = {
        {1, "Group", 100, 55, 58, 0, 58, 55, 0, 1},
        {2, "Device Name", 100, 55, 58, 0, 58, 55, 0, 1},
        {30, "IP", 100, 55, 58, 0, 58, 55, 0, 2},
        {51, "Temp1", 75, 38, 45, 1, 58, 55, 0, 2},
        {52, "Temp2", 75, 38, 45, 1, 58, 55, 0, 2},
        {61, "Hum1", 75, 70, 85, 1, 58, 55, 0, 2},
        {62, "Hum2", 75, 70, 85, 1, 58, 55, 0, 2},
        {200, "Alarm1", 75, 70, 85, 1, 58, 55, 0, 1},
        {201, "Alarm2", 75, 70, 85, 1, 58, 55, 0, 1},
        {202, "Alarm3", 75, 70, 85, 1, 58, 55, 0, 1},
        {203, "Alarm4", 75, 70, 85, 1, 58, 55, 0, 1},
        {3, "Status", 80, 70, 85, 1, 58, 55, 0, 1},
        {4, "Browse", 80, 70, 85, 1, 58, 55, 0, 1},
    };
    // The IO 2400 table is built by a lambda from three leading rows, sixteen generated rows and
    // five fixed rows, 24 in all, which is that set's default column count.
    static const std::vector<ColumnRow> io2400 = [] {
        std::vector<ColumnRow> rows = {
            {1, "Group", 100, 70, 85, 1, 58, 55, 0, 1},
            {2, "Device Name", 100, 70, 85, 1, 58, 55, 0, 1},
            {30, "IP", 100, 70, 85, 1, 58, 55, 0, 2},
        };
        static const char *const names[] = {"DI1", "DI2", "DI3", "DI4", "DI5", "DI6", "DI7", "DI8",
                                            "DO1", "DO2", "DO3", "DO4", "AI1", "AI2", "AI3", "AI4"};
        // Types run from 251 to 266. Types 251 to 255 (DI1 to DI5) get width 45 with the high
        // check on, 256 to 262 (DI6 to DO4) width 45 with it off, and 263 to 266 (AI1 to AI4)
        // width 65 with levels 5 and 10.
        for (int i = 0; i < 16; ++i) {
            const int type = 251 + i;
            if (type <= 255)
                rows.push_back({type, names[i], 45, 0, 0, 1, 58, 55, 0, 2});
            else if (type <= 262)
                rows.push_back({type, names[i], 45, 0, 0, 0, 58, 55, 0, 2});
            else
                rows.push_back({type, names[i], 65, 5, 10, 1, 58, 55, 0, 2});
        }
        rows.push_back({267, "Temp", 65, 20, 25, 0, 58, 55, 0, 2});
        rows.push_back({268, "Hum", 65, 40, 45, 0, 58, 55, 0, 2});
        rows.push_back({3, "Status", 100, 40, 45, 0, 58, 55, 0, 1});
        rows.push_back({4, "Browse", 80, 40, 45, 0, 58, 55, 0, 1});
        rows.push_back({9, "Set", 60, 40, 45, 0, 58, 55, 0, 1});
        return rows;
    }();
    static const std::vector<ColumnRow> fenn = {
        {1, "Group", 100, 40, 45, 0, 58, 55, 0, 1},
        {2, "Device Name", 100, 40, 45, 0, 58, 55, 0, 1},
        {30, "IP", 100, 40, 45, 0, 58, 55, 0, 2},
        {105, "Temp", 75, 38, 45, 1, 58, 55, 0, 2},
        {106, "Hum", 75, 70, 85, 1, 58, 55, 0, 2},
        {107, "Voltage", 75, 2, 5, 1, 58, 55, 0, 2},
        {108, "Current", 75, 2, 5, 1, 58, 55, 0, 2},
        {109, "Alarm1", 75, 0, 0, 0, 58, 55, 0, 1},
        {110, "Alarm2", 75, 0, 0, 0, 58, 55, 0, 1},
        {3, "Status", 100, 0, 0, 0, 58, 55, 0, 1},
        {4, "Browse", 80, 0, 0, 0, 58, 55, 0, 1},
    };
    static const std::vector<ColumnRow> ats = {
        {1, "group", 100, 0, 0, 0, 58, 55, 0, 1},
        {2, "device name", 100, 0, 0, 0, 58, 55, 0, 1},
        {30, "IP", 100, 0, 0, 0, 58, 55, 0, 2},
        {303, "source A voltage", 80, 198, 204, 0, 204, 198, 0, 2},
        {304, "source A frequency", 80, 55, 58, 0, 58, 55, 0, 2},
        {305, "source B voltage", 80, 198, 204, 0, 204, 198, 0, 2},
        {306, "source B frequency", 80, 55, 58, 0, 58, 55, 0, 2},
        {307, "output voltage", 80, 198, 204, 0, 204, 198, 0, 2},
        {308, "output frequency", 80, 55, 58, 0, 58, 55, 0, 2},
        {309, "output current", 80, 3, 5, 0, 5, 3, 0, 2},
        {310, "output load", 80, 60, 80, 0, 80, 60, 0, 2},
        {311, "temperature", 80, 38, 45, 0, 45, 38, 0, 2},
        {312, "source A status", 80, 38, 45, 0, 45, 38, 0, 1},
        {313, "source B status", 80, 38, 45, 0, 45, 38, 0, 1},
        {4, "Browse", 80, 38, 45, 0, 45, 38, 0, 1},
    };
    static const std::vector<ColumnRow> none;
    switch (set) {
    case 0: return orba;
    case 1: return tervalon;
    case 2: return io2400;
    case 3: return fenn;
    case 4: return ats;
    default: return none;
    }
}

// The width is written before the caption, although ColumnRow lists the caption first. The three
// values the tables lack (sorted, sort direction, Fahrenheit) are placed around compareKind.
void AppendColumn(Bytes &out, const ColumnRow &row, int32_t sorted, int32_t sortDir, int32_t fahrenheit)
{
    out.i32(row.type).i32(row.width).text(QString::fromLatin1(row.caption));
    out.f64(row.highWarning).f64(row.highCritical).i32(row.highCheck);
    out.f64(row.lowWarning).f64(row.lowCritical).i32(row.lowCheck);
    out.i32(sorted).i32(sortDir).i32(row.compareKind).i32(fahrenheit);
}

// Twelve bytes: the four-byte empty text and two words. GroupCountsOffset relies on this size.
void AppendEmptySlot(Bytes &out)
{
    out.text(QString()).i32(-1).i32(0);
}

// The four records come to 40, 52, 152 and 120 bytes, the sizes the record test checks.
void AppendDefaultSettings(Bytes &out)
{
    // EMD: temperature 30/20, mode, humidity 40/30, mode, alarms and DOs 1.
    out.f32(30).f32(20).i32(0).f32(40).f32(30).i32(0).i32(1).i32(1).i32(1).i32(1);
    // Sorvik 8000: 8 levels, 5 flags.
    for (float v : {220.f, 5.f, 60.f, 5.f, 200.f, 3.f, 50.f, 3.f})
        out.f32(v);
    for (int i = 0; i < 5; ++i)
        out.i32(0);
    // Sorvik 1200: 24 levels, 14 flags.
    for (float v : {220.f, 5.f, 60.f, 60.f, 60.f, 25.f, 50.f, 200.f, 3.f, 50.f, 50.f, 50.f, 20.f, 40.f, 220.f, 5.f,
                    60.f, 60.f, 90.f, 200.f, 3.f, 50.f, 50.f, 80.f})
        out.f32(v);
    for (int i = 0; i < 14; ++i)
        out.i32(0);
    // Tervalon II: 16 levels, 8 flags, 4 levels, 2 flags.
    for (float v : {45.f, 38.f, 85.f, 70.f}) {
        for (int i = 0; i < 4; ++i)
            out.f32(v);
    }
    for (int i = 0; i < 8; ++i)
        out.i32(0);
    out.f32(45).f32(45).f32(38).f32(38).i32(0).i32(0);
}

QByteArray DefaultFile()
{
    Bytes out;
    // The sum is 600 + 800 + 11 + 13 + 15 = 1439, the same value the first-run test expects.
    out.u32(0x78563412).u32(0x10000010).u32(600 + 800 + 11 + 13 + 15).i32(600).i32(800);
    // Column counts of sets 0, 1, 3, 2, 4; then ten current groups.
    out.i32(11).i32(13).i32(11).i32(24).i32(15);
    for (int i = 0; i < 10; ++i)
        out.i32(0);
    // Twenty group records, each holding five device counts and then 16 empty slots, 212 bytes
    // apiece.
    for (int g = 0; g < 20; ++g) {
        for (int k = 0; k < 5; ++k)
            out.i32(0);
        // Tervalon Pro, Sorvik 8000 (3 slots), Tervalon II (4), Halvendor, Drevan (3).
        for (int slotCount : {3, 3, 4, 3, 3}) {
            for (int s = 0; s < slotCount; ++s)
                AppendEmptySlot(out);
        }
    }
    AppendDefaultSettings(out);
    // Display orders of sets 0, 1, 3, 4.
    for (int count : {11, 13, 11, 15}) {
        for (int i = 0; i < count; ++i)
            out.i32(i);
    }
    // Columns follow in set order 0, 1, 3, 4, 2, which is not the 0, 1, 3, 2, 4 order of the
    // header counts.
    for (int set : {0, 1, 3, 4, 2}) {
        for (const ColumnRow &row : DefaultRows(set))
            AppendColumn(out, row);
    }
    out.repeat(0xFF, 128);
    return out.bytes();
}

// Nine texts and 37 numbers in all. The fourth text, the note, is always empty here, and the type
// code goes out as a raw word.
void AppendDeviceRow(Bytes &out, const DeviceRow &row)
{
    out.text(row.group).text(row.name).text(row.ip).text({}).u32(row.type).text(row.readCommunity);
    out.text({}).text({}).text({}); // SNMPv3 user and passwords
    out.i32(0).i32(0).i32(0).i32(row.snmp).i32(0).text({}); // SNMPv3 numbers 1-3, mode, number 5, write community
    for (int i = 0; i < 8; ++i)
        out.i32(1); // DI normal states
    for (int i = 0; i < 8; ++i)
        out.f32(0); // AI upper, then lower limits
    for (int i = 0; i < 8; ++i)
        out.i32(1); // AI voltage flags, DO settings
    out.i32(0).i32(0).f32(25).f32(20).f32(45).f32(40).i32(0); // two flags, four levels, SNMPv3 number 4
}

// An empty slot is built to measure it (12 bytes), so each group record takes 5 * 4 + 16 * 12 =
// 212 bytes after the 80-byte start: group 0 begins at 80 and group 2 at 504. The result holds
// only while every earlier group record is empty.
qsizetype GroupCountsOffset(int group)
{
    Bytes slot;
    AppendEmptySlot(slot);
    // Five counts, then 3 + 3 + 4 + 3 + 3 empty slots.
    return 80 + group * (5 * 4 + 16 * slot.size());
}

void SetShownWindowSize(QByteArray &file)
{
    // The available screen area less 8 by 34 caps the 800 by 600 window. A 1024 by 768 area leaves
    // 800 by 600, and a 700 by 500 area gives 692 by 466. A QGuiApplication with a primary screen
    // must exist.
    const QSize shown =
        QSize(800, 600).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(8, 34));
    Bytes header;
    // The sum is rebuilt from the capped size, for example 466 + 692 + 39 = 1197.
    header.u32(uint32_t(shown.height() + shown.width() + 11 + 13 + 15)).i32(shown.height()).i32(shown.width());
    // Overwrites bytes 8 to 19 (sum, height, width) in place, and the file keeps its length.
    file.replace(8, 12, header.bytes());
}

} // namespace cfgtest

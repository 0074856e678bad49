/*
 * Builds by hand the bytes of a small configuration file, with something in every part: a header,
 * five device counts and several device slots for each of twenty groups, default settings, display
 * orders, columns, device rows and a closing block of 128 bytes. The counts written for each group
 * agree with the rows appended at the end. While the bytes are written, the offsets of a few
 * fields are saved in SmallFile, so tests can change those exact bytes later.
 */
#include "SmallFile.h"

namespace cfgtest {
namespace {

// One row: name, address and type among text fields and the two community strings, then three runs
// of eight values and a closing set of fixed numbers.
void appendRow(Bytes &out, const QString &name, const QString &ip, uint32_t type)
{
    out.text(QStringLiteral("G")).text(name).text(ip).text(QString()).u32(type).text(QStringLiteral("public"));
    out.text(QString()).text(QString()).text(QString()).i32(0).i32(0).i32(0).i32(1).i32(0);
    out.text(QStringLiteral("private"));
    for (int i = 0; i < 8; ++i)
        out.i32(1);
    for (int i = 0; i < 8; ++i)
        out.f32(0);
    for (int i = 0; i < 8; ++i)
        out.i32(1);
    out.i32(0).i32(0).f32(25).f32(20).f32(45).f32(40).i32(0);
}

// One device entry in a slot, named "dev " followed by its address.
void appendDevice(Bytes &out, const QString &ip)
{
    out.text(QStringLiteral("Hall")).text(QStringLiteral("dev ") + ip).text(ip).text(QStringLiteral("public"));
    out.text(QStringLiteral("private")).u32(300).u32(0x20020101).u8(0).text(QString());
    out.text(QString()).text(QString()).text(QString()).i32(0).i32(0).i32(1).i32(2).i32(0).i32(0);
}

} // namespace

SmallFile BuildSmallFile()
{
    SmallFile file;
    Bytes out;
    // The third header word is written as the sum 480 + 1024 + 2 + 0 + 1 = 1507, with 480 and 1024
    // repeated in the next two words.
    out.u32(0x78563412).u32(0x10000010).u32(480 + 1024 + 2 + 0 + 1).i32(480).i32(1024);
    // Column counts of sets 0, 1, 3, 2, 4.
    out.i32(2).i32(0).i32(1).i32(1).i32(1);
    // Current groups: Orba, Tervalon, IO 2400, Pro, Sorvik 8000, Sorvik 1200, Fenn, II, Halvendor, Drevan.
    for (int g : {3, 0, 19, 2, 5, 7, 1, 0, 4, 9})
        out.i32(g);
    for (int g = 0; g < 20; ++g) {
        // The offset is taken before group 2's counts are written, so it points at the first of
        // its five counts.
        if (g == 2)
            file.groupTwoCounts = out.size();
        // Orba, Tervalon, Fenn, IO 2400, ATS.
        out.i32(g == 2 ? 1 : 0).i32(0).i32(0).i32(g == 19 ? 1 : 0).i32(g == 2 ? 2 : 0);
        // Tervalon Pro.
        for (int s = 0; s < 3; ++s) {
            // Group 2's slot 1 holds an address, the value 2, then a device count of 1, whose
            // offset is saved, and the one device it counts.
            if (g == 2 && s == 1) {
                out.text(QStringLiteral("10.0.0.5")).i32(2);
                file.proSlotCount = out.size();
                out.i32(1);
                appendDevice(out, QStringLiteral("10.0.0.5"));
            } else {
                AppendEmptySlot(out);
            }
        }
        // Sorvik 8000.
        for (int s = 0; s < 3; ++s)
            AppendEmptySlot(out);
        // Tervalon II.
        for (int s = 0; s < 4; ++s) {
            // Group 0's last slot has an empty address, -1, and a count of 2 followed by exactly
            // two devices.
            if (g == 0 && s == 3) {
                out.text(QString()).i32(-1).i32(2);
                appendDevice(out, QStringLiteral("10.0.3.1"));
                appendDevice(out, QStringLiteral("10.0.3.2"));
            } else {
                AppendEmptySlot(out);
            }
        }
        // Halvendor.
        for (int s = 0; s < 3; ++s)
            AppendEmptySlot(out);
        // Drevan.
        for (int s = 0; s < 3; ++s) {
            // Group 19's first slot has an address but a count of 0, so no device follows it.
            if (g == 19 && s == 0)
                out.text(QStringLiteral("fe80::9")).i32(0).i32(0);
            else
                AppendEmptySlot(out);
        }
    }
    AppendDefaultSettings(out);
    // Display orders of sets 0, 1 (none), 3 and 4.
    file.firstOrder = out.size();
    out.i32(1).i32(0).i32(0).i32(0);
    // Columns of sets 0, 1 (none), 3, 4, 2.
    AppendColumn(out, {1, "Group", 120, 0, 0, 0, 0, 0, 0, 1}, 1, 1);
    AppendColumn(out, {41, "Temp", 75, 38, 45, 1, 45, 38, 1, 2}, 0, 2, 1);
    AppendColumn(out, {105, "Temp", 75, 38, 45, 1, 58, 55, 0, 2});
    AppendColumn(out, {303, "source A voltage", 80, 198, 204, 0, 204, 198, 0, 2});
    AppendColumn(out, {267, "Temp", 65, 20, 25, 0, 58, 55, 0, 2});
    // Rows: Orba group 2, ATS group 2, IO 2400 group 19.
    appendRow(out, QStringLiteral("UPS A"), QStringLiteral("10.0.2.1"), 0x10020003);
    appendRow(out, QStringLiteral("ATS A"), QStringLiteral("10.0.2.2"), 0x21080117);
    appendRow(out, QStringLiteral("ATS B"), QStringLiteral("2001:db8::2"), 0x21080117);
    appendRow(out, QStringLiteral("IO"), QStringLiteral("10.0.19.1"), 0x20020301);
    // The file ends with a block of 128 bytes holding 0 to 127.
    for (int i = 0; i < 128; ++i)
        out.u8(uint8_t(i));
    file.bytes = out.bytes();
    return file;
}

} // namespace cfgtest

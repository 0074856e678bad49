/*
 * Finds which optional columns a header line names by searching it for each fixed column name; the
 * name table follows the order of LogColumnFlags::Column.
 */
#include "devlogs/LogColumns.h"

namespace {

constexpr const char *kColumnNames[LogColumnFlags::Count] = {
    "Input Voltage PHASE R", "Input Voltage PHASE S", "Input Voltage PHASE T",
    "Output Voltage PHASE R", "Output Voltage PHASE S", "Output Voltage PHASE T",
    "Battery Capacity", "Battery Runtime", "EMD Temperature", "EMD Humidity",
};

} // namespace

bool detectLogColumns(const QByteArray &line, LogColumnFlags &flags)
{
    bool found = false;
    for (int i = 0; i < LogColumnFlags::Count; ++i)
        if (line.contains(kColumnNames[i])) {
            flags.set[i] = true;
            found = true;
        }
    return found;
}

bool DetectLogColumns(const QString &line, LogColumnFlags &flags)
{
    // toLatin1 turns characters outside Latin-1 into '?', which no column name holds.
    return detectLogColumns(line.toLatin1(), flags);
}

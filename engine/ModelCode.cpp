/*
 * Maps a device's model code to a class number by exact, case-sensitive match against a fixed
 * table of nine codes, and falls back to class 5.
 */
#include "engine/ModelCode.h"

#include <array>
#include <utility>

int ClassifyModelCode(const QString &modelCode)
{
    static const std::array<std::pair<const char16_t *, int>, 9> classes{{
        {u"20020401", 0}, {u"21020401", 0},
        {u"20020301", 1},
        {u"20040001", 2},
        {u"20040101", 3},
        {u"10020003", 4}, {u"20020101", 4}, {u"20020201", 4},
        {u"21080117", 6},
    }};
    for (const auto &[code, modelClass] : classes)
        if (modelCode == QStringView(code))
            return modelClass;
    // Any code not in the table, an empty one included, is class 5.
    return 5;
}

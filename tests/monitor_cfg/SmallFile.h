#pragma once
// A small "Quorlane.cfg" with something in every part, laid out by hand.
#include "CfgGolden.h"

namespace cfgtest {

struct SmallFile
{
    QByteArray bytes;
    // Where some fields lie, for damaging them.
    qsizetype firstOrder = 0;      // the first display-order entry of set 0
    qsizetype groupTwoCounts = 0;  // the five device counts of group 2
    qsizetype proSlotCount = 0;    // the device count of Tervalon Pro group 2, slot 1
};

SmallFile BuildSmallFile();

} // namespace cfgtest

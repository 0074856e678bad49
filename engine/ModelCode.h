#pragma once
// The model class of a device that the SNMP support library's trap receiver
// table calls take: which columns the device's table has.
#include <QString>

// 0 Tervalon IO 2400, 1 Tervalon Pro, 2 Sorvik 8000, 3 Sorvik 1200,
// 4 Tervalon and Tervalon II, 6 ATS, 5 every other code (exact comparison).
int ClassifyModelCode(const QString &modelCode);

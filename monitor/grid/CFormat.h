#pragma once
// Number texts as the C library formats them (halves to even, as the
// devices' own pages show them); Qt's formatter rounds differently.
#include <QString>

QString CFormat(const char *format, double value);

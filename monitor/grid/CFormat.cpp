/*
 * Prints one double through snprintf; output is cut to 63 characters, empty on error.
 */
#include "monitor/grid/CFormat.h"

#include <algorithm>
#include <cstdio>

QString CFormat(const char *format, double value)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, format, value);
    return n < 0 ? QString() : QString::fromLatin1(text, std::min<int>(n, int(sizeof text) - 1));
}

/*
 * Copies at most 63 UTF-16 units of the text into the single static buffer, adds a zero and
 * returns that buffer.
 */
#include "monitor/core/StaticTextBuffer.h"

#include <algorithm>
#include <cstring>

const char16_t *CopyToStaticBuffer(const QString &text)
{
    static char16_t buffer[64];
    const size_t length = std::min<size_t>(size_t(text.size()), std::size(buffer) - 1);
    std::memcpy(buffer, text.utf16(), length * sizeof(char16_t));
    buffer[length] = 0;
    return buffer;
}

#pragma once
// One shared buffer of 64 UTF-16 characters for the controls that keep a
// text pointer instead of a copy (list columns, combo entries).
#include <QString>

// Copies `text` with its terminating zero into the shared buffer, cut to 63
// characters, and returns the buffer. The next call overwrites it. For the
// user-interface thread only.
const char16_t *CopyToStaticBuffer(const QString &text);

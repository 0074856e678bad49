#pragma once
// The files beside the program that start-up takes or will write and may
// not use: the language library, the trap log and the system log, refused
// or, for a log, not to be opened. The system log cannot carry its own, so
// the user is told in boxes at start; what the system log can carry goes
// there too.
#include <QStringList>

// The boxes' texts, one a file; writes the ones the system log can carry
// into it. Call once, after the language library is loaded.
QStringList TellRefusedStartFiles();

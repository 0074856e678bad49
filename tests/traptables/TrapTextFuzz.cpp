/*
 * Feeds one fuzz input to the trap classifier as Latin-1 text cut at the first NUL byte, and halts
 * the process when an accepted result breaks its source's rules. Source 2 goes through the UPS-MIB
 * checks. Source 9 must carry kind 255 and nothing else. Any other source must match its table
 * entry.
 */
#include "TrapTextFuzz.h"

#include "engine/TrapClassifier.h"
#include "engine/TrapTables.h"

#include <QString>

#include <cstring>

namespace {

// __builtin_trap halts the process instead of reporting, so a fuzzer records a broken rule as a
// crash.
void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkTabled(const TrapClassification &result)
{
    require(result.nEventCode && result.cEventKind && result.cSeverity && result.strMessage);
    const TrapTableEntry *entry = FindTrapTableEntry(result.nSource, *result.nEventCode);
    require(entry != nullptr);
    // Fault entries must give kind 3, and all other entries kind 4.
    require(*result.cEventKind == (entry->bFault ? 3 : 4));
    require(*result.cSeverity == entry->nSeverity);
}

void checkUpsMib(const TrapClassification &result)
{
    require(result.cEventKind && *result.cEventKind >= 1 && *result.cEventKind <= 4);
    require(result.strMessage && result.cSeverity);
    // Kinds 3 and 4 carry an alarm code and kinds 1 and 2 do not; a removal (kind 4) always has
    // severity 3.
    require(result.nEventCode.has_value() == (*result.cEventKind >= 3));
    if (*result.cEventKind == 4)
        require(*result.cSeverity == 3);
}

} // namespace

bool fuzzClassifyTrapText(const uint8_t *data, size_t size)
{
    const void *nul = std::memchr(data, 0, size);
    const size_t length = nul ? size_t(static_cast<const uint8_t *>(nul) - data) : size;
    const auto result = ClassifyTrapText(QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(length)));
    if (!result)
        return false;
    require(result->cTrapType == 6);
    if (result->nSource == 2)
        checkUpsMib(*result);
    else if (result->nSource == 9)
        require(result->cEventKind == 255 && !result->strMessage && !result->cSeverity && !result->nEventCode);
    else
        checkTabled(*result);
    return true;
}

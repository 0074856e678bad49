#pragma once
// The texts of a program by string id: from its language library when one
// lies beside the program and holds the id, else from its built-in English
// table. A library made for an older release lacks the newer ids, and an
// empty box says nothing at all.
//
// Loaded once at start-up, then read-only, so any thread may look texts up.
#include "platform/core/OwnFile.h"
#include "platform/lang/StringTable.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

class LanguageStrings
{
public:
    // `program` names the built-in table, resources/strings/<program>.txt.
    explicit LanguageStrings(const QString &program);

    // Loads "0404.Dll" from `folder` (ending in "/") when it exists, else
    // "0804.Dll" when that exists. A library that exists but cannot be read
    // is reported on standard error and leaves the built-in texts in use;
    // so does one that is not for the program to take from beside itself
    // (OpenOwnFile), and refusal() says why. True when a library is in use.
    //
    // The library in use also sets the process's ANSI code page, as the
    // system's code page goes with its language where these programs were
    // first made: Big5 (950) with "0404.Dll", GBK (936) with "0804.Dll",
    // Windows-1252 with the built-in texts. The console and the device
    // monitor load the same library, so the 8-bit texts they pass read alike.
    bool loadLanguageLibrary(const QString &folder);
    bool hasLanguageLibrary() const { return m_library.has_value(); }
    const std::optional<FileRefusal> &refusal() const { return m_refusal; }

    // The whole text, however long.
    QString text(uint16_t id) const;
    // The text as a string loader fills a buffer of `bufferChars`
    // characters: cut to bufferChars - 1.
    QString text(uint16_t id, int bufferChars) const;

private:
    StringTable m_builtIn;
    std::optional<StringTable> m_library;
    std::optional<FileRefusal> m_refusal;
};

} // namespace platform

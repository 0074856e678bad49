/*
 * Builds the texts a program shows. A built-in table comes from the program's resources at
 * construction, and a language library found beside the program can override it id by id.
 * loadLanguageLibrary looks for the listed library names in order and stops at the first that is
 * there, whether or not it can be used. It then sets the process's ANSI code page to match the
 * library taken, or to Windows-1252 when none is in use.
 */
#include "platform/lang/LanguageStrings.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Trace.h"
#include "resources/Resources.h"

#include <QFileInfo>

#include <cstring>

namespace platform {
namespace {

// Far beyond the texts of any language: a larger file is no library.
constexpr qint64 kLargestLibrary = 16 << 20;

// A table that cannot be loaded or parsed is reported and replaced by an empty one, so
// construction never fails and every id then reads as an empty text.
StringTable builtInTable(const QString &program)
{
    resources::initialize();
    QString problem;
    std::optional<StringTable> table = StringTable::load(QStringLiteral(":/strings/%1.txt").arg(program), &problem);
    if (!table) {
        report(lcLang, QStringLiteral("Built-in strings unusable: %1").arg(problem));
        return {};
    }
    return *table;
}

} // namespace

LanguageStrings::LanguageStrings(const QString &program) : m_builtIn(builtInTable(program))
{
}

bool LanguageStrings::loadLanguageLibrary(const QString &folder)
{
    struct Library
    {
        const char *name;
        const char *codePage;
    };
    static constexpr Library libraries[] = {{"0404.Dll", "CP950"}, {"0804.Dll", "CP936"}};
    // Both are cleared before the search, so a later call never keeps a library or a refusal from
    // an earlier one.
    m_library.reset();
    m_refusal.reset();
    const char *codePage = "WINDOWS-1252";
    for (const Library &library : libraries) {
        const QString path = folder + QLatin1String(library.name);
        const QFileInfo there(path);
        // A name that neither exists nor is a link is passed over. A link, even a broken one, goes
        // on to ReadRegularFile to be judged and refused, rather than skipped as if absent.
        if (!there.exists() && !there.isSymLink())
            continue;
        // Every box's text comes from it, and the code page follows: only
        // a file the program may take from beside itself, never a pipe.
        RegularFileRead file = ReadRegularFile(path, kLargestLibrary, FileTrust::BesideProgram);
        QString problem;
        switch (file.outcome) {
        case RegularFileRead::Outcome::Read:
            m_library = StringTable::parse(file.bytes, &problem);
            if (!m_library)
                problem = path + QStringLiteral(", ") + problem;
            break;
        case RegularFileRead::Outcome::Refused:
            m_refusal = file.refusal;
            problem = path + QStringLiteral(": not the user's, root's or the folder owner's plain file");
            break;
        case RegularFileRead::Outcome::Unreadable:
            problem = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(file.error));
            break;
        case RegularFileRead::Outcome::NotRegular:
        case RegularFileRead::Outcome::TooLarge:
            problem = path + QStringLiteral(": not a plain file of a library's size");
            break;
        }
        // Only the first library found is ever tried: loaded or not, the loop ends here. A broken
        // 0404.Dll therefore keeps 0804.Dll from being tried and leaves the code page at
        // Windows-1252.
        if (m_library)
            codePage = library.codePage;
        else
            report(lcLang, QStringLiteral("Language library not used: %1").arg(problem));
        break;
    }
    if (!setAnsiCodePage(codePage))
        report(lcLang, QStringLiteral("Code page %1 unknown to iconv: %2 kept").arg(QLatin1String(codePage),
                                                                                  QLatin1String(ansiCodePage())));
    return hasLanguageLibrary();
}

QString LanguageStrings::text(uint16_t id) const
{
    return m_library && m_library->contains(id) ? m_library->text(id) : m_builtIn.text(id);
}

QString LanguageStrings::text(uint16_t id, int bufferChars) const
{
    // For example, bufferChars 5 gives at most 4 characters, leaving room for a terminating null;
    // a bufferChars of 1 or less gives an empty string.
    return text(id).left(qMax(bufferChars - 1, 0));
}

} // namespace platform

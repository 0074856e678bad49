#include "platform/lang/LanguageStrings.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/core/Trace.h"
#include "resources/Resources.h"

#include <QFileInfo>

namespace platform {
namespace {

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
    m_library.reset();
    const char *codePage = "WINDOWS-1252";
    for (const Library &library : libraries) {
        const QString path = folder + QLatin1String(library.name);
        if (!QFileInfo::exists(path))
            continue;
        QString problem;
        m_library = StringTable::load(path, &problem);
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
    return text(id).left(qMax(bufferChars - 1, 0));
}

} // namespace platform

#include "platform/lang/LanguageStrings.h"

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
    m_library.reset();
    for (const char *name : {"0404.Dll", "0804.Dll"}) {
        const QString path = folder + QLatin1String(name);
        if (!QFileInfo::exists(path))
            continue;
        QString problem;
        m_library = StringTable::load(path, &problem);
        if (!m_library)
            report(lcLang, QStringLiteral("Language library not used: %1").arg(problem));
        break;
    }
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

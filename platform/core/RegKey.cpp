/*
 * Backs RegKey with the registry calls: the constructor opens or creates the key and records
 * whether that worked, and the destructor closes only a key that opened. ReadText first asks for
 * size and type, so a wrong type or oversized value is refused before any buffer is made, then
 * fetches the bytes and lets RegValueText turn them into text.
 */
#include "platform/core/RegKey.h"

#include <QByteArray>

namespace platform {

RegKey::RegKey(const QString &path, HKEY parent, Mode mode)
    : m_open((mode == Mode::Create ? RegCreateKeyEx(parent, path, &m_key) : RegOpenKeyEx(parent, path, &m_key))
             == ERROR_SUCCESS)
{
}

RegKey::~RegKey()
{
    if (m_open)
        RegCloseKey(m_key);
}

std::optional<QString> RegKey::ReadText(const QString &name, qsizetype maxValueBytes) const
{
    RegistryValue value{name, 0, {}};
    DWORD size = 0;
    if (RegQueryValueEx(m_key, name, &value.type, nullptr, &size) != ERROR_SUCCESS || value.type != REG_SZ
        || qsizetype(size) > maxValueBytes)
        return std::nullopt;
    value.data.resize(qsizetype(size));
    if (RegQueryValueEx(m_key, name, &value.type, reinterpret_cast<BYTE *>(value.data.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The second query reports the bytes it actually wrote, which may be fewer than the first one
    // announced.
    value.data.truncate(qsizetype(size));
    return RegValueText(&value, maxValueBytes);
}

bool RegKey::WriteText(const QString &name, const QString &text, bool withNul)
{
    return RegSetValueEx(m_key, name, REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()),
                         DWORD((text.size() + (withNul ? 1 : 0)) * 2))
        == ERROR_SUCCESS;
}

std::optional<QString> RegValueText(const RegistryValue *value, qsizetype maxValueBytes)
{
    if (!value || value->type != REG_SZ || value->data.size() > maxValueBytes)
        return std::nullopt;
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(value->data.constData()), value->data.size() / 2);
    // indexOf gives -1 when there is no NUL, and left(-1) keeps the whole string.
    return text.left(text.indexOf(QChar(u'\0')));
}

} // namespace platform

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
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueEx(m_key, name, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ
        || qsizetype(size) > maxValueBytes)
        return std::nullopt;
    QByteArray buffer(qsizetype(size), '\0');
    if (RegQueryValueEx(m_key, name, &type, reinterpret_cast<BYTE *>(buffer.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer.constData()), size / 2);
    return text.left(text.indexOf(QChar(u'\0')));
}

bool RegKey::WriteText(const QString &name, const QString &text, bool withNul)
{
    return RegSetValueEx(m_key, name, REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()),
                         DWORD((text.size() + (withNul ? 1 : 0)) * 2))
        == ERROR_SUCCESS;
}

} // namespace platform

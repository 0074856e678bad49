/*
 * Wraps one key under HKEY_LOCAL_MACHINE, opened in the constructor and closed in the destructor
 * only if the open succeeded.
 */
#include "notify/NotifyRegistryKey.h"

#include <QByteArray>

using namespace platform;

NotifyRegistryKey::NotifyRegistryKey(const QString &path)
    : m_open(RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, &m_key) == ERROR_SUCCESS)
{
}

NotifyRegistryKey::~NotifyRegistryKey()
{
    if (m_open)
        RegCloseKey(m_key);
}

std::optional<QString> NotifyRegistryKey::Read(const QString &name, qsizetype maxValueBytes) const
{
    DWORD type = 0;
    DWORD size = 0;
    // The first query fetches only type and size, so an oversized or non-text value is refused
    // before any buffer is made.
    if (RegQueryValueEx(m_key, name, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ
        || qsizetype(size) > maxValueBytes)
        return std::nullopt;
    QByteArray buffer(qsizetype(size), '\0');
    if (RegQueryValueEx(m_key, name, &type, reinterpret_cast<BYTE *>(buffer.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Size is in bytes, two per UTF-16 unit; with no terminator indexOf gives -1 and left(-1)
    // keeps the whole text.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer.constData()), size / 2);
    return text.left(text.indexOf(QChar(u'\0')));
}

bool NotifyRegistryKey::Write(const QString &name, const QString &text)
{
    // Writes size()*2 bytes, the text without a terminator.
    return RegSetValueEx(m_key, name, REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()),
                         DWORD(text.size() * 2)) == ERROR_SUCCESS;
}

#pragma once

#include "platform/core/Registry.h"

#include <QString>

#include <optional>

namespace platform {

// A registry key, closed however the caller leaves, with its REG_SZ values
// read and written as text. A key that did not open reads nothing and
// refuses every write.
class RegKey
{
public:
    enum class Mode { Open, Create };

    explicit RegKey(const QString &path, HKEY parent = HKEY_LOCAL_MACHINE, Mode mode = Mode::Open);
    ~RegKey();
    RegKey(const RegKey &) = delete;
    RegKey &operator=(const RegKey &) = delete;

    bool IsOpen() const { return m_open; }
    HKEY Handle() const { return m_key; }

    // Nothing when the value is missing, not text, or larger than
    // `maxValueBytes`; text after an embedded terminator is dropped.
    std::optional<QString> ReadText(const QString &name, qsizetype maxValueBytes) const;
    // Stored without a terminator unless `withNul`.
    bool WriteText(const QString &name, const QString &text, bool withNul = false);

private:
    HKEY m_key = 0;
    bool m_open;
};

// A value as ReadText reads it: nothing when it is missing (null), not
// text, or larger than `maxValueBytes`; text after an embedded terminator
// is dropped.
std::optional<QString> RegValueText(const RegistryValue *value, qsizetype maxValueBytes);

} // namespace platform

#pragma once

#include "platform/core/Registry.h"

#include <QString>

#include <optional>

// One of the notification settings keys under HKEY_LOCAL_MACHINE, closed
// however the caller leaves.
class NotifyRegistryKey
{
public:
    explicit NotifyRegistryKey(const QString &path);
    ~NotifyRegistryKey();
    NotifyRegistryKey(const NotifyRegistryKey &) = delete;
    NotifyRegistryKey &operator=(const NotifyRegistryKey &) = delete;

    bool IsOpen() const { return m_open; }

    // Nothing when the value is missing, not text, or larger than
    // `maxValueBytes`; text after an embedded terminator is dropped.
    std::optional<QString> Read(const QString &name, qsizetype maxValueBytes) const;
    bool Write(const QString &name, const QString &text);

private:
    platform::HKEY m_key = 0;
    bool m_open;
};

#pragma once
// TEMPORARY stand-ins for platform/core's lock and code page until they land
// on main; removed at that merge.
#include <QByteArray>
#include <QString>
#include <mutex>

namespace platform {

class CriticalSection
{
public:
    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

class CAutoCriticalSection
{
public:
    explicit CAutoCriticalSection(CriticalSection *lock) : m_held(lock) { m_held->Enter(); }
    ~CAutoCriticalSection() { m_held->Leave(); }

private:
    CriticalSection *m_held;
};

inline QByteArray toAnsi(const QString &text) { return text.toLatin1(); }
inline QString fromAnsi(const QByteArray &bytes) { return QString::fromLatin1(bytes); }

} // namespace platform

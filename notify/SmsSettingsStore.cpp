#include "notify/SmsSettingsStore.h"

#include "platform/core/Registry.h"

#include <optional>
#include <vector>

using namespace platform;

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Tollary_Velmora\\SMS");

// Closes the key however the caller leaves.
class SmsKey
{
public:
    SmsKey() : m_open(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, &m_key) == ERROR_SUCCESS) {}
    ~SmsKey()
    {
        if (m_open)
            RegCloseKey(m_key);
    }
    SmsKey(const SmsKey &) = delete;
    SmsKey &operator=(const SmsKey &) = delete;

    bool IsOpen() const { return m_open; }

    // The value read into a zero-filled buffer of `bufferBytes`; nothing
    // when it is missing, not text, or larger than the buffer.
    std::optional<QString> Read(const QString &name, DWORD bufferBytes) const
    {
        std::vector<BYTE> buffer(bufferBytes, 0);
        DWORD size = bufferBytes;
        DWORD type = 0;
        if (RegQueryValueEx(m_key, name, &type, buffer.data(), &size) != ERROR_SUCCESS || type != REG_SZ)
            return std::nullopt;
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer.data()), size / 2);
        return text.left(text.indexOf(QChar(u'\0')));
    }

    bool Write(const QString &name, const QString &text)
    {
        return RegSetValueEx(m_key, name, REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()),
                             DWORD(text.size() * 2)) == ERROR_SUCCESS;
    }

private:
    HKEY m_key = 0;
    bool m_open;
};

} // namespace

bool LoadSmsSettings(SmsSettings &settings, const QString &enableWord)
{
    const SmsKey key;
    if (!key.IsOpen())
        return false;
    const std::optional<QString> authentication = key.Read(QStringLiteral("Authentication"), 64);
    settings.authentication = authentication == QStringLiteral("Enable") || authentication == QStringLiteral("enable");
    if (const std::optional<QString> pin = key.Read(QStringLiteral("Pin Code"), 256))
        settings.pin = *pin;
    const std::optional<QString> list = key.Read(QStringLiteral("RecvList"), DWORD(kRecvListMaxBytes));
    settings.receivers = list ? ParseRecvList(*list, enableWord) : QList<PhoneSet>();
    return true;
}

bool SaveSmsPinSettings(bool authentication, const QString &pin)
{
    SmsKey key;
    return key.IsOpen()
        && key.Write(QStringLiteral("Authentication"), authentication ? QStringLiteral("Enable") : QStringLiteral("Disable"))
        && key.Write(QStringLiteral("Pin Code"), pin);
}

bool SaveRecvList(const QList<PhoneSet> &receivers, const QString &enableWord, const QString &disableWord)
{
    // A value that the reader would refuse must not replace a good one.
    const QString value = FormatRecvList(receivers, enableWord, disableWord);
    if (value.size() * 2 > kRecvListMaxBytes)
        return false;
    SmsKey key;
    return key.IsOpen() && key.Write(QStringLiteral("RecvList"), value);
}

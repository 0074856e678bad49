#include "notify/SmsSettingsStore.h"

#include "notify/NotifyRegistryKey.h"

#include <optional>

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Tollary_Velmora\\SMS");

} // namespace

bool LoadSmsSettings(SmsSettings &settings, const QString &enableWord)
{
    const NotifyRegistryKey key(kKey);
    if (!key.IsOpen())
        return false;
    const std::optional<QString> authentication = key.Read(QStringLiteral("Authentication"), 64);
    settings.authentication = authentication == QStringLiteral("Enable") || authentication == QStringLiteral("enable");
    if (const std::optional<QString> pin = key.Read(QStringLiteral("Pin Code"), 256))
        settings.pin = *pin;
    const std::optional<QString> list = key.Read(QStringLiteral("RecvList"), kRecvListMaxBytes);
    settings.receivers = list ? ParseRecvList(*list, enableWord) : QList<PhoneSet>();
    return true;
}

bool SaveSmsPinSettings(bool authentication, const QString &pin)
{
    NotifyRegistryKey key(kKey);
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
    NotifyRegistryKey key(kKey);
    return key.IsOpen() && key.Write(QStringLiteral("RecvList"), value);
}

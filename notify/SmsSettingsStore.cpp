/*
 * Each function opens the SMS key for itself. Loading reads the three values within size limits
 * and parses the receiver list; saving writes them back as text.
 */
#include "notify/SmsSettingsStore.h"

#include "platform/core/RegKey.h"

#include <optional>

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Tollary_Velmora\\SMS");

} // namespace

bool LoadSmsSettings(SmsSettings &settings, const QString &enableWord)
{
    const platform::RegKey key(kKey);
    if (!key.IsOpen())
        return false;
    const std::optional<QString> authentication = key.ReadText(QStringLiteral("Authentication"), 64);
    // A value that cannot be read compares unequal to both words, so it reads as off.
    settings.authentication = authentication == QStringLiteral("Enable") || authentication == QStringLiteral("enable");
    if (const std::optional<QString> pin = key.ReadText(QStringLiteral("Pin Code"), 256))
        settings.pin = *pin;
    const std::optional<QString> list = key.ReadText(QStringLiteral("RecvList"), kRecvListMaxBytes);
    // A missing or over-long list clears the receivers rather than keeping the old ones.
    settings.receivers = list ? ParseRecvList(*list, enableWord) : QList<PhoneSet>();
    return true;
}

bool SaveSmsPinSettings(bool authentication, const QString &pin)
{
    platform::RegKey key(kKey);
    // The writes short-circuit: when writing "Authentication" fails, "Pin Code" is not written.
    return key.IsOpen()
        && key.WriteText(QStringLiteral("Authentication"), authentication ? QStringLiteral("Enable") : QStringLiteral("Disable"))
        && key.WriteText(QStringLiteral("Pin Code"), pin);
}

bool SaveRecvList(const QList<PhoneSet> &receivers, const QString &enableWord, const QString &disableWord)
{
    // A value that the reader would refuse must not replace a good one.
    const QString value = FormatRecvList(receivers, enableWord, disableWord);
    if (value.size() * 2 > kRecvListMaxBytes)
        return false;
    platform::RegKey key(kKey);
    return key.IsOpen() && key.WriteText(QStringLiteral("RecvList"), value);
}

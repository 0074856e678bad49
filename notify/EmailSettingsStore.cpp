#include "notify/EmailSettingsStore.h"

#include "notify/NotifyRegistryKey.h"

#include <QStringList>

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Tollary_Velmora\\E-Mail");

// A mail value must fit its buffer with room left for the terminator.
constexpr qsizetype kSettingValueBytes = kMailSettingMaxBytes - 2;
constexpr qsizetype kListValueBytes = kMailRecvListMaxBytes - 2;

QString field(QString text)
{
    text.remove(QLatin1Char('^'));
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

QString FormatMailRecvList(const std::vector<RecvAccountSet> &receivers, const QString &enableWord,
                           const QString &disableWord)
{
    if (receivers.empty())
        return QStringLiteral("  ");
    QString value;
    for (const RecvAccountSet &r : receivers) {
        const int severity = r.m_cMinSeverity == 5 || r.m_cMinSeverity == 4 ? r.m_cMinSeverity : 3;
        value += field(r.m_strAddress) + u'^' + QString::number(severity) + u'^' + field(r.m_strSubject) + u'^'
                 + field(r.m_nEnabled ? enableWord : disableWord) + u'^';
    }
    return value;
}

std::vector<RecvAccountSet> ParseMailRecvList(const QString &value, const QString &enableWord)
{
    std::vector<RecvAccountSet> receivers;
    if (value.size() * 2 + 2 > kMailRecvListMaxBytes)
        return receivers;
    const QStringList pieces = value.split(QLatin1Char('^'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 4 <= pieces.size(); i += 4) {
        RecvAccountSet r;
        r.m_strAddress = pieces.at(i);
        const int severity = pieces.at(i + 1).at(0).unicode() - u'0';
        r.m_cMinSeverity = uint8_t(severity >= 3 && severity <= 5 ? severity : 3);
        r.m_strSubject = pieces.at(i + 2);
        r.m_nEnabled = pieces.at(i + 3) == enableWord ? 1 : 0;
        receivers.push_back(r);
    }
    return receivers;
}

bool LoadEmailSettings(EmailSettings &settings, const QString &enableWord)
{
    const NotifyRegistryKey key(kKey);
    if (!key.IsOpen())
        return false;
    settings.authentication = key.Read(QStringLiteral("Authentication"), kSettingValueBytes) == QStringLiteral("Enable");
    const std::pair<const char *, QString *> texts[] = {
        {"User", &settings.user},           {"Password", &settings.password},
        {"Mail Server", &settings.server},  {"Sender", &settings.senderName},
        {"Sender Address", &settings.senderAddress}, {"SMTP port", &settings.port},
    };
    for (const auto &[name, member] : texts)
        if (const std::optional<QString> text = key.Read(QString::fromLatin1(name), kSettingValueBytes))
            *member = *text;
    const std::optional<QString> list = key.Read(QStringLiteral("RecvList"), kListValueBytes);
    settings.receivers = list ? ParseMailRecvList(*list, enableWord) : std::vector<RecvAccountSet>();
    return true;
}

bool SaveEmailSettings(const EmailSettings &settings)
{
    NotifyRegistryKey key(kKey);
    return key.IsOpen()
        && key.Write(QStringLiteral("Authentication"),
                     settings.authentication ? QStringLiteral("Enable") : QStringLiteral("Disable"))
        && key.Write(QStringLiteral("User"), settings.user) && key.Write(QStringLiteral("Password"), settings.password)
        && key.Write(QStringLiteral("SMTP port"), settings.port)
        && key.Write(QStringLiteral("Mail Server"), settings.server)
        && key.Write(QStringLiteral("Sender"), settings.senderName)
        && key.Write(QStringLiteral("Sender Address"), settings.senderAddress);
}

bool SaveMailRecvList(const std::vector<RecvAccountSet> &receivers, const QString &enableWord,
                      const QString &disableWord)
{
    const QString value = FormatMailRecvList(receivers, enableWord, disableWord);
    if (value.size() * 2 + 2 > kMailRecvListMaxBytes)
        return false;
    NotifyRegistryKey key(kKey);
    return key.IsOpen() && key.Write(QStringLiteral("RecvList"), value);
}

std::optional<platform::SmtpLogin> ReadNtlmLogin()
{
    const NotifyRegistryKey key(kKey);
    if (!key.IsOpen())
        return std::nullopt;
    platform::SmtpLogin login;
    if (key.Read(QStringLiteral("Authentication"), kListValueBytes) == QStringLiteral("Enable")) {
        login.user = key.Read(QStringLiteral("User"), kListValueBytes).value_or(QString());
        login.password = key.Read(QStringLiteral("Password"), kListValueBytes).value_or(QString());
    }
    return login;
}

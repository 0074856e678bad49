/*
 * Reads and writes the e-mail settings as texts under one registry key, and turns the receiver
 * list into one "^"-separated text and back. The single values go through LoadEmailSettings and
 * SaveEmailSettings. The list is written apart by SaveMailRecvList via FormatMailRecvList and read
 * via ParseMailRecvList, both held to the same byte limit.
 */
#include "notify/EmailSettingsStore.h"

#include "platform/core/RegKey.h"

#include <QStringList>

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Tollary_Velmora\\E-Mail");

// A mail value must fit its buffer with room left for the terminator.
constexpr qsizetype kSettingValueBytes = kMailSettingMaxBytes - 2;
constexpr qsizetype kListValueBytes = kMailRecvListMaxBytes - 2;

// An empty result becomes " " so the parser, which skips empty pieces, still finds four pieces per
// receiver; "^" alone gives " ".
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
        // Any minimum other than 4 or 5 is written as 3, a digit the parser keeps.
        const int severity = r.m_cMinSeverity == 5 || r.m_cMinSeverity == 4 ? r.m_cMinSeverity : 3;
        value += field(r.m_strAddress) + u'^' + QString::number(severity) + u'^' + field(r.m_strSubject) + u'^'
                 + field(r.m_nEnabled ? enableWord : disableWord) + u'^';
    }
    return value;
}

std::vector<RecvAccountSet> ParseMailRecvList(const QString &value, const QString &enableWord)
{
    std::vector<RecvAccountSet> receivers;
    // The same limit SaveMailRecvList checks: 720 characters need 720*2+2 = 1442 bytes, over 1440,
    // so no receivers.
    if (value.size() * 2 + 2 > kMailRecvListMaxBytes)
        return receivers;
    const QStringList pieces = value.split(QLatin1Char('^'), Qt::SkipEmptyParts);
    // Example: "a@b^5^Alarm-DN-^On^" gives the pieces a@b, 5, Alarm-DN-, On and one receiver of
    // minimum 5, enabled when enableWord is "On"; one to three leftover pieces are ignored.
    for (qsizetype i = 0; i + 4 <= pieces.size(); i += 4) {
        RecvAccountSet r;
        r.m_strAddress = pieces.at(i);
        // Pieces are never empty after the split, so at(0) exists; only the first character
        // counts, so "45" reads as 4.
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
    const platform::RegKey key(kKey);
    if (!key.IsOpen())
        return false;
    // A missing value gives an empty optional, which compares unequal, so authentication is off.
    settings.authentication = key.ReadText(QStringLiteral("Authentication"), kSettingValueBytes) == QStringLiteral("Enable");
    const std::pair<const char *, QString *> texts[] = {
        {"User", &settings.user},           {"Password", &settings.password},
        {"Mail Server", &settings.server},  {"Sender", &settings.senderName},
        {"Sender Address", &settings.senderAddress}, {"SMTP port", &settings.port},
    };
    // The table pairs each name with its member, so one loop reads all six.
    for (const auto &[name, member] : texts)
        if (const std::optional<QString> text = key.ReadText(QString::fromLatin1(name), kSettingValueBytes))
            *member = *text;
    const std::optional<QString> list = key.ReadText(QStringLiteral("RecvList"), kListValueBytes);
    // A missing or unreadable list empties the receivers rather than keeping the old ones.
    settings.receivers = list ? ParseMailRecvList(*list, enableWord) : std::vector<RecvAccountSet>();
    return true;
}

bool SaveEmailSettings(const EmailSettings &settings)
{
    platform::RegKey key(kKey);
    // The writes run in order and stop at the first failure, leaving those already written in
    // place.
    return key.IsOpen()
        && key.WriteText(QStringLiteral("Authentication"),
                     settings.authentication ? QStringLiteral("Enable") : QStringLiteral("Disable"))
        && key.WriteText(QStringLiteral("User"), settings.user) && key.WriteText(QStringLiteral("Password"), settings.password)
        && key.WriteText(QStringLiteral("SMTP port"), settings.port)
        && key.WriteText(QStringLiteral("Mail Server"), settings.server)
        && key.WriteText(QStringLiteral("Sender"), settings.senderName)
        && key.WriteText(QStringLiteral("Sender Address"), settings.senderAddress);
}

bool SaveMailRecvList(const std::vector<RecvAccountSet> &receivers, const QString &enableWord,
                      const QString &disableWord)
{
    const QString value = FormatMailRecvList(receivers, enableWord, disableWord);
    // Checked before the key is opened, so a list ParseMailRecvList would reject never replaces
    // the stored one.
    if (value.size() * 2 + 2 > kMailRecvListMaxBytes)
        return false;
    platform::RegKey key(kKey);
    return key.IsOpen() && key.WriteText(QStringLiteral("RecvList"), value);
}

std::optional<platform::SmtpLogin> ReadNtlmLogin()
{
    const platform::RegKey key(kKey);
    if (!key.IsOpen())
        return std::nullopt;
    platform::SmtpLogin login;
    // User and password become empty texts when their values cannot be read.
    if (key.ReadText(QStringLiteral("Authentication"), kListValueBytes) == QStringLiteral("Enable")) {
        login.user = key.ReadText(QStringLiteral("User"), kListValueBytes).value_or(QString());
        login.password = key.ReadText(QStringLiteral("Password"), kListValueBytes).value_or(QString());
    }
    return login;
}

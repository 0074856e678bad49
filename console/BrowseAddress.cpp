#include "console/BrowseAddress.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/core/AddressText.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/ShellService.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype kMaxWebAddress = 127;

bool isIPv4Literal(const QString &text)
{
    static const QRegularExpression dotted(QStringLiteral(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)"));
    const QRegularExpressionMatch match = dotted.match(text);
    if (!match.hasMatch())
        return false;
    for (int part = 1; part <= 4; ++part)
        if (match.captured(part).toInt() > 255)
            return false;
    return true;
}

// Hexadecimal groups, colons and an embedded IPv4 tail only: no brackets,
// port or zone, which a web address would read differently.
bool isIPv6Literal(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[0-9A-Fa-f:.]+$)"));
    platform::Ipv6Bytes bytes;
    return plain.match(text).hasMatch() && platform::parseIPv6Address(text, &bytes);
}

} // namespace

std::optional<QString> BrowseAddressOf(const QString &address)
{
    QString web;
    if (isIPv4Literal(address))
        web = QStringLiteral("http://") + address;
    else if (isIPv6Literal(address))
        web = QStringLiteral("http://[") + address + QLatin1Char(']');
    else
        return std::nullopt;
    if (web.size() > kMaxWebAddress)
        return std::nullopt;
    return web;
}

void OpenBrowseAddress(const QString &web)
{
    // The text is made now: the box may come after the view that asked has gone.
    const QString text = LoadLangString(IDS_NO_BROWSER).arg(web);
    platform::shell().openOrTell(web, [text] { platform::MessageBox(0, text, QString(), MB_OK | MB_ICONEXCLAMATION); });
}

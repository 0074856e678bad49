#include "monitor/core/OpenWebPage.h"

#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/ShellService.h"

void OpenDeviceWebPage(const QString &url)
{
    // The text is made now: the box may come after the page that asked has gone.
    const QString text = LoadLangString2(IDS_WEB_NO_BROWSER).arg(url);
    platform::shell().openOrTell(url, [text] { platform::MessageBox(0, text, QString(), MB_OK | MB_ICONEXCLAMATION); });
}

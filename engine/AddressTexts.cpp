#include "engine/AddressTexts.h"

#include "platform/core/AnsiCodePage.h"

WPARAM AddressTexts::put(const QString &address)
{
    const std::string &text = *m_texts.insert(platform::toAnsi(address).toStdString()).first;
    return reinterpret_cast<WPARAM>(text.c_str());
}

QString AddressTexts::textOf(WPARAM wParam)
{
    // 8-bit and NUL-terminated, as the message has always carried it.
    return wParam ? platform::fromAnsi(QByteArray(reinterpret_cast<const char *>(wParam))) : QString();
}

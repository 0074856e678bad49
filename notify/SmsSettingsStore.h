#pragma once
// The SMS settings in the registry key HKLM "SOFTWARE\Tollary_Velmora\SMS":
// "Authentication" ("Enable"/"Disable"), "Pin Code" and "RecvList", each a
// REG_SZ without its terminating NUL.
#include "notify/SmsReceivers.h"

#include <QList>
#include <QString>

struct SmsSettings
{
    bool authentication = false;  // unlock the SIM card with the PIN
    QString pin;
    QList<PhoneSet> receivers;
};

// Reads the three values into `settings`: authentication is on only for
// "Enable" or "enable"; a "Pin Code" that cannot be read leaves the PIN as
// it was; the receivers are replaced (none from a "RecvList" over 8,192
// bytes). False, and nothing changed, when the key cannot be opened.
bool LoadSmsSettings(SmsSettings &settings, const QString &enableWord);

// False when the key cannot be opened or a value not written; a receiver
// list too large to be read back is not written.
bool SaveSmsPinSettings(bool authentication, const QString &pin);
bool SaveRecvList(const QList<PhoneSet> &receivers, const QString &enableWord, const QString &disableWord);

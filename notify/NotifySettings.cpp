/*
 * Each settings copy is a function-local static, made once on first use whichever thread asks
 * first.
 */
#include "notify/NotifySettings.h"

LockedValue<SmsState> &TheSmsSettings()
{
    static LockedValue<SmsState> settings;
    return settings;
}

LockedValue<EmailSettings> &TheEmailSettings()
{
    static LockedValue<EmailSettings> settings;
    return settings;
}

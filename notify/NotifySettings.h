#pragma once
// The settings the notification paths read, one copy each, written by the
// settings dialogs on the GUI thread and read whole, under a lock, by the
// notification thread and its workers.
#include "notify/EmailSettingsStore.h"
#include "notify/LockedValue.h"
#include "notify/SmsSender.h"
#include "notify/SmsSettingsStore.h"

struct SmsState
{
    SmsSettings settings;
    SmsModemStatus modem;  // as the last probe found it
};

LockedValue<SmsState> &TheSmsSettings();
LockedValue<EmailSettings> &TheEmailSettings();

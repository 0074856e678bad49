#pragma once
// What the settings dialogs hand the notification thread, as owned payloads
// of WM_SEND_TEST_SMS and WM_SEND_TEST_MAIL.
#include "platform/core/MessageIds.h"
#include "platform/core/WinTypes.h"

#include <QString>

struct TestSmsRequest
{
    QString text;
    QString phone;
};

struct TestMailRequest
{
    QString subject;
    QString receiver;
    HWND replyTo = 0;  // gets WM_TEST_MAIL_DONE when the test has ended
};

// To the e-mail settings dialog: its test mail has ended (no parameters).
constexpr UINT WM_TEST_MAIL_DONE = WM_APP + 33;

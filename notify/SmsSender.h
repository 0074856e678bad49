#pragma once
// Sending short messages through the GSM modem in PDU mode: one
// "AT+CMGS" dialogue per part, each checked, for the test message and for
// every receiver of an event.
#include "notify/SmsReceivers.h"
#include "notify/SmsText.h"
#include "platform/core/SerialPort.h"

#include <QList>
#include <QString>
#include <vector>

// The modem as the main frame last heard of it.
struct SmsModemStatus
{
    int port = 0;           // COM number, 0 = no modem
    bool simLocked = true;  // nothing is sent before the first report
};

enum class SmsSendStatus {
    Sent,        // the modem took every part ("+CMGS: <mr>", OK)
    NoModem,     // no modem, or its SIM card is locked: nothing was written
    BadMessage,  // the number is not 1 to 20 digits, or a part does not fit
    PortFailure, // the command could not be written
    NoPrompt,    // the modem did not ask for the message; the dialogue was cancelled
    Refused,     // ERROR, +CMS ERROR or +CME ERROR
    NoAnswer,    // the message went out, but the modem never said whether it was sent
};

struct SmsSendResult
{
    SmsSendStatus status = SmsSendStatus::Sent;
    int errorCode = -1;  // the number of a +CMS/+CME ERROR
    int partsSent = 0;
    int parts = 0;
};

// One message text to one number, cut into parts; the parts after a
// failed one are not sent. A failure goes to "sms.log" with the reply.
SmsSendResult SendSmsText(platform::CSerialPort &port, const QString &text, const QString &phone);

// The test message of the settings dialog.
SmsSendResult SendSms(platform::CSerialPort &port, const SmsModemStatus &modem, const QString &text,
                      const QString &phone);

struct SmsDelivery
{
    PhoneSet receiver;
    SmsSendResult result;
};

// The event to every enabled receiver on duty at the event's hour whose
// minimum severity the event reaches, in list order. Empty when there is
// no modem, its SIM card is locked, or no receiver gets the event.
std::vector<SmsDelivery> SendEventSms(platform::CSerialPort &port, const SmsModemStatus &modem,
                                      const QList<PhoneSet> &receivers, const SmsEvent &event);

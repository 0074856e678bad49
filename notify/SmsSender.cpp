/*
 * SendEventSms picks the receivers an event reaches, and SendSms takes the test message. Both stop
 * when the modem is absent or locked, then go through SendSmsText, which runs sendPart on each
 * part until one fails. sendPart sends "AT+CMGS=<n>", waits for "> ", writes the PDU with Ctrl-Z
 * and awaits the final result.
 */
#include "notify/SmsSender.h"

#include "notify/SmsLog.h"
#include "notify/SmsModemIo.h"
#include "notify/SmsPdu.h"

using platform::CSerialPort;

namespace {

constexpr size_t kDrain = 799;
constexpr uint32_t kPromptWait = 5000;
// Networks take seconds to accept a message.
constexpr uint32_t kSubmitWait = 15000;
constexpr char kCtrlZ = 0x1A;
constexpr char kEscape = 0x1B;

// The error code and the "sms.log" entry come only from a given reply; port write failures and bad
// messages carry neither.
SmsSendResult failed(SmsSendStatus status, const ModemReply *reply = nullptr)
{
    SmsSendResult result{status};
    if (reply) {
        result.errorCode = reply->ErrorCode();
        if (std::optional<SmsLog> log = SmsLog::Open())
            log->Write(QStringLiteral("Send Short Message Fail ! Data="), reply->Data());
    }
    return result;
}

bool refusal(const ModemReply &reply)
{
    return reply.Finished() && reply.Result() != ModemResult::Ok;
}

SmsSendResult sendPart(CSerialPort &port, const QString &part, const QString &phone)
{
    const std::optional<SmsPdu> pdu = CSmsPdu::Compose(part, phone);
    if (!pdu)
        return failed(SmsSendStatus::BadMessage);
    // Drops what the modem said earlier, so an old OK or ERROR cannot be taken for this command's
    // answer.
    DrainModem(port, kDrain);
    const QByteArray command = "AT+CMGS=" + QByteArray::number(pdu->tpduLength) + '\r';
    if (port.Write(command) != size_t(command.size()))
        return failed(SmsSendStatus::PortFailure);

    ModemReply prompt(kDrain);
    AwaitModem(port, prompt, kPromptWait, [](const ModemReply &r) { return r.Prompt(); });
    if (!prompt.Prompt()) {
        // A final result code in place of the prompt is reported as Refused with its error code,
        // and no Escape is written.
        if (refusal(prompt))
            return failed(SmsSendStatus::Refused, &prompt);
        // Leaves the modem's message input, should the prompt come late.
        port.Write(QByteArray(1, kEscape));
        return failed(SmsSendStatus::NoPrompt, &prompt);
    }
    // Ctrl-Z ends the PDU and tells the modem to send it.
    const QByteArray message = pdu->text + kCtrlZ;
    if (port.Write(message) != size_t(message.size())) {
        // Escape cancels the message input that the prompt opened, so the modem does not keep
        // waiting for the rest of the PDU.
        port.Write(QByteArray(1, kEscape));
        return failed(SmsSendStatus::PortFailure);
    }
    ModemReply answer(kDrain);
    AwaitModem(port, answer, kSubmitWait);
    if (answer.Result() == ModemResult::Ok)
        return {SmsSendStatus::Sent};
    return failed(answer.Finished() ? SmsSendStatus::Refused : SmsSendStatus::NoAnswer, &answer);
}

bool usable(const SmsModemStatus &modem)
{
    return modem.port != 0 && !modem.simLocked;
}

} // namespace

SmsSendResult SendSmsText(CSerialPort &port, const QString &text, const QString &phone)
{
    const QStringList parts = SplitSmsText(text);
    SmsSendResult result;
    for (const QString &part : parts) {
        const SmsSendResult sent = sendPart(port, part, phone);
        if (sent.status != SmsSendStatus::Sent) {
            result.status = sent.status;
            result.errorCode = sent.errorCode;
            break;
        }
        ++result.partsSent;
    }
    // parts counts every part, even after a failure: with 3 parts and the second refused,
    // partsSent is 1 and parts is 3.
    result.parts = int(parts.size());
    return result;
}

SmsSendResult SendSms(CSerialPort &port, const SmsModemStatus &modem, const QString &text, const QString &phone)
{
    if (!usable(modem))
        return {SmsSendStatus::NoModem};
    return SendSmsText(port, text, phone);
}

std::vector<SmsDelivery> SendEventSms(CSerialPort &port, const SmsModemStatus &modem,
                                      const QList<PhoneSet> &receivers, const SmsEvent &event)
{
    std::vector<SmsDelivery> deliveries;
    if (!usable(modem))
        return deliveries;
    // The hour is the time's leading number, so "14:30:00" gives 14.
    const int hour = LeadingNumber(event.time);
    for (const PhoneSet &receiver : receivers) {
        if (!receiver.m_nEnable
            || !IsOnDuty(LeadingNumber(receiver.m_strDutyFrom), LeadingNumber(receiver.m_strDutyTo), hour)
            || event.severity < receiver.m_nMinSeverity)
            continue;
        const QString text = EventSmsText(receiver.m_strTemplate, event);
        deliveries.push_back({receiver, SendSmsText(port, text, receiver.m_strPhone)});
    }
    return deliveries;
}

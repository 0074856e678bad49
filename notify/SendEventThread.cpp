#include "notify/SendEventThread.h"

#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/SystemLog.h"
#include "engine/TrapReceiverThread.h"
#include "notify/EventMailError.h"
#include "notify/EventMailText.h"
#include "notify/EventPopup.h"
#include "notify/NotifyRequests.h"
#include "notify/NotifySettings.h"
#include "notify/SmsLog.h"
#include "notify/SmsModem.h"
#include "platform/core/MessagePayload.h"
#include "platform/core/MessageTarget.h"
#include "platform/smtp/MailCascade.h"

using namespace platform;

namespace {

// The box comes to the front, as the operator may be in another program.
constexpr UINT kSetForeground = 0x00010000;

SmsEvent smsEvent(const TrapSet &event)
{
    return {event.m_strName, event.m_strIP, event.m_strDate, event.m_strTime, event.m_strMessage, event.m_cSeverity};
}

MailSettings mailSettings(const EmailSettings &s)
{
    MailSettings m;
    m.authenticate = s.authentication;
    m.user = s.user;
    m.password = s.password;
    m.server = s.server;
    m.senderName = s.senderName;
    m.senderAddress = s.senderAddress;
    m.port = s.port;
    return m;
}

// A failure of the second or third kit, in words for the system log.
QString laterKitFailure(const MailOutcome &outcome)
{
    switch (outcome.step) {
    case MailStep::NtlmLoginUnavailable: return LoadLangString(IDS_REGISTRY_FAIL);
    case MailStep::PlainKitConnectFailed: return LoadLangString(IDS_MAIL_CONNECT_FAILED) + outcome.plainKitResponse;
    case MailStep::PlainKitSendFailed: return LoadLangString(IDS_MAIL_SEND_FAILED) + outcome.plainKitResponse;
    default: return QString();
    }
}

// With a login asked for, the operator learns whenever it did not reach
// the server, and why, and when the mail itself went out in clear.
QStringList loginAndEncryptionNotes(const MailOutcome &outcome)
{
    QStringList notes;
    if (outcome.ntlmKitError == SmtpError::LoginNeedsTls)
        notes << LoadLangString(IDS_MAIL_LOGIN_NEEDS_TLS);
    else if (outcome.loginSkipped == LoginSkip::NotOffered)
        notes << LoadLangString(IDS_MAIL_LOGIN_NOT_OFFERED);
    else if (outcome.loginSkipped == LoginSkip::KitHasNone)
        notes << LoadLangString(IDS_MAIL_LOGIN_NOT_GIVEN);
    if (outcome.sent() && outcome.sentInClear)
        notes << LoadLangString(IDS_MAIL_SENT_IN_CLEAR);
    return notes;
}

void logEncryption(const QString &receiver, const QStringList &notes)
{
    for (const QString &note : notes)
        WriteSystemLog(receiver, note, kSysLogPageText, 0);
}

// The notes under a box's text, each on its own line.
QString withNotes(QString text, const QStringList &notes)
{
    for (const QString &note : notes)
        text += u'\n' + note.trimmed();
    return text;
}

// The first kit's error in words, and why the server's certificate was
// refused when that is known.
struct FirstKitFailure
{
    QString error;
    QString reason;
};

FirstKitFailure firstKitFailure(const ECSmtp &error)
{
    FirstKitFailure failure{TranslateSmtpError(QString::fromLatin1(error.DescribeError())), {}};
    switch (error.CertificateProblem()) {
    case TlsCertificateProblem::NotTrusted: failure.reason = LoadLangString(IDS_TLS_NOT_TRUSTED); break;
    case TlsCertificateProblem::NameMismatch: failure.reason = LoadLangString(IDS_TLS_NAME_MISMATCH); break;
    case TlsCertificateProblem::Expired: failure.reason = LoadLangString(IDS_TLS_EXPIRED); break;
    case TlsCertificateProblem::None: break;
    }
    return failure;
}

// The error, then the reason after one space: one system.log line.
QString logLine(const QString &error, const QString &reason)
{
    return reason.isEmpty() ? error : error + u' ' + reason;
}

} // namespace

SendEventThread::SendEventThread(HWND mainFrame) : m_hMainFrame(mainFrame)
{
    OnThreadMessage(WM_NEW_EVENT, &SendEventThread::OnNewEvent);
    OnThreadMessage(WM_SEND_TEST_SMS, &SendEventThread::OnSendTestSms);
    OnThreadMessage(WM_SEND_TEST_MAIL, &SendEventThread::OnSendTestMail);
    SetNotificationThread(m_nThreadID);
    m_serialPort.SetStopSignal(&m_stop);
}

SendEventThread::~SendEventThread()
{
    Stop();
}

void SendEventThread::Stop()
{
    StopSms();
    m_mail.reset();
}

void SendEventThread::StopSms()
{
    if (!m_stop.raised()) {
        m_stop.raise();
        // The loop must stop before the workers it posts to.
        PostThreadMessage(WM_QUIT, 0, 0);
        WaitForExit(0xFFFFFFFFu);
    }
    // The stop ends a modem conversation at once; a mail may take long.
    m_sms.reset();
    m_serialPort.Close();
}

BOOL SendEventThread::InitInstance()
{
    if (EventPopup *popup = TheEventPopup())
        popup->Create();
    SmsLog::Delete();
    TheSmsSettings().Update([](SmsState &s) { s.modem = SmsModemStatus{}; });
    const auto logRefused = [](UINT text) {
        return [text](std::size_t refused) {
            WriteSystemLog(QString(), LoadLangString(text).arg(refused), kSysLogPageText, 0);
        };
    };
    m_mail = std::make_unique<NotifyWorker>(QStringLiteral("mail"), kPathCapacity, NotifyWorker::Task(),
                                            std::chrono::milliseconds(0), logRefused(IDS_EVENTS_NOT_MAILED));
    m_sms = std::make_unique<NotifyWorker>(QStringLiteral("sms"), kPathCapacity, [this] { DetectGsmModem(); },
                                           kProbePeriod, logRefused(IDS_EVENTS_NOT_TEXTED));
    return TRUE;
}

void SendEventThread::WaitIdle() const
{
    if (m_mail)
        m_mail->WaitIdle();
    if (m_sms)
        m_sms->WaitIdle();
}

std::size_t SendEventThread::MailRefused() const
{
    return m_mail ? m_mail->Refused() : 0;
}

std::size_t SendEventThread::SmsRefused() const
{
    return m_sms ? m_sms->Refused() : 0;
}

void SendEventThread::OnNewEvent(WPARAM wParam, LPARAM)
{
    // The batch counts as waiting until it has been handled.
    if (const std::unique_ptr<NewEvents> batch = TakePayload<NewEvents>(wParam))
        HandleEvents(batch->events());
}

void SendEventThread::HandleEvents(std::span<const TrapSet> events)
{
    // Each path takes the batch in one step, and each task gets its own
    // copy: nothing is shared with the trap receiver or between the paths.
    // A path that is full drops the events beyond its room; the worker logs
    // how many once it has room again.
    if (m_mail)
        m_mail->PostEach(events.size(), [&](std::size_t i) -> NotifyWorker::Task {
            return [event = events[i]] { SendEventMail(event); };
        });
    if (m_sms)
        m_sms->PostEach(events.size(), [&](std::size_t i) -> NotifyWorker::Task {
            return [this, event = events[i]] { SendEventSms(event); };
        });
    EventPopup *popup = TheEventPopup();
    for (const TrapSet &event : events)
        if (popup && popup->MainWindowAway())
            popup->ShowEvent(event);
}

void SendEventThread::OnSendTestSms(WPARAM wParam, LPARAM)
{
    std::shared_ptr<TestSmsRequest> request = TakePayload<TestSmsRequest>(wParam);
    if (request && m_sms)
        m_sms->Post([this, request] { SendTestSms(*request); });
}

void SendEventThread::OnSendTestMail(WPARAM wParam, LPARAM)
{
    std::shared_ptr<TestMailRequest> request = TakePayload<TestMailRequest>(wParam);
    if (request && m_mail && !m_mail->Post([this, request] { SendTestMail(*request); }) && request->replyTo)
        ::platform::PostMessage(request->replyTo, WM_TEST_MAIL_DONE, 0, 0);
}

void SendEventThread::ShowMessage(const QString &text, UINT style)
{
    // A conversation cut short by the stop failed for no fault of the modem.
    if (m_hMainFrame && !m_stop.raised())
        PostMessage(m_hMainFrame, WM_SHOW_MESSAGE, std::make_unique<QString>(text), LPARAM(style));
}

void SendEventThread::ReportModemState(int port, bool simLocked)
{
    // The senders go by this at once; the frame shows it.
    TheSmsSettings().Update([&](SmsState &s) { s.modem = {port, simLocked}; });
    if (m_hMainFrame)
        PostMessage(m_hMainFrame, WM_MODEM_STATE, WPARAM(port), LPARAM(simLocked ? 1 : 0));
}

void SendEventThread::DetectGsmModem()
{
    const SmsSettings settings = TheSmsSettings().Get().settings;
    const SimPinSettings pin{settings.authentication, settings.pin};
    const ModemDetection found = ::DetectGsmModem(
        m_serialPort, m_nModemPort, pin, [this](int port, bool locked) { ReportModemState(port, locked); }, m_heldPorts);
    for (const HeldPort &held : found.newlyHeld)
        WriteSystemLog(QString(), HeldPortText(held), kSysLogPageText, 0);
    if (found.unlock != SimUnlockResult::PinRefused && found.unlock != SimUnlockResult::PukRequired)
        return;
    // The card must not be asked again with the same PIN: a few wrong PINs
    // lock it for good.
    TheSmsSettings().Update([](SmsState &s) { s.settings.authentication = false; });
    SaveSmsPinSettings(false, settings.pin);
    ShowMessage(LoadLangString(found.unlock == SimUnlockResult::PinRefused ? IDS_PIN_WRONG : IDS_SIM_ASKS_PUK),
                MB_ICONERROR | kSetForeground);
}

void SendEventThread::SendEventSms(const TrapSet &event)
{
    const SmsState state = TheSmsSettings().Get();
    for (const SmsDelivery &delivery : ::SendEventSms(m_serialPort, state.modem, state.settings.receivers, smsEvent(event)))
        if (delivery.result.status != SmsSendStatus::Sent && !m_stop.raised())
            WriteSystemLog(delivery.receiver.m_strPhone, LoadLangString(IDS_EVENT_SMS_FAILED), kSysLogPageText, 0);
}

void SendEventThread::SendTestSms(const TestSmsRequest &request)
{
    const SmsState state = TheSmsSettings().Get();
    const SmsSendResult result = SendSms(m_serialPort, state.modem, request.text, request.phone);
    if (result.status == SmsSendStatus::NoModem)
        return;
    if (result.status == SmsSendStatus::Sent)
        ShowMessage(LoadLangString(IDS_TEST_SMS_SENT), MB_ICONINFORMATION | kSetForeground);
    else
        ShowMessage(LoadLangString(IDS_TEST_SMS_FAILED), MB_ICONERROR | kSetForeground);
}

void SendEventThread::SendEventMail(const TrapSet &event)
{
    const EmailSettings settings = TheEmailSettings().Get();
    if (settings.server.isEmpty() || settings.receivers.empty() || settings.senderAddress.isEmpty())
        return;
    const MailSettings kit = mailSettings(settings);
    for (const RecvAccountSet &receiver : EventMailReceivers(settings.receivers, event.m_cSeverity)) {
        const MailJob job{MailKind::Event, receiver.m_strAddress,
                          ComposeEventMailSubject(receiver.m_strSubject, event), ComposeEventMailBody(event)};
        const MailOutcome outcome = SendMailCascade(kit, job, &ReadNtlmLogin);
        if (kit.authenticate)
            logEncryption(receiver.m_strAddress, loginAndEncryptionNotes(outcome));
        if (outcome.step == MailStep::FirstKitSent) {
            WriteSystemLog(receiver.m_strAddress, QString(), kSysLogTestMailSent, 0);
        } else if (outcome.step == MailStep::FirstKitFailed) {
            const FirstKitFailure failure = firstKitFailure(outcome.firstKitError);
            WriteSystemLog(receiver.m_strAddress, logLine(failure.error, failure.reason), kSysLogPageText, 0);
        } else if (!outcome.sent()) {
            // Every failure is logged, and the next receiver is still tried.
            WriteSystemLog(receiver.m_strAddress, laterKitFailure(outcome), kSysLogPageText, 0);
        }
    }
}

void SendEventThread::SendTestMail(const TestMailRequest &request)
{
    const EmailSettings settings = TheEmailSettings().Get();
    const auto done = [&] {
        if (request.replyTo)
            ::platform::PostMessage(request.replyTo, WM_TEST_MAIL_DONE, 0, 0);
    };
    if (settings.server.isEmpty() || settings.senderAddress.isEmpty()) {
        ShowMessage(LoadLangString(IDS_MAIL_FILL_IN), MB_ICONERROR);
        return done();
    }
    if (settings.receivers.empty())
        return done();
    const MailJob job{MailKind::Test, request.receiver, request.subject, TestMailBody()};
    const MailOutcome outcome = SendMailCascade(mailSettings(settings), job, &ReadNtlmLogin);
    // The box tells what system.log tells: a test that went out without the
    // login or in clear is no plain success.
    const QStringList notes = settings.authentication ? loginAndEncryptionNotes(outcome) : QStringList();
    logEncryption(request.receiver, notes);
    const UINT sentIcon = notes.isEmpty() ? MB_ICONINFORMATION : MB_ICONWARNING;
    const QString sent = LoadLangString(IDS_SYSLOG_TEST_MAIL_SENT);
    switch (outcome.step) {
    case MailStep::FirstKitSent:
        WriteSystemLog(QString(), QString(), kSysLogTestMailSent, 0);
        ShowMessage(withNotes(sent + QStringLiteral("!!"), notes), sentIcon);
        break;
    case MailStep::FirstKitFailed: {
        const FirstKitFailure failure = firstKitFailure(outcome.firstKitError);
        WriteSystemLog(LoadLangString(IDS_MAIL_SEND_FAILED), logLine(failure.error + QStringLiteral("!!"), failure.reason),
                       kSysLogPageText, 0);
        ShowMessage(withNotes(failure.reason.isEmpty() ? failure.error : failure.error + u'\n' + failure.reason, notes),
                    MB_ICONINFORMATION);
        break;
    }
    case MailStep::NtlmKitSent: ShowMessage(withNotes(sent + QStringLiteral("!"), notes), sentIcon); break;
    case MailStep::NtlmLoginUnavailable: break;
    case MailStep::PlainKitSent: ShowMessage(withNotes(sent, notes), sentIcon); break;
    case MailStep::PlainKitConnectFailed:
        ShowMessage(withNotes(LoadLangString(IDS_MAIL_CONNECT_FAILED), notes), MB_ICONERROR);
        break;
    case MailStep::PlainKitSendFailed:
        ShowMessage(withNotes(LoadLangString(IDS_MAIL_SEND_FAILED) + outcome.plainKitResponse, notes), MB_ICONERROR);
        break;
    }
    done();
}

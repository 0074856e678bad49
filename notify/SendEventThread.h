#pragma once
// The notification thread: takes the trap receiver's events, a batch per
// message, in posting order and notifies each by e-mail, by SMS and with the
// event pop-up; it also sends the settings dialogs' test SMS and test e-mail.
//
// Each path keeps its own order but waits for no other: the pop-up is shown
// on this thread at once, e-mail goes out on a worker of its own, and the
// SMS path (sends, the modem probe every 5 s, the PIN) on another that owns
// the serial port. So a modem that takes seconds per message holds up
// neither the mails nor the pop-up, and a silent mail server not the SMS.
// Both workers take a bounded number of events; beyond it an event is not
// sent on that path, and the system log says how many were dropped.
#include "engine/TrapSet.h"
#include "notify/NotifyWorker.h"
#include "notify/SmsModem.h"
#include "platform/core/SerialPort.h"
#include "platform/core/StopSignal.h"
#include "platform/core/Thread.h"

#include <QString>

#include <chrono>
#include <memory>
#include <span>

struct TestSmsRequest;
struct TestMailRequest;

class SendEventThread : public platform::CWinThread
{
public:
    // Keeps the main frame's window; starts nothing. From now on the trap
    // receiver's events queue up for this thread.
    explicit SendEventThread(HWND mainFrame);
    // Stop().
    ~SendEventThread() override;

    // Ends the loop, then both paths: a modem conversation in progress ends
    // at its next command or wait, a mail in progress is let finish, and
    // what is still queued is dropped. Returns once every thread of it has
    // ended and the serial port is closed. Later calls do nothing.
    void Stop();
    // The part of Stop() that an exit which cannot wait for a mail needs:
    // ends the loop and the SMS path and closes the serial port, so that
    // its lock file goes. The mail path runs on until Stop().
    void StopSms();

    // Creates the pop-up, starts a new "sms.log", and starts the two paths;
    // the SMS path begins with a probe for the modem.
    BOOL InitInstance() override;

    // Events each path takes before it refuses more.
    static constexpr std::size_t kPathCapacity = 1000;
    static constexpr std::chrono::milliseconds kProbePeriod{5000};

    // For tests and benches: waits until both paths have done what they were given.
    void WaitIdle() const;
    std::size_t MailRefused() const;
    std::size_t SmsRefused() const;

protected:
    // The events of one batch in their order; valid during the call only.
    virtual void HandleEvents(std::span<const TrapSet> events);

    HWND m_hMainFrame;

private:
    void OnNewEvent(WPARAM wParam, LPARAM lParam);
    void OnSendTestSms(WPARAM wParam, LPARAM lParam);
    void OnSendTestMail(WPARAM wParam, LPARAM lParam);

    // On the SMS worker.
    void DetectGsmModem();
    void SendEventSms(const TrapSet &event);
    void SendTestSms(const TestSmsRequest &request);
    void ReportModemState(int port, bool simLocked);

    // On the mail worker.
    static void SendEventMail(const TrapSet &event);
    void SendTestMail(const TestMailRequest &request);

    // A text for the main window's message box.
    void ShowMessage(const QString &text, UINT style);

    platform::StopSignal m_stop;
    platform::CSerialPort m_serialPort;  // the SMS worker's only
    int m_nModemPort = 0;                // the SMS worker's only
    HeldPorts m_heldPorts;               // the SMS worker's only
    // Made in InitInstance, ended before the port they use.
    std::unique_ptr<NotifyWorker> m_mail;
    std::unique_ptr<NotifyWorker> m_sms;
};

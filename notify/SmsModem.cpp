/*
 * Finds a GSM modem on serial ports 1 to 32, sets it up and unlocks its SIM card, writing every
 * step to "sms.log". DetectGsmModem is the entry point. It sends "AT+CPIN?" to each port until a
 * port answers with an echo and a SIM state. It calls InitGsmModem only when the modem is on a
 * port other than `modemPort`, and UnlockSimCard when the card is locked and PIN authentication is
 * on. State changes go out through the `report` callback, and HeldPorts remembers who holds each
 * port across probes.
 */
#include "notify/SmsModem.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "notify/SmsLog.h"
#include "notify/SmsModemIo.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/Clock.h"
#include "platform/core/OwnFile.h"
#include "platform/core/SerialPorts.h"

using platform::CSerialPort;

namespace {

constexpr int kBaudRate = 38400;
constexpr int kLastPort = 32;
constexpr size_t kDrain = 499;
constexpr uint32_t kCommandWait = 400;
// A SIM card checks its PIN for seconds.
constexpr uint32_t kPinWait = 4000;
constexpr int kMaxPinLength = 10;

// Writes `command` and waits up to 400 ms for its final result code.
ModemResult command(CSerialPort &port, const QByteArray &text)
{
    // The modem is drained after the wait, so that output arriving late does not end up in the
    // next command's reply. A reply with no final result code in time gives ModemResult::None.
    port.Write(text);
    ModemReply reply(0);
    AwaitModem(port, reply, kCommandWait);
    DrainModem(port, kDrain);
    return reply.Result();
}

bool isDigits(const QString &text)
{
    // An empty text passes, so callers check for emptiness themselves.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool asksForPuk(const ModemReply &reply)
{
    // 12 is "SIM PUK required" (27.007, 9.2.1).
    return reply.Result() == ModemResult::CmeError && (reply.ErrorCode() == 12 || reply.ErrorText().contains("PUK"));
}

// What "sms.log" says besides of a port whose holder /proc hides: a lock
// that may be planted or stale is taken at its word, for a person to judge.
QString HiddenHolderText(int port, const platform::UucpLockHolder &holder)
{
    return QStringLiteral("COM%1: /proc hides process %4 from this user, so whether it uses the port cannot be seen; "
                          "the lock file %2 of user %3 is taken at its word. Remove it if no program uses COM%1.\n")
        .arg(QString::number(port), holder.lockFile, platform::UserName(holder.owner), QString::number(holder.pid));
}

} // namespace

bool HeldPorts::Note(int port, const platform::UucpLockHolder &holder)
{
    // A port that is free forgets its holder, so a holder that takes the port again later is
    // reported again. Returns true only for a new or changed holder. For example, port 3 held by
    // pid 10 gives true, the same holder on the next probe gives false, and after a release and a
    // new hold it gives true again.
    if (!holder) {
        m_holders.erase(port);
        return false;
    }
    const auto [at, added] = m_holders.try_emplace(port, holder);
    if (!added && at->second == holder)
        return false;
    at->second = holder;
    return true;
}

QString HeldPortText(const HeldPort &held)
{
    const platform::UucpLockHolder &holder = held.holder;
    QString process = QString::number(holder.pid);
    if (!holder.program.isEmpty())
        process += QStringLiteral(" (%1)").arg(holder.program);
    return LoadLangString(IDS_MODEM_PORT_HELD).arg(held.port).arg(process, holder.lockFile);
}

ModemDetection DetectGsmModem(CSerialPort &port, int &modemPort, const SimPinSettings &pin,
                              const ModemStateReport &report, HeldPorts &held)
{
    ModemDetection found;
    std::optional<SmsLog> log = SmsLog::Open();
    // Without the log nothing is probed, and `found` stays at its defaults with `logged` false.
    if (!log)
        return found;
    found.logged = true;
    log->Write(QStringLiteral("********  Detect GSM Modem  ********\n"));
    platform::SerialPortDevices devices;
    for (int n = 1; n <= kLastPort; ++n) {
        // Closing first releases the previous port. Checking for a stop on every port lets a stop
        // end the scan part way.
        port.Close();
        if (port.Stopped())
            return found;
        const platform::SerialOpenResult opened = port.Open(n, kBaudRate, devices);
        // Note runs for every port, including those that open, so a released lock is forgotten.
        if (held.Note(n, port.LockHolder())) {
            found.newlyHeld.push_back({n, port.LockHolder()});
            log->Write(HeldPortText(found.newlyHeld.back()) + u'\n');
            if (const platform::UucpLockHolder &holder = port.LockHolder(); holder.hidden)
                log->Write(HiddenHolderText(n, holder));
        }
        if (opened != platform::SerialOpenResult::Opened)
            continue;
        log->Write(QStringLiteral("Open COM%1\n").arg(n));
        DrainModem(port, kDrain);
        port.Write("AT+CPIN?\r");
        ModemReply reply(kDrain);
        const ModemWait wait = AwaitModem(port, reply, kCommandWait);
        if (!wait.done) {
            log->Write(QStringLiteral("COM%1 TimeOut=%2, Data=").arg(n).arg(wait.elapsed), reply.Data());
            continue;
        }
        log->Write(QStringLiteral("COM%1 Data=").arg(n), reply.Data());
        // The echo tells a modem from other devices that answer.
        if (!reply.Data().startsWith("AT"))
            continue;
        // "SIM" is tested before "READY": a locked card answers "SIM PIN" or "SIM PUK". A reply
        // with neither word is treated as no modem.
        if (reply.Data().contains("SIM")) {
            log->Write(QStringLiteral("Modem found in COM%1, SIM Card is locked.\n").arg(n));
            found.simLocked = true;
        } else if (reply.Data().contains("READY")) {
            log->Write(QStringLiteral("Modem found in COM%1, SIM Card ready.\n").arg(n));
        } else {
            continue;
        }
        // Closes this log before InitGsmModem and UnlockSimCard open their own.
        log.reset();
        found.port = n;
        found.simCode = reply.PinCode();
        report(n, found.simLocked);
        // `modemPort` changes only after a successful init, so a failed init is tried again at the
        // next probe.
        if (n != modemPort) {
            found.init = InitGsmModem(port);
            if (found.init == ModemInitResult::Initialised)
                modemPort = n;
        }
        // The unlock is tried even when init failed or was skipped.
        if (found.simLocked && pin.authentication && !port.Stopped())
            found.unlock = UnlockSimCard(port, n, found.simCode, pin, report);
        return found;
    }
    // No modem was found, so the port is closed and port 0 is reported.
    port.Close();
    report(0, false);
    log->Write(QStringLiteral("Modem not found.\n"));
    return found;
}

ModemInitResult InitGsmModem(CSerialPort &port)
{
    std::optional<SmsLog> log = SmsLog::Open();
    if (!log)
        return ModemInitResult::NoLog;
    log->Write(QStringLiteral("********  Initial GSM Modem  ********\n"));
    platform::Sleep(8);
    DrainModem(port, kDrain);
    // A modem may refuse a speed it has already; only PDU mode must be had.
    ModemResult result = ModemResult::None;
    // The loop stops only on silence or a stop. An ERROR from "AT&F" or "AT+IPR" is let pass,
    // because `result` ends as the answer to "AT+CMGF=0". For example, with IPR refused and CMGF
    // answered OK, the result is Initialised.
    for (const char *text : {"AT&F\r", "AT+IPR=38400\r", "AT+CMGF=0\r"}) {
        result = command(port, text);
        if (result == ModemResult::None || port.Stopped())
            return ModemInitResult::NoAnswer;
    }
    if (result != ModemResult::Ok)
        return ModemInitResult::Refused;
    log->Write(QStringLiteral("Initial GSM Modem OK.\n"));
    return ModemInitResult::Initialised;
}

bool SetPduMode(CSerialPort &port)
{
    DrainModem(port, kDrain);
    return command(port, "AT+CMGF=0\r") == ModemResult::Ok;
}

SimUnlockResult UnlockSimCard(CSerialPort &port, int modemPort, const QByteArray &simCode,
                              const SimPinSettings &pin, const ModemStateReport &report)
{
    // Returns before opening the log, so nothing is written.
    if (!pin.authentication)
        return SimUnlockResult::Off;
    std::optional<SmsLog> log = SmsLog::Open();
    if (!log)
        return SimUnlockResult::NoLog;
    log->Write(QStringLiteral("********  Try to UnLock SIM Card  ********\n"));
    // The PIN must never answer a request for the PUK: a few wrong PUKs
    // destroy the card.
    if (simCode == "SIM PUK") {
        log->Write(QStringLiteral("UnLock SIM Card stopped ! SIM Card asks for its PUK.\n"));
        return SimUnlockResult::PukRequired;
    }
    if (simCode != "SIM PIN") {
        log->Write(QStringLiteral("UnLock SIM Card stopped ! SIM Card does not ask for its PIN.\n"));
        return SimUnlockResult::NotAsked;
    }
    // Only digits: anything else could end the command and start another.
    if (pin.pin.isEmpty() || pin.pin.size() > kMaxPinLength || !isDigits(pin.pin))
        return SimUnlockResult::PinNotSent;

    DrainModem(port, kDrain);
    const QByteArray text = "AT+CPIN=" + platform::toAnsi(pin.pin) + '\r';
    port.Write(text);
    ModemReply reply(kDrain);
    // The first wait ends once as many bytes as the command has arrived, which is taken as the
    // echo. The second wait, on the same reply, gives the card up to 4000 ms to answer.
    const ModemWait echo = AwaitModem(port, reply, kCommandWait,
                                      [&](const ModemReply &r) { return r.Received() >= text.size(); });
    if (!echo.done) {
        log->Write(QStringLiteral("UnLock SIM Card Fail ! TimeOut=%1, Data=").arg(echo.elapsed), reply.Data());
        return SimUnlockResult::NoEcho;
    }
    AwaitModem(port, reply, kPinWait);
    // An unanswered PIN would turn PIN authentication off: not for a stop.
    if (port.Stopped() && reply.Result() == ModemResult::None)
        return SimUnlockResult::Stopped;
    if (reply.Result() == ModemResult::Ok) {
        // Outside a stop, PDU mode is set again. If that fails, the failure is logged, but the
        // card still counts as unlocked.
        log->Write(SetPduMode(port) ? QStringLiteral("Half Init Modem OK\n") : QStringLiteral("Half Init Modem Fail !\n"));
        report(modemPort, false);
        log->Write(QStringLiteral("UnLock SIM Card OK\n"));
        return SimUnlockResult::Unlocked;
    }
    // Whether the card now asks for its PUK or the PIN was wrong, the modem is reported as still
    // locked.
    if (asksForPuk(reply)) {
        log->Write(QStringLiteral("UnLock SIM Card Error! SIM Card asks for its PUK. Data="), reply.Data());
        report(modemPort, true);
        return SimUnlockResult::PukRequired;
    }
    log->Write(QStringLiteral("UnLock SIM Card Error! Pin Code is wrong. Data="), reply.Data());
    report(modemPort, true);
    return SimUnlockResult::PinRefused;
}

#pragma once
// The conversations that find the GSM modem on COM1..COM32, initialise it
// and unlock its SIM card, each written to "sms.log". They run on the
// notification thread, which owns the port, and block it while they wait.
#include "platform/core/SerialPort.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The PIN settings of the SMS settings.
struct SimPinSettings
{
    bool authentication = false;  // unlock the SIM card with the PIN
    QString pin;
};

enum class ModemInitResult {
    Initialised,  // factory settings, 38400 baud and PDU mode taken
    NoLog,        // "sms.log" could not be opened: nothing was sent
    NoAnswer,     // a command went unanswered; the rest were not sent
    Refused,      // the modem refused PDU mode
};

enum class SimUnlockResult {
    Off,          // PIN authentication is off
    NoLog,        // "sms.log" could not be opened: nothing was sent
    NotAsked,     // the card does not ask for its PIN (PIN2, phone lock, no card)
    PukRequired,  // the card asks for its PUK: the PIN is not sent (again)
    PinNotSent,   // the stored PIN is empty, too long or not digits
    NoEcho,       // the modem did not take the command
    Unlocked,
    PinRefused,   // wrong PIN, or no answer: PIN authentication must go off
    Stopped,      // the port's owner stopped before the card answered
};

// A port that another program's live lock file kept from the probe.
struct HeldPort
{
    int port = 0;
    platform::UucpLockHolder holder;
};

// The ports that live lock files keep from the probe, so that each holder
// is told once while it keeps its port rather than at every probe.
class HeldPorts
{
public:
    // True when COM`port` is kept by `holder` (empty: by none) and was not
    // by it at the last look.
    bool Note(int port, const platform::UucpLockHolder &holder);

private:
    std::map<int, platform::UucpLockHolder> m_holders;
};

// What is said of a held port in "sms.log" and the system log.
QString HeldPortText(const HeldPort &held);

struct ModemDetection
{
    bool logged = false;       // false: "sms.log" could not be opened, no port was touched
    int port = 0;              // the modem's COM number, 0 = none answered
    bool simLocked = false;    // the card asked for a PIN or PUK, or is missing
    QByteArray simCode;        // what "+CPIN:" said ("READY", "SIM PIN", "SIM PUK")
    std::optional<ModemInitResult> init;    // when the modem was found on a new port
    std::optional<SimUnlockResult> unlock;  // when the card was locked
    std::vector<HeldPort> newlyHeld;        // held ports told for the first time
};

// Tells the main frame the modem's COM number (0 = none) and whether the
// SIM card is locked, at the moments the conversations learn it.
using ModemStateReport = std::function<void(int port, bool simLocked)>;

// Probes COM1..COM32 with "AT+CPIN?" until a modem answers; the port stays
// open on it. `modemPort` is the port of the last modem initialised: a
// modem found elsewhere is initialised, and becomes it when that succeeds.
// A port that another program's lock file keeps is written to the log the
// first time `held` sees it so. Once the port's owner stops, the probe ends
// at the next port or command and reports nothing.
ModemDetection DetectGsmModem(platform::CSerialPort &port, int &modemPort, const SimPinSettings &pin,
                              const ModemStateReport &report, HeldPorts &held);

// "AT&F", "AT+IPR=38400", "AT+CMGF=0", each answered within 400 ms.
ModemInitResult InitGsmModem(platform::CSerialPort &port);

// "AT+CMGF=0"; true when the modem answered OK within 400 ms.
bool SetPduMode(platform::CSerialPort &port);

// Sends the stored PIN when the card on `modemPort` said `simCode`
// ("SIM PIN") and PIN authentication is on. Reports the card ready when it
// took the PIN, locked when it refused it or asks for its PUK.
SimUnlockResult UnlockSimCard(platform::CSerialPort &port, int modemPort, const QByteArray &simCode,
                              const SimPinSettings &pin, const ModemStateReport &report);

#pragma once
// A scripted GSM modem on a pseudo-terminal: give devicePath() to the program
// as its serial port. It speaks the AT commands a program uses to find a
// modem, unlock its SIM card and send SMS in PDU mode, and records every
// command and PDU for the test.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace harness {

using namespace std::chrono_literals;

class PtyModem
{
public:
    struct Options
    {
        bool echo = true;  // as a modem starts (ATE1); ATE0 turns it off, AT&F on
        // Empty: the SIM card is ready. Otherwise the card asks for this PIN
        // ("+CPIN: SIM PIN") until "AT+CPIN=<pin>" gives it.
        std::string pin;
        // Replies that replace the built-in ones. The key is a command line
        // without its "\r" ("AT+CPIN?"), or its name before "=" or "?"
        // ("AT+CPIN"); case does not matter. The reply goes out as "\r\n" +
        // text + "\r\n" (text like "ERROR" or "+CPIN: SIM PUK\r\n\r\nOK");
        // an empty text makes the modem stay silent. For "AT+CMGS" the reply
        // replaces the answer after the PDU.
        std::map<std::string, std::string> replies;
        std::string serviceCentre = "+85290000000";
    };

    struct Message
    {
        int length = 0;   // the number in "AT+CMGS=<length>"
        std::string pdu;  // the hex text written after the prompt, without Ctrl-Z
    };

    PtyModem() : PtyModem(Options{}) {}
    explicit PtyModem(Options options);
    ~PtyModem();
    PtyModem(const PtyModem &) = delete;
    PtyModem &operator=(const PtyModem &) = delete;

    // The terminal's path ("/dev/pts/N"); it starts in raw mode, 38400 baud.
    const std::string &devicePath() const { return path_; }

    // Every command line received, without "\r", oldest first.
    std::vector<std::string> commands() const;
    // Every message sent with AT+CMGS and ended with Ctrl-Z.
    std::vector<Message> messages() const;
    bool simReady() const;
    // Bounded waits; true when the count was reached.
    bool waitForCommands(size_t count, std::chrono::milliseconds timeout = 10s) const;
    bool waitForMessages(size_t count, std::chrono::milliseconds timeout = 10s) const;

private:
    void open();
    void closeAll();
    void run();
    void receive(char byte, std::string &out);
    std::string answer(const std::string &line);
    const std::string *replacement(const std::string &command) const;

    Options options_;
    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
    std::string path_;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> commands_;
    std::vector<Message> messages_;
    bool echo_;
    bool simReady_;
    bool inPdu_ = false;
    std::string line_;
    Message pending_;
    int reference_ = 0;
};

} // namespace harness

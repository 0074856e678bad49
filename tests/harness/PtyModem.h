#pragma once
// A scripted GSM modem on a pseudo-terminal: give devicePath() to the program
// as its serial port. It speaks the AT commands a program uses to find a
// modem, unlock its SIM card and send SMS in PDU mode, and records every
// command and PDU for the test.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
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
        // As `replies`, but the text goes out exactly as given, without the
        // "\r\n" around it: a reply that stops in mid-line, or garbage.
        std::map<std::string, std::string> rawReplies;
        std::string serviceCentre = "+85290000000";
        // The card asks for its PUK from the start, or once `pinAttempts`
        // wrong PINs were given; it then takes no PIN.
        bool pukLocked = false;
        int pinAttempts = 3;
        // Answers (never the echo) come this much later, in pieces of
        // `pieceSize` bytes (0: whole) `pieceGap` apart, as a slow modem's
        // reach a program over several reads.
        std::chrono::milliseconds answerDelay{0};
        // The answer to each message sent (after its Ctrl-Z) comes this much
        // later still, as a modem's that waits for the network.
        std::chrono::milliseconds sendDelay{0};
        size_t pieceSize = 0;
        std::chrono::milliseconds pieceGap{0};
        // After this command (a key as in `replies`) the modem answers
        // nothing but `babble`, over and over, until the next command line.
        std::string babbleAfter;
        std::string babble = "\x7f#garbage ";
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
    // The card asks for its PUK.
    bool pukLocked() const;
    // Bounded waits; true when the count was reached.
    bool waitForCommands(size_t count, std::chrono::milliseconds timeout = 60s) const;
    bool waitForMessages(size_t count, std::chrono::milliseconds timeout = 60s) const;

private:
    void open();
    void closeAll();
    enum class Sim { Ready, Pin, Puk };

    void run();
    // False when the modem is being stopped.
    bool pause(std::chrono::milliseconds time);
    void send(const std::string &bytes);
    bool sendAnswer(const std::string &answer);
    void receive(char byte, std::string &echo, std::string &out);
    std::string answer(const std::string &line);
    // The reply that replaces the built-in one, framed unless raw.
    std::optional<std::string> replacement(const std::string &command) const;
    bool babblesAfter(const std::string &command) const;

    Options options_;
    bool messageAnswered_ = false;  // the answer being made is a message's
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
    Sim sim_;
    int pinAttempts_;
    bool babbling_ = false;
    bool inPdu_ = false;
    std::string line_;
    Message pending_;
    int reference_ = 0;
};

} // namespace harness

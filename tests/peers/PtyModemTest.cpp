// The scripted modem answers a program that opens its terminal like a
// serial port, and records what it was told. No network is involved, so
// these run without a namespace.
#include "tests/harness/PtyModem.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using namespace harness;

namespace {

// The program's side: the serial port opened by path.
class Port
{
public:
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal. A failed
    // open leaves fd_ at -1, which isOpen reports.
    explicit Port(const std::string &path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    ~Port() { close(fd_); }
    bool isOpen() const { return fd_ >= 0; }

    // A failed ASSERT here returns only from send; the calling test continues, but it is already
    // marked failed.
    void send(const std::string &text) { ASSERT_EQ(write(fd_, text.data(), text.size()), ssize_t(text.size())); }

    // Reads until `end` has come (or the time is up); gives all that came.
    std::string readUntil(const std::string &end, std::chrono::milliseconds timeout = 3s)
    {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // The loop stops once end appears anywhere in got, when time runs out, or when poll or
        // read fails. Text after end in the same read is kept.
        while (got.find(end) == std::string::npos) {
            // The remaining time is recomputed every round, so all reads together never wait
            // longer than timeout.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd wait = {fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&wait, 1, int(left.count())) != 1)
                break;
            char buffer[256];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, size_t(n));
        }
        return got;
    }

    // The default end fits replies that finish with OK. Prompts, errors and silent replies must
    // pass their own end, or the call waits for the full timeout.
    std::string exchange(const std::string &command, const std::string &end = "OK\r\n",
                         std::chrono::milliseconds timeout = 3s)
    {
        send(command);
        return readUntil(end, timeout);
    }

private:
    int fd_;
};

TEST(PtyModem, ProbeFindsAReadySimAndTheModemInitialises)
{
    PtyModem modem;
    Port port(modem.devicePath());
    ASSERT_TRUE(port.isOpen());

    // The echo comes first, as a probe expects; 25 bytes or more in all.
    const std::string probe = port.exchange("AT+CPIN?\r");
    EXPECT_EQ(probe, "AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n");
    EXPECT_EQ(port.exchange("AT&F\r"), "AT&F\r\r\nOK\r\n");
    EXPECT_EQ(port.exchange("AT+IPR=38400\r"), "AT+IPR=38400\r\r\nOK\r\n");
    EXPECT_EQ(port.exchange("AT+CMGF=0\r"), "AT+CMGF=0\r\r\nOK\r\n");
    EXPECT_EQ(port.exchange("ATE0\r"), "ATE0\r\r\nOK\r\n");
    // ATE0 turned echo off, so this reply begins with CRLF and the command text does not appear.
    EXPECT_EQ(port.exchange("AT+CSCA?\r"), "\r\n+CSCA: \"+85290000000\",145\r\n\r\nOK\r\n");
    // The modem records each command in order, without its trailing CR.
    EXPECT_EQ(modem.commands(),
              (std::vector<std::string>{"AT+CPIN?", "AT&F", "AT+IPR=38400", "AT+CMGF=0", "ATE0", "AT+CSCA?"}));
}

TEST(PtyModem, ALockedSimTakesOnlyItsPin)
{
    PtyModem::Options options;
    options.pin = "1234";
    PtyModem modem(options);
    Port port(modem.devicePath());

    EXPECT_EQ(port.exchange("AT+CPIN?\r"), "AT+CPIN?\r\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
    // Before the PIN is given, sending a message is refused. No OK follows, so the error code
    // itself is the end marker.
    EXPECT_EQ(port.exchange("AT+CMGS=17\r", "311\r\n"), "AT+CMGS=17\r\r\n+CMS ERROR: 311\r\n");
    // A wrong PIN is answered with an error and leaves the SIM locked, which the next line
    // confirms.
    EXPECT_EQ(port.exchange("AT+CPIN=4321\r", "16\r\n"), "AT+CPIN=4321\r\r\n+CME ERROR: 16\r\n");
    EXPECT_FALSE(modem.simReady());
    EXPECT_EQ(port.exchange("AT+CPIN=1234\r"), "AT+CPIN=1234\r\r\nOK\r\n");
    EXPECT_TRUE(modem.simReady());
    EXPECT_EQ(port.exchange("AT+CPIN?\r"), "AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n");
}

TEST(PtyModem, SendsAMessageInPduMode)
{
    PtyModem modem;
    Port port(modem.devicePath());
    const std::string pdu = "0011000B915121551532F40008AA0A0041006C00610072006D";

    // AT+CMGS answers with a "> " prompt and waits for the PDU. The 24 given here is what the
    // modem records as the message's length.
    EXPECT_EQ(port.exchange("AT+CMGS=24\r", "> "), "AT+CMGS=24\r\r\n> ");
    // The Ctrl-Z byte (0x1A) ends the PDU. The default OK end still applies, because the modem
    // echoes the PDU and then confirms.
    const std::string answer = port.exchange(pdu + "\x1A");
    EXPECT_EQ(answer, pdu + "\x1A\r\n+CMGS: 1\r\n\r\nOK\r\n");  // the echo and 12 bytes more
    // Waits until the modem has recorded the message before messages() is read.
    ASSERT_TRUE(modem.waitForMessages(1));
    ASSERT_EQ(modem.messages().size(), 1u);
    EXPECT_EQ(modem.messages()[0].length, 24);
    EXPECT_EQ(modem.messages()[0].pdu, pdu);

    // Only the prompt is awaited here; the second send checks that the reference goes from 1 to 2.
    port.exchange("AT+CMGS=24\r", "> ");
    EXPECT_EQ(port.exchange(pdu + "\x1A"), pdu + "\x1A\r\n+CMGS: 2\r\n\r\nOK\r\n");  // the next reference
}

TEST(PtyModem, RepliesTheTestScripts)
{
    PtyModem::Options options;
    // Scripted replies match a command by its start, ignoring case: "at+ipr" catches AT+IPR=38400.
    // An empty reply means silence, and the AT+CMGS reply arrives only after the PDU.
    options.replies = {{"AT+CPIN?", "ERROR"}, {"AT+CMGS", "+CMS ERROR: 500"}, {"at+ipr", ""}};
    PtyModem modem(options);
    Port port(modem.devicePath());

    EXPECT_EQ(port.exchange("AT+CPIN?\r", "ERROR\r\n"), "AT+CPIN?\r\r\nERROR\r\n");
    // Silent: only the echo comes back.
    EXPECT_EQ(port.exchange("AT+IPR=38400\r", "never", 300ms), "AT+IPR=38400\r");
    // The prompt still comes for a scripted AT+CMGS; its scripted error answers the PDU.
    port.send("AT+CMGS=5\r");
    port.readUntil("> ");
    EXPECT_EQ(port.exchange("0011\x1A", "500\r\n"), "0011\x1A\r\n+CMS ERROR: 500\r\n");
    // A command with neither a script nor a built-in answer gets ERROR.
    EXPECT_EQ(port.exchange("AT+CGMI\r", "ERROR\r\n"), "AT+CGMI\r\r\nERROR\r\n");
}

TEST(PtyModem, SurvivesTheProgramClosingAndReopeningThePort)
{
    PtyModem modem;
    {
        Port first(modem.devicePath());
        EXPECT_EQ(first.exchange("AT\r"), "AT\r\r\nOK\r\n");
    }
    // Opening the same device path a second time works after the first port closed. commands()
    // then holds both AT commands.
    Port again(modem.devicePath());
    EXPECT_EQ(again.exchange("AT\r"), "AT\r\r\nOK\r\n");
    EXPECT_EQ(modem.commands().size(), 2u);
}

} // namespace

/*
 * Plays a GSM modem on a pseudo-terminal, with one background thread doing all the talking. The
 * constructor opens the master side, keeps the slave side open in raw mode and makes a wake pipe,
 * then starts run(). run() waits on the master and the wake pipe. It passes each byte read to
 * receive() under mutex_; receive() builds command lines or PDU text and gathers the echo and the
 * answer. run() then writes the echo at once and the answer after the configured delays. The
 * records and the SIM state are shared with test threads through mutex_, and changed_ wakes the
 * waiters. The destructor writes to the wake pipe to end the thread, joins it, and only then
 * closes the descriptors.
 */
#include "tests/harness/PtyModem.h"
#include "tests/harness/TimeScale.h"

#include "tests/harness/Process.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace harness {
namespace {

// Ends the PDU text after "AT+CMGS=<n>": the message is recorded and answered.
constexpr char kCtrlZ = 0x1A;
// Cancels the PDU text: nothing is recorded and the modem answers a plain OK.
constexpr char kEscape = 0x1B;

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::string framed(const std::string &text)
{
    return "\r\n" + text + "\r\n";
}

// Strips one pair of quotes only when both ends have one: "\"1234\"" gives "1234", while a lone
// "\"" stays as it is.
std::string unquoted(std::string text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace

// The starting SIM state puts pukLocked first, then an empty pin (Ready), else Pin.
PtyModem::PtyModem(Options options)
    : options_(std::move(options)), echo_(options_.echo),
      sim_(options_.pukLocked ? Sim::Puk : options_.pin.empty() ? Sim::Ready : Sim::Pin),
      pinAttempts_(options_.pinAttempts)
{
    // The destructor does not run when the constructor throws, so descriptors that open() made
    // before failing are closed here.
    try {
        open();
    } catch (...) {
        closeAll();
        throw;
    }
    // The thread starts last, so run() sees every descriptor open and the destructor always has a
    // thread to join.
    thread_ = std::thread([this] { run(); });
}

void PtyModem::open()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // grantpt and unlockpt must succeed before the slave side can be opened by its path.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw PeerError(std::string("cannot create a pseudo-terminal: ") + std::strerror(errno));
    path_ = ptsname(master_);
    // Kept open so the modem side never sees a hang-up while the program
    // closes and reopens its port; raw, because a program that changes only
    // the speed and the data bits must not get line editing or echo.
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (slave_ < 0 || tcgetattr(slave_, &settings) != 0)
        throw PeerError("cannot open " + path_ + ": " + std::strerror(errno));
    cfmakeraw(&settings);
    cfsetspeed(&settings, B38400);
    tcsetattr(slave_, TCSANOW, &settings);
    // With a non-blocking master, a write to a full terminal returns instead of hanging the
    // thread, and send() drops the rest.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // The wake pipe lets the destructor interrupt both the wait in run() and any delay in pause().
    if (pipe2(wake_, O_CLOEXEC) != 0)
        throw PeerError(std::string("pipe failed: ") + std::strerror(errno));
}

void PtyModem::closeAll()
{
    // Each descriptor is set to -1 after closing, so a second call closes nothing twice.
    for (int *fd : {&master_, &slave_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

PtyModem::~PtyModem()
{
    // The byte is never read, so the pipe stays readable and every later poll in run() or pause()
    // returns at once.
    const ssize_t woken = write(wake_[1], "x", 1);
    (void)woken;
    thread_.join();
    closeAll();
}

void PtyModem::run()
{
    // A modem answers from hardware of its own within the console's 400 ms,
    // whatever the host's load: this thread is put ahead of the suite's.
    ::setpriority(PRIO_PROCESS, ::gettid(), -20);
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        bool babbling;
        {
            std::lock_guard lock(mutex_);
            babbling = babbling_;
        }
        // While babbling, a 2 ms timeout makes each quiet period send the babble again; otherwise
        // the thread waits with no timeout.
        const int ready = poll(fds, 2, babbling ? 2 : -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Checked before the master, so input that is still pending at shutdown is dropped.
        if (fds[1].revents)
            return;
        if (ready == 0) {
            send(options_.babble);
            continue;
        }
        char buffer[512];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        // Answers are built under the lock but written after it is released, so their delays never
        // block commands(), messages() or the waits.
        std::string echo, out;
        {
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < n; ++i)
                receive(buffer[i], echo, out);
        }
        changed_.notify_all();
        send(echo);
        // Only an answer to a Ctrl-Z gets sendDelay, and that delay comes before answerDelay. The
        // flag is cleared so the next answer does not inherit it.
        if (std::exchange(messageAnswered_, false) && !pause(options_.sendDelay))
            return;
        if (!out.empty() && !sendAnswer(out))
            return;
    }
}

// A zero or negative time returns true at once. Otherwise the call waits on the wake pipe and
// reports true only if the whole time passed with no wake-up.
bool PtyModem::pause(std::chrono::milliseconds time)
{
    pollfd wake = {wake_[0], POLLIN, 0};
    return time.count() <= 0 || poll(&wake, 1, int(time.count())) == 0;
}

void PtyModem::send(const std::string &bytes)
{
    // A program that does not read lets the terminal fill up; the rest is
    // lost, as with a real modem.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(master_, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            break;
        done += size_t(written);
    }
}

bool PtyModem::sendAnswer(const std::string &answer)
{
    if (!pause(options_.answerDelay))
        return false;
    // A pieceSize of 0 sends the whole answer at once. With a 10-byte answer and a pieceSize of 4,
    // pieces of 4, 4 and 2 bytes go out, with pieceGap before the second and the third.
    const size_t piece = options_.pieceSize ? options_.pieceSize : answer.size();
    for (size_t at = 0; at < answer.size(); at += piece) {
        if (at > 0 && !pause(options_.pieceGap))
            return false;
        send(answer.substr(at, piece));
    }
    return true;
}

void PtyModem::receive(char byte, std::string &echo, std::string &out)
{
    // The echo copies every byte received, including PDU text and line ends.
    if (echo_)
        echo += byte;
    if (inPdu_) {
        if (byte == kCtrlZ) {
            inPdu_ = false;
            messageAnswered_ = true;
            messages_.push_back(pending_);
            if (const std::optional<std::string> reply = replacement("AT+CMGS"))
                out += *reply;
            else
                out += framed("+CMGS: " + std::to_string(++reference_)) + framed("OK");
        } else if (byte == kEscape) {
            inPdu_ = false;
            out += framed("OK");
        } else if (byte != '\r' && byte != '\n') {
            pending_.pdu += byte;
        }
        return;
    }
    // Only a carriage return ends a command; a line feed is ignored. A line that is empty, as with
    // "\r\n\r\n", is neither recorded nor answered.
    if (byte == '\n')
        return;
    if (byte != '\r') {
        line_ += byte;
        return;
    }
    const std::string line = line_;
    line_.clear();
    if (line.empty())
        return;
    commands_.push_back(line);
    // Each command line sets babbling anew: the babbleAfter command switches it on and gets no
    // answer, and the next line switches it off and is answered normally.
    babbling_ = babblesAfter(upper(line));
    if (!babbling_)
        out += answer(line);
}

namespace {

// The name of a command line before "=" or "?" ("AT+CPIN"), or "".
std::string nameOf(const std::string &command)
{
    // For example, "AT+CPIN?" gives "AT+CPIN", while "AT" gives "", which lookUp never matches.
    const auto cut = command.find_first_of("=?");
    return cut == std::string::npos ? std::string() : command.substr(0, cut);
}

// The entry for a command line ("AT+CPIN?"), else for its name ("AT+CPIN").
const std::string *lookUp(const std::map<std::string, std::string> &table, const std::string &command)
{
    // The whole line is tried against every key before its name is, so an "AT+CPIN?" entry wins
    // over an "AT+CPIN" entry. Keys are upper-cased here, and callers pass commands already
    // upper-cased.
    for (const std::string &wanted : {command, nameOf(command)})
        for (const auto &[key, text] : table)
            if (!wanted.empty() && upper(key) == wanted)
                return &text;
    return nullptr;
}

} // namespace

std::optional<std::string> PtyModem::replacement(const std::string &command) const
{
    if (const std::string *raw = lookUp(options_.rawReplies, command))
        return *raw;
    // An empty framed reply becomes an empty answer, so the modem stays silent.
    if (const std::string *reply = lookUp(options_.replies, command))
        return reply->empty() ? std::string() : framed(*reply);
    return std::nullopt;
}

bool PtyModem::babblesAfter(const std::string &command) const
{
    const std::string key = upper(options_.babbleAfter);
    return !key.empty() && (key == command || key == nameOf(command));
}

std::string PtyModem::answer(const std::string &line)
{
    const std::string command = upper(line);
    const bool sending = command.starts_with("AT+CMGS=");
    // While the SIM is ready, an AT+CMGS replacement is kept for the answer after the PDU, so the
    // prompt still comes. Before the card is unlocked, the replacement takes the place of the
    // error.
    if (!sending || sim_ != Sim::Ready) {
        if (const std::optional<std::string> reply = replacement(command))
            return *reply;
    }
    const std::string ok = framed("OK");
    // This is the text after the first "="; for example, "AT+CMGS=23" gives "23". It keeps the
    // original case, so a PIN is compared as typed.
    const std::string argument = line.substr(std::min(line.size(), line.find('=') + 1));
    if (command == "AT")
        return ok;
    if (command == "ATE0" || command == "ATE1") {
        // The echo of this line has already been gathered, so the change applies from the next
        // byte on.
        echo_ = command == "ATE1";
        return ok;
    }
    if (command == "AT&F" || command == "ATZ") {
        echo_ = true;
        return ok;
    }
    // These settings are accepted and change nothing.
    if (command.starts_with("AT+IPR=") || command == "AT+CMGF=0" || command.starts_with("AT+CSCA="))
        return ok;
    if (command == "AT+CMGF?")
        return framed("+CMGF: 0") + ok;
    if (command == "AT+CSCA?")
        return framed("+CSCA: \"" + options_.serviceCentre + "\",145") + ok;
    if (command == "AT+CPIN?") {
        const char *state = sim_ == Sim::Ready ? "+CPIN: READY" : sim_ == Sim::Pin ? "+CPIN: SIM PIN" : "+CPIN: SIM PUK";
        return framed(state) + ok;
    }
    if (command.starts_with("AT+CPIN=")) {
        if (sim_ == Sim::Ready)
            return framed("+CME ERROR: 3");  // operation not allowed
        if (sim_ == Sim::Puk)
            return framed("+CME ERROR: 12");  // SIM PUK required
        if (unquoted(argument) != options_.pin) {
            // The counter drops with each wrong PIN. With 3 attempts the third wrong PIN leaves 0
            // and locks the card to its PUK; with 0 attempts the first wrong PIN does.
            if (--pinAttempts_ <= 0)
                sim_ = Sim::Puk;
            return framed("+CME ERROR: 16");  // incorrect password
        }
        sim_ = Sim::Ready;
        return ok;
    }
    if (sending) {
        if (sim_ != Sim::Ready)
            return framed(sim_ == Sim::Pin ? "+CMS ERROR: 311" : "+CMS ERROR: 316");  // SIM PIN / PUK required
        // atoi gives 0 for a length that is not a number. From here on, receive() treats bytes as
        // PDU text, including the rest of the buffer just read.
        pending_ = Message{std::atoi(argument.c_str()), {}};
        inPdu_ = true;
        return "\r\n> ";
    }
    return framed("ERROR");
}

std::vector<std::string> PtyModem::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

std::vector<PtyModem::Message> PtyModem::messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

bool PtyModem::simReady() const
{
    std::lock_guard lock(mutex_);
    return sim_ == Sim::Ready;
}

bool PtyModem::pukLocked() const
{
    std::lock_guard lock(mutex_);
    return sim_ == Sim::Puk;
}

bool PtyModem::waitForCommands(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The timeout passes through stretched() first. changed_ is notified after every read, and
    // false means the count was not reached in time.
    return changed_.wait_for(lock, stretched(timeout), [&] { return commands_.size() >= count; });
}

bool PtyModem::waitForMessages(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, stretched(timeout), [&] { return messages_.size() >= count; });
}

} // namespace harness

#include "tests/harness/PtyModem.h"

#include "tests/harness/Process.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace harness {
namespace {

constexpr char kCtrlZ = 0x1A;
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

std::string unquoted(std::string text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace

PtyModem::PtyModem(Options options)
    : options_(std::move(options)), echo_(options_.echo), simReady_(options_.pin.empty())
{
    try {
        open();
    } catch (...) {
        closeAll();
        throw;
    }
    thread_ = std::thread([this] { run(); });
}

void PtyModem::open()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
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
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (pipe2(wake_, O_CLOEXEC) != 0)
        throw PeerError(std::string("pipe failed: ") + std::strerror(errno));
}

void PtyModem::closeAll()
{
    for (int *fd : {&master_, &slave_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

PtyModem::~PtyModem()
{
    const ssize_t woken = write(wake_[1], "x", 1);
    (void)woken;
    thread_.join();
    closeAll();
}

void PtyModem::run()
{
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        char buffer[512];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        std::string out;
        {
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < n; ++i)
                receive(buffer[i], out);
        }
        changed_.notify_all();
        // A program that does not read lets the terminal fill up; the rest
        // is lost, as with a real modem.
        for (size_t done = 0; done < out.size();) {
            const ssize_t written = write(master_, out.data() + done, out.size() - done);
            if (written <= 0)
                break;
            done += size_t(written);
        }
    }
}

void PtyModem::receive(char byte, std::string &out)
{
    if (echo_)
        out += byte;
    if (inPdu_) {
        if (byte == kCtrlZ) {
            inPdu_ = false;
            messages_.push_back(pending_);
            const std::string *reply = replacement("AT+CMGS");
            if (!reply)
                out += framed("+CMGS: " + std::to_string(++reference_)) + framed("OK");
            else if (!reply->empty())
                out += framed(*reply);
        } else if (byte == kEscape) {
            inPdu_ = false;
            out += framed("OK");
        } else if (byte != '\r' && byte != '\n') {
            pending_.pdu += byte;
        }
        return;
    }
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
    out += answer(line);
}

const std::string *PtyModem::replacement(const std::string &command) const
{
    for (const auto &[key, text] : options_.replies)
        if (upper(key) == command)
            return &text;
    const auto cut = command.find_first_of("=?");
    if (cut == std::string::npos)
        return nullptr;
    const std::string name = command.substr(0, cut);
    for (const auto &[key, text] : options_.replies)
        if (upper(key) == name)
            return &text;
    return nullptr;
}

std::string PtyModem::answer(const std::string &line)
{
    const std::string command = upper(line);
    const bool sending = command.starts_with("AT+CMGS=");
    if (!sending || !simReady_) {
        if (const std::string *reply = replacement(command))
            return reply->empty() ? std::string() : framed(*reply);
    }
    const std::string ok = framed("OK");
    const std::string argument = line.substr(std::min(line.size(), line.find('=') + 1));
    if (command == "AT")
        return ok;
    if (command == "ATE0" || command == "ATE1") {
        echo_ = command == "ATE1";
        return ok;
    }
    if (command == "AT&F" || command == "ATZ") {
        echo_ = true;
        return ok;
    }
    if (command.starts_with("AT+IPR=") || command == "AT+CMGF=0" || command.starts_with("AT+CSCA="))
        return ok;
    if (command == "AT+CMGF?")
        return framed("+CMGF: 0") + ok;
    if (command == "AT+CSCA?")
        return framed("+CSCA: \"" + options_.serviceCentre + "\",145") + ok;
    if (command == "AT+CPIN?")
        return framed(simReady_ ? "+CPIN: READY" : "+CPIN: SIM PIN") + ok;
    if (command.starts_with("AT+CPIN=")) {
        if (simReady_)
            return framed("+CME ERROR: 3");  // operation not allowed
        if (unquoted(argument) != options_.pin)
            return framed("+CME ERROR: 16");  // incorrect password
        simReady_ = true;
        return ok;
    }
    if (sending) {
        if (!simReady_)
            return framed("+CMS ERROR: 311");  // SIM PIN required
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
    return simReady_;
}

bool PtyModem::waitForCommands(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return commands_.size() >= count; });
}

bool PtyModem::waitForMessages(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return messages_.size() >= count; });
}

} // namespace harness

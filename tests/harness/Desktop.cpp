/*
 * Starts a headless desktop for tests: XServer claims a display number, starts Xvfb on it and
 * waits for Xvfb to name it. Desktop then starts openbox on that display and drives it through
 * xdotool and xprop. Every query runs a short command against DISPLAY and parses the numbers in
 * its output. showProgramsHere points this process's environment at the display, and the
 * destructor puts that environment back before the window manager and then the server end.
 */
#include "tests/harness/Desktop.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace harness {

namespace {

// Tries each PATH entry in turn, falling back to "/usr/bin:/bin" when PATH is unset; an empty
// entry tests "/" + program.
bool onPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        // On the last entry find gives npos, which min clamps to the size, so the final entry
        // still runs to the end; start then passes the size and the loop stops. For "/a:/b", end
        // is 2 and then 5.
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::vector<unsigned long> numbers(const std::string &text, int base)
{
    std::vector<unsigned long> found;
    // In base 16 only "0x"-prefixed runs count, and stoul accepts that prefix, so "0x1a, 0x2b"
    // gives {26, 43}; in base 10 every run of digits counts.
    const std::regex number(base == 16 ? "0x[0-9a-fA-F]+" : "[0-9]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        found.push_back(std::stoul(it->str(), nullptr, base));
    return found;
}

std::string withoutNewline(std::string text)
{
    // Strips every trailing newline, not just one.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// A display number no other desktop of a test holds, and its lock, held
// until closed; -1 when none is free. Xvfb's own choice (-displayfd alone)
// does not see the servers of other network namespaces, where tests run
// side by side, and so gives them all the same number.
int claimDisplay(int &claim)
{
    // Numbers are tried from 100 upward, and a lock file that cannot be opened just skips its
    // number.
    for (int number = 100; number < 1000; ++number) {
        const std::string lock = "/tmp/velmora-desktop-" + std::to_string(number) + ".lock";
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        // A server started otherwise has its own lock file.
        const std::string serverLock = "/tmp/.X" + std::to_string(number) + "-lock";
        // A non-blocking flock fails when another desktop holds the number. Closing the fd
        // releases the lock when it was taken but the server's lock file exists. O_CLOEXEC keeps
        // the held fd out of the programs started later.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::access(serverLock.c_str(), F_OK) != 0) {
            claim = fd;
            return number;
        }
        ::close(fd);
    }
    return -1;
}

} // namespace

XServer::~XServer()
{
    // The server is stopped before the claim is closed, so no other desktop can take the number
    // while this Xvfb still runs.
    m_process.reset();
    if (m_displayClaim >= 0)
        ::close(m_displayClaim);
}

bool XServer::start(std::string &whyNot)
{
    if (!onPath("Xvfb")) {
        whyNot = "Xvfb is not installed";
        return false;
    }
    // The claim fd is kept in m_displayClaim and closed only in the destructor.
    const int display = claimDisplay(m_displayClaim);
    if (display < 0)
        throw PeerError("no display number is free for Xvfb");
    m_process = std::make_unique<Process>(Process::Options{
        "Xvfb",
        {"Xvfb", ":" + std::to_string(display), "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
         "1280x1024x24"},
        {},
        0});
    // It names its display once it takes clients.
    const std::regex number("(^|\n)([0-9]+)\n");
    std::smatch found;
    std::string output;
    // Keeping the output in a local that outlives the lambda keeps `found`, which points into that
    // string, valid afterwards.
    m_process->waitUntil([&] { return std::regex_search(output = m_process->output(), found, number); },
                         "name its display");
    // For an output line "105", DISPLAY becomes ":105".
    m_display = ":" + found[2].str();
    return true;
}

std::string XServer::state()
{
    if (!m_process)
        return "Xvfb was not started";
    // Used in error text, so it reports even a server that has already exited.
    return "Xvfb on " + m_display + (m_process->running() ? " runs" : " has ended") + ", output:\n" +
           m_process->output();
}

Desktop::~Desktop()
{
    // Restored in reverse order, so when showProgramsHere ran twice a variable ends with the value
    // it had before the first call. The members are destroyed after this body, the manager before
    // the server.
    for (auto it = m_replacedEnvironment.rbegin(); it != m_replacedEnvironment.rend(); ++it)
        if (const auto &[name, value] = *it; value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
}

bool Desktop::start(std::string &whyNot)
{
    // All three programs are checked before anything starts, so a missing one leaves nothing
    // running.
    for (const char *program : {"openbox", "xdotool", "xprop"}) {
        if (!onPath(program)) {
            whyNot = std::string(program) + " is not installed";
            return false;
        }
    }
    // m_server.start fills whyNot itself.
    if (!m_server.start(whyNot))
        return false;
    m_manager = std::make_unique<Process>(
        Process::Options{"openbox", {"openbox", "--sm-disable"}, {"DISPLAY=" + display()}, 0});
    // The window manager answers for the desktop once it manages it.
    try {
        m_manager->waitUntil([&] { return xdotool({"get_desktop"}).exitCode == 0; }, "manage the screen", 60s);
    } catch (const PeerError &error) {
        // The server's state and output are appended, since a window manager that never answers
        // often means Xvfb is gone.
        throw PeerError(error.what() + m_server.state());
    }
    return true;
}

void Desktop::showProgramsHere()
{
    // Their boxes too, not on standard error as the tests' programs have them.
    const std::pair<const char *, std::optional<std::string>> wanted[] = {
        {"DISPLAY", display()}, {"QT_QPA_PLATFORM", "xcb"}, {"VELMORA_MESSAGE_BOXES", std::nullopt}};
    for (const auto &[name, value] : wanted) {
        const char *before = std::getenv(name);
        // Each variable's earlier value, or nullopt when it was unset, is recorded before the
        // change so the destructor can undo it; a nullopt in `wanted` unsets the variable.
        m_replacedEnvironment.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
}

CommandResult Desktop::xdotool(std::vector<std::string> args) const
{
    // The arguments are taken by value, so prepending the program name leaves the caller's vector
    // alone.
    args.insert(args.begin(), "xdotool");
    return runCommand(args, {.timeout = 20s, .netnsPid = 0, .env = {"DISPLAY=" + display()}, .input = {}});
}

unsigned long Desktop::activeWindow() const
{
    // The first decimal number in the output; empty output, as from a failed call, gives 0.
    const std::vector<unsigned long> found = numbers(xdotool({"getactivewindow"}).out, 10);
    return found.empty() ? 0 : found.front();
}

std::string Desktop::activeWindowName() const
{
    return withoutNewline(xdotool({"getactivewindow", "getwindowname"}).out);
}

std::string Desktop::windowName(unsigned long window) const
{
    return withoutNewline(xdotool({"getwindowname", std::to_string(window)}).out);
}

std::vector<unsigned long> Desktop::visibleWindows(const std::string &option, const std::string &value) const
{
    // Each decimal run in xdotool's output is taken as one window id.
    return numbers(xdotool({"search", "--onlyvisible", option, value}).out, 10);
}

std::vector<unsigned long> Desktop::stacking() const
{
    const CommandResult listed = runCommand({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"},
                                            {.timeout = 20s, .netnsPid = 0, .env = {"DISPLAY=" + display()}, .input = {}});
    // xprop lists the ids in hex with "0x", hence base 16.
    return numbers(listed.out, 16);
}

bool Desktop::isAbove(unsigned long upper, unsigned long lower) const
{
    const std::vector<unsigned long> order = stacking();
    const auto up = std::find(order.begin(), order.end(), upper);
    const auto low = std::find(order.begin(), order.end(), lower);
    // Both iterators point into the same vector, so comparing them compares positions, and a later
    // place in this bottom-first list is higher. With order {0x10, 0x20}, isAbove(0x20, 0x10) is
    // true. A window missing from the list gives false.
    return up != order.end() && low != order.end() && up > low;
}

bool Desktop::clickAt(int x, int y) const
{
    // --sync waits until the pointer has arrived before clicking; the result is only whether
    // xdotool exited with 0.
    return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}).exitCode == 0;
}

std::vector<int> Desktop::geometry(unsigned long window) const
{
    // "Position: X,Y (screen: 0)" and "Geometry: WxH".
    const std::string text = xdotool({"getwindowgeometry", std::to_string(window)}).out;
    std::vector<int> values;
    for (const unsigned long n : numbers(text, 10))
        values.push_back(int(n));
    // The window id comes first, the screen's number after the position.
    return values.size() >= 6 ? std::vector<int>{values[1], values[2], values[4], values[5]} : std::vector<int>{};
}

} // namespace harness

#pragma once
// A desktop as an operator has it: Xvfb on a display it picks, with openbox
// managing the windows, so a window shown takes the focus, one that goes
// loses it, and keys and clicks reach the window under them. Windows are
// looked at and driven through xdotool and xprop.
#include "tests/harness/Process.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harness {

// Xvfb on a display number claimed for it. It keeps running as it is when
// its last client leaves: by default an X server then resets, and drops
// every client still being admitted, so a client that connects just as
// another one leaves would fail to open the display.
class XServer
{
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // False, saying why, when Xvfb is missing; throws PeerError when it did
    // not come up. Clients may connect once it returns.
    bool start(std::string &whyNot);
    // ":N", for DISPLAY.
    const std::string &display() const { return m_display; }
    // Whether it still runs, and what it said.
    std::string state();

private:
    std::unique_ptr<Process> m_process;
    std::string m_display;
    int m_displayClaim = -1; // the lock that keeps the display's number ours
};

class Desktop
{
public:
    Desktop() = default;
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    // False, saying why, when a program is missing; throws PeerError when
    // one did not come up.
    bool start(std::string &whyNot);
    // ":N", for DISPLAY.
    const std::string &display() const { return m_server.display(); }
    // Programs this process starts from now on show their windows and boxes
    // here, through Qt's X11 plugin; the environment is put back when the
    // desktop ends.
    void showProgramsHere();

    CommandResult xdotool(std::vector<std::string> args) const;
    // 0 when no window is active.
    unsigned long activeWindow() const;
    std::string activeWindowName() const;
    std::string windowName(unsigned long window) const;
    // The visible windows xdotool's search finds by `option` ("--pid",
    // "--name") and `value`.
    std::vector<unsigned long> visibleWindows(const std::string &option, const std::string &value) const;
    // The managed windows, bottom first.
    std::vector<unsigned long> stacking() const;
    // True when `upper` is stacked above `lower`.
    bool isAbove(unsigned long upper, unsigned long lower) const;
    // A left click at `x`, `y` of the screen.
    bool clickAt(int x, int y) const;
    // The window's place and size on the screen, {x, y, width, height}.
    std::vector<int> geometry(unsigned long window) const;

private:
    XServer m_server;
    std::unique_ptr<Process> m_manager; // ends before the server
    // What showProgramsHere replaced: each variable and its value, none where unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_replacedEnvironment;
};

} // namespace harness

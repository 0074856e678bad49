#pragma once
// The console on a desktop, its windows, dialogs and boxes real windows
// that the test drives through the window system.
#include "ConsoleEndToEndFixture.h"
#include "tests/harness/Desktop.h"

// `Console` is ConsoleEndToEnd or a fixture built on it.
template<typename Console>
class OnDesktop : public Console
{
protected:
    void SetUp() override
    {
        Console::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        std::string whyNot;
        if (!m_desktop.start(whyNot))
            GTEST_SKIP() << whyNot;
        m_desktop.showProgramsHere();
    }

    // The started console's windows on the screen.
    std::vector<unsigned long> windows() const
    {
        return m_desktop.visibleWindows("--pid", std::to_string(this->m_console->pid()));
    }

    // Presses `names` one after the other in the active window.
    void keys(const std::vector<std::string> &names) const
    {
        std::vector<std::string> args{"key", "--delay", "200"};
        args.insert(args.end(), names.begin(), names.end());
        ASSERT_EQ(m_desktop.xdotool(args).exitCode, 0);
    }

    harness::Desktop m_desktop;
};

using ConsoleOnDesktop = OnDesktop<ConsoleEndToEnd>;

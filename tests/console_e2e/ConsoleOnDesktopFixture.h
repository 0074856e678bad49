#pragma once
// The console on a desktop, its windows, dialogs and boxes real windows
// that the test drives through the window system.
#include "ConsoleEndToEndFixture.h"
#include "tests/harness/Desktop.h"

class ConsoleOnDesktop : public ConsoleEndToEnd
{
protected:
    void SetUp() override
    {
        ConsoleEndToEnd::SetUp();
        if (IsSkipped())
            return;
        std::string whyNot;
        if (!m_desktop.start(whyNot))
            GTEST_SKIP() << whyNot;
        m_desktop.showProgramsHere();
    }

    // The started console's windows on the screen.
    std::vector<unsigned long> windows() const
    {
        return m_desktop.visibleWindows("--pid", std::to_string(m_console->pid()));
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

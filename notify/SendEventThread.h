#pragma once
// The notification thread: takes the trap receiver's events in posting
// order, one after the other, however long each takes.
#include "engine/TrapSet.h"
#include "platform/core/Thread.h"

class SendEventThread : public platform::CWinThread
{
public:
    // Keeps the main frame's window; starts nothing. From now on the trap
    // receiver's events queue up for this thread.
    explicit SendEventThread(HWND mainFrame);

    // Runs the thread's message loop.
    BOOL InitInstance() override;

protected:
    // One event; the record is valid during the call only.
    virtual void HandleEvent(const TrapSet &event);

    HWND m_hMainFrame;

private:
    void OnNewEvent(WPARAM wParam, LPARAM lParam);
};

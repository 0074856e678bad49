#include "notify/SendEventThread.h"

#include "engine/TrapReceiverThread.h"

#include <memory>

SendEventThread::SendEventThread(HWND mainFrame) : m_hMainFrame(mainFrame)
{
    OnThreadMessage(WM_NEW_EVENT, &SendEventThread::OnNewEvent);
    SetNotificationThread(m_nThreadID);
}

BOOL SendEventThread::InitInstance()
{
    return TRUE;
}

void SendEventThread::HandleEvent(const TrapSet &) {}

void SendEventThread::OnNewEvent(WPARAM wParam, LPARAM)
{
    if (const std::unique_ptr<TrapSet> event = platform::TakePayload<TrapSet>(wParam))
        HandleEvent(*event);
}

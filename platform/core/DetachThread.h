#pragma once
// Threads that nobody waits for. AfxBeginThread's caller owns the thread
// object: it deletes it, which waits for the thread, or hands it here.
namespace platform {

class CWinThread;

// Frees `thread`'s object once the thread has ended: when another thread is
// detached, and when the program ends. One still running then is left to
// the system.
void DetachThread(CWinThread *thread);

} // namespace platform

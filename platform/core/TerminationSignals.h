#pragma once
// SIGTERM and SIGHUP (a desktop ending at logout or shutdown, a closed
// terminal) as a call on the thread that made the object, from its event
// loop, instead of the process ending on the spot: the program then ends in
// its own orderly way. The handler only writes a byte into a pipe, which is
// all a signal handler may safely do; a notifier on the pipe's other end
// makes the call.
#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// Catches the signals from now on, before there is an event loop to hear
// them: a signal that comes meanwhile waits in the pipe for the
// TerminationSignals made later. A program calls it first thing, since until
// then a logout ends it on the spot. False when the signals keep their
// default handling.
bool CatchTerminationSignals();

class TerminationSignals : public QObject
{
public:
    // One object at a time; `onSignal` gets the signal number. Catches the
    // signals when CatchTerminationSignals has not.
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    // The signals' earlier handling comes back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // False when the pipe or the handlers could not be set up; the
    // signals then end the program as before.
    bool installed() const { return m_installed; }

private:
    void drain();

    std::function<void(int)> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_installed = false;
};

} // namespace platform

#pragma once
// Starting real peer programs for tests: a bounded run of a command, and a
// long-running peer that is stopped (with everything it started) when its
// object goes. Output is captured, so a peer that fails says why.
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace harness {

using namespace std::chrono_literals;

// Every helper reports a peer that cannot start or answer with this; the
// text names the peer and carries its captured output.
class PeerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct CommandResult
{
    int exitCode = -1;      // -1 when killed by a signal or timed out
    bool timedOut = false;
    std::string out;
    std::string err;
};

struct RunOptions
{
    std::chrono::milliseconds timeout = 20s;
    // Runs inside the network namespace of this process (see PeerNamespace);
    // 0 keeps the caller's.
    pid_t netnsPid = 0;
    std::vector<std::string> env;  // extra "NAME=value" entries
    std::string input;             // written to the command's standard input
};

// Runs `argv` to its end; a command still running after the timeout is killed.
CommandResult runCommand(const std::vector<std::string> &argv, const RunOptions &options = {});
// The same, throwing PeerError with the command's output unless it exits 0.
std::string runChecked(const std::vector<std::string> &argv, const RunOptions &options = {});

class Process
{
public:
    struct Options
    {
        std::string name;  // for error texts, e.g. "snmpd 127.0.0.2"
        std::vector<std::string> argv;
        std::vector<std::string> env;  // extra "NAME=value" entries
        pid_t netnsPid = 0;
        // A peer that stands for a device of its own runs ahead of the
        // load on this machine, as the device answers whatever the
        // console's machine is busy with.
        bool aheadOfLoad = false;
        // The program gets the first of these process ids that is free
        // (root only); none: whatever the system gives.
        std::vector<pid_t> pids{};
    };

    // Starts the program; a program that cannot be executed throws.
    explicit Process(Options options);
    // Stops it as stop() does.
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Standard output and error together, as written so far.
    std::string output() const;
    // Its lines written whole so far: a line may reach the output in several
    // writes, and one being written is left out.
    std::vector<std::string> wholeLines() const;

    // SIGTERM to the program's process group, then SIGKILL after a bounded
    // wait; waits for the program to end.
    void stop();

    // Polls `ready` until it holds; throws PeerError when the program ends
    // first or the time runs out. `what` completes "did not ...".
    void waitUntil(const std::function<bool()> &ready, const std::string &what,
                   std::chrono::milliseconds timeout = 60s);
    // Waits for the program to end; its ending is what is awaited, never a
    // failure. `what` completes "did not ...".
    void waitForEnd(const std::string &what, std::chrono::milliseconds timeout = 60s);

    [[noreturn]] void fail(const std::string &problem) const;

private:
    Options options_;
    pid_t pid_ = -1;
    int outputFd_ = -1;
    int status_ = 0;
};

} // namespace harness

/*
 * Starts child programs with captured output: runCommand runs one to completion, while Process
 * keeps one running as a peer of a test. Both go through Launch, which builds argv, the
 * environment and the optional network namespace before forking, then waits on a close-on-exec
 * pipe until the child has exec'd. Output goes to memfd files read with pread from offset 0, so
 * reading consumes nothing and the whole output stays available. Each child leads its own process
 * group, and stopping kills the whole group.
 */
#include "tests/harness/Process.h"
#include "tests/harness/TimeScale.h"

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/sched.h>
#include <sched.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;

// execve does no PATH search, so it is done here; an empty PATH element means the current folder,
// and with no match the bare name is returned so that execve fails and reports it.
std::string resolveProgram(const std::string &program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char *path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/sbin:/usr/bin:/sbin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return program;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    off_t offset = 0;
    // pread leaves the shared file offset alone, so the child's writes keep appending and the
    // output can be read again.
    for (ssize_t n; (n = pread(fd, buffer, sizeof buffer, offset)) > 0; offset += n)
        text.append(buffer, size_t(n));
    return text;
}

std::string joined(const std::vector<std::string> &argv)
{
    std::string text;
    for (const auto &arg : argv)
        text += (text.empty() ? "" : " ") + arg;
    return text;
}

// Everything the child needs is prepared before fork: between fork and exec
// a multi-threaded parent allows only async-signal-safe calls.
struct Launch
{
    std::string program;
    std::vector<std::string> argStorage, envStorage;
    std::vector<char *> argv, envp;
    int netnsFd = -1;
    int stdinFd = -1, stdoutFd = -1, stderrFd = -1;
    bool aheadOfLoad = false;
    std::vector<pid_t> pids;

    Launch(const std::vector<std::string> &args, const std::vector<std::string> &extraEnv, pid_t netnsPid)
        : program(resolveProgram(args.at(0))), argStorage(args)
    {
        // An extra entry takes the place of the inherited one of its name:
        // programs read the first.
        const auto overridden = [&](const std::string &entry) {
            // The name includes the =, so PATH= does not override PATHX=; for example, an extra
            // PATH=/x drops the inherited PATH=/usr/bin.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            return std::any_of(extraEnv.begin(), extraEnv.end(),
                               [&](const std::string &extra) { return extra.compare(0, name.size(), name) == 0; });
        };
        for (char **e = environ; *e; ++e) {
            if (!overridden(*e))
                envStorage.emplace_back(*e);
        }
        envStorage.insert(envStorage.end(), extraEnv.begin(), extraEnv.end());
        // argv and envp point into argStorage and envStorage, so those vectors must not change
        // after this.
        for (auto &a : argStorage)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto &e : envStorage)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (netnsPid > 0) {
            const std::string path = "/proc/" + std::to_string(netnsPid) + "/ns/net";
            // Opened before fork so the child needs only setns; O_CLOEXEC keeps it from the
            // executed program.
            netnsFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (netnsFd < 0)
                throw PeerError("cannot open network namespace " + path + ": " + std::strerror(errno));
        }
    }
    ~Launch()
    {
        if (netnsFd >= 0)
            close(netnsFd);
    }

    // Returns once the child has run the program (or failed to): until its
    // exec the child holds a copy of every descriptor of the test, which a
    // test looking for other holders of a device would see.
    pid_t start()
    {
        const pid_t parent = getpid();
        int execed[2];
        if (pipe2(execed, O_CLOEXEC) != 0)
            throw PeerError(std::string("pipe failed: ") + std::strerror(errno));
        const pid_t pid = pids.empty() ? fork() : forkAtOneOf();
        if (pid < 0) {
            const int error = errno;
            close(execed[0]);
            close(execed[1]);
            throw PeerError(std::string(pids.empty() ? "fork failed: " : "none of the wanted process ids could be had: ")
                            + std::strerror(error));
        }
        if (pid == 0)
            child(parent);
        setpgid(pid, pid);  // also here, so a signal to the group cannot come too early
        close(execed[1]);
        char none;
        // Nothing is ever written to this pipe; read returns 0 once the child's write end closes,
        // by a successful exec or by the child exiting.
        while (read(execed[0], &none, 1) < 0 && errno == EINTR) {
        }
        close(execed[0]);
        return pid;
    }

    // fork() as the first free process id of `pids` would be, through
    // clone3's set_tid.
    pid_t forkAtOneOf() const
    {
        for (pid_t wanted : pids) {
            // Each attempt asks clone3 for one exact pid through set_tid; when every wanted pid
            // fails, -1 is returned with errno from the last attempt.
            clone_args args{};
            args.exit_signal = SIGCHLD;
            args.set_tid = reinterpret_cast<__u64>(&wanted);
            args.set_tid_size = 1;
            const long pid = syscall(SYS_clone3, &args, sizeof args);
            // Taken, or above this namespace's pid_max.
            if (pid >= 0 || (errno != EEXIST && errno != EINVAL))
                return pid_t(pid);
        }
        return -1;
    }

    [[noreturn]] void child(pid_t parent)
    {
        setpgid(0, 0);
        // A test that dies takes its peers with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // PR_SET_PDEATHSIG only covers a parent death from now on; if the parent already died,
        // getppid differs and the child quits instead of running orphaned.
        if (getppid() != parent)
            _exit(127);
        sigset_t none;
        sigemptyset(&none);
        // A blocked signal mask and an ignored SIGPIPE would carry over through exec, so the
        // program starts with nothing blocked and SIGPIPE at its default.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        if (netnsFd >= 0 && setns(netnsFd, CLONE_NEWNET) != 0)
            fail("setns");
        if (aheadOfLoad)
            setpriority(PRIO_PROCESS, 0, -20);
        if (dup2(stdinFd, 0) < 0 || dup2(stdoutFd, 1) < 0 || dup2(stderrFd, 2) < 0)
            fail("dup2");
        // Closed by the exec, so the end of the exec pipe goes last.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        execve(program.c_str(), argv.data(), envp.data());
        fail("exec");
    }

    [[noreturn]] void fail(const char *step)
    {
        // Builds the message from fixed pieces with plain write, and exit code 127 marks a child
        // that never ran the program.
        const char *reason = strerror(errno);
        const char *parts[] = {step, " ", program.c_str(), ": ", reason, "\n"};
        for (const char *part : parts)
            if (write(2, part, strlen(part)) < 0)
                break;
        _exit(127);
    }
};

int makeCapture(const char *name)
{
    // MFD_CLOEXEC keeps the capture out of other children; a child gets it only as a standard
    // stream, through dup2, which clears the flag.
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0)
        throw PeerError(std::string("memfd_create failed: ") + std::strerror(errno));
    return fd;
}

int openNull()
{
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw PeerError(std::string("cannot open /dev/null: ") + std::strerror(errno));
    return fd;
}

// Waits for `pid` to end without reaping it; true when it ended in time.
bool waitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        siginfo_t info{};
        // WNOWAIT leaves the child for the caller's waitpid, so its status is kept; a waitid error
        // also counts as ended so the caller stops polling.
        if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
}

int exitCodeOf(int status)
{
    // A death by signal gives -1, the same as a timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string describeStatus(int status)
{
    if (WIFEXITED(status))
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("was killed by signal ") + strsignal(WTERMSIG(status));
    return "ended";
}

} // namespace

CommandResult runCommand(const std::vector<std::string> &argv, const RunOptions &options)
{
    Launch launch(argv, options.env, options.netnsPid);
    const int out = makeCapture("stdout"), err = makeCapture("stderr");
    int input = -1;
    if (options.input.empty()) {
        input = openNull();
    } else {
        input = makeCapture("stdin");
        if (write(input, options.input.data(), options.input.size()) != ssize_t(options.input.size()))
            throw PeerError("cannot prepare the input of " + joined(argv));
        // Rewinds the shared offset so the child reads the input from its start.
        lseek(input, 0, SEEK_SET);
    }
    launch.stdinFd = input;
    launch.stdoutFd = out;
    launch.stderrFd = err;
    const pid_t pid = launch.start();
    // Once start returns, the child has its own copy or has failed, so the parent's copy is not
    // needed.
    close(input);

    CommandResult result;
    if (!waitForExit(pid, stretched(options.timeout))) {
        result.timedOut = true;
        kill(-pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    kill(-pid, SIGKILL);  // anything it left behind
    result.exitCode = result.timedOut ? -1 : exitCodeOf(status);
    result.out = readAll(out);
    result.err = readAll(err);
    close(out);
    close(err);
    return result;
}

std::string runChecked(const std::vector<std::string> &argv, const RunOptions &options)
{
    const CommandResult result = runCommand(argv, options);
    // Both a non-zero exit and a timeout throw, and the message carries stdout followed by stderr.
    if (result.exitCode != 0)
        throw PeerError("`" + joined(argv) + "` " +
                        (result.timedOut ? std::string("timed out")
                                         : "failed with status " + std::to_string(result.exitCode)) +
                        "\n" + result.out + result.err);
    return result.out;
}

Process::Process(Options options) : options_(std::move(options))
{
    if (options_.name.empty())
        options_.name = options_.argv.at(0);
    Launch launch(options_.argv, options_.env, options_.netnsPid);
    outputFd_ = makeCapture("output");
    const int input = openNull();
    launch.stdinFd = input;
    launch.stdoutFd = outputFd_;
    // stdout and stderr share one capture, so output() shows them interleaved in the order they
    // were written.
    launch.stderrFd = outputFd_;
    launch.aheadOfLoad = options_.aheadOfLoad;
    launch.pids = options_.pids;
    try {
        pid_ = launch.start();
    } catch (...) {
        close(input);
        close(outputFd_);
        throw;
    }
    close(input);
}

Process::~Process()
{
    stop();
    close(outputFd_);
}

bool Process::running()
{
    if (pid_ <= 0)
        return false;
    // Reaping stores status_ for describeStatus, and killing the group ends helpers the child left
    // behind; pid_ set to -1 turns later calls into no-ops.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        kill(-pid_, SIGKILL);
        pid_ = -1;
        return false;
    }
    return true;
}

std::string Process::output() const
{
    return readAll(outputFd_);
}

std::vector<std::string> Process::wholeLines() const
{
    std::istringstream out(output());
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);)
        if (!out.eof())
            lines.push_back(line);
    return lines;
}

void Process::stop()
{
    if (pid_ <= 0)
        return;
    // SIGTERM goes to the whole group first, with three seconds to end before SIGKILL.
    kill(-pid_, SIGTERM);
    if (!waitForExit(pid_, 3s))
        kill(-pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    kill(-pid_, SIGKILL);
    pid_ = -1;
}

void Process::waitUntil(const std::function<bool()> &ready, const std::string &what,
                        std::chrono::milliseconds given)
{
    // The given time is scaled by stretched, and failure messages report the scaled value.
    const std::chrono::milliseconds timeout = stretched(given);
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // ready is checked before running(), so a process that met the condition and then ended
        // still passes.
        if (ready())
            return;
        if (!running())
            fail(describeStatus(status_) + " and did not " + what);
        if (Clock::now() >= deadline)
            fail("did not " + what + " within " + std::to_string(timeout.count()) + " ms");
        std::this_thread::sleep_for(10ms);
    }
}

void Process::waitForEnd(const std::string &what, std::chrono::milliseconds given)
{
    const std::chrono::milliseconds timeout = stretched(given);
    const auto deadline = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= deadline)
            fail("did not " + what + " within " + std::to_string(timeout.count()) + " ms");
        std::this_thread::sleep_for(10ms);
    }
}

void Process::fail(const std::string &problem) const
{
    std::string text = output();
    constexpr size_t keep = 4000;
    // Only the last 4000 characters of output are kept, marked with a leading "...", so the error
    // stays readable.
    if (text.size() > keep)
        text = "..." + text.substr(text.size() - keep);
    throw PeerError(options_.name + " " + problem + "\ncommand: " + joined(options_.argv) +
                    "\noutput:\n" + text);
}

} // namespace harness

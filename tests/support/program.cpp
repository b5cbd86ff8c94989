/*
 * Starts a program with posix_spawnp, with standard input from /dev/null, standard output into a
 * pipe and standard error into a pipe or a pseudo-terminal, and collects both while waiting on a
 * pidfd. When setup or spawning fails, pid_ stays -1 and wait returns status_ at once. wait polls
 * the pidfd and both read ends together until the program exits or the deadline passes, then reaps
 * it with wait4, which also fills usage_. The destructor kills and reaps a program whose status is
 * still unknown, then closes each open descriptor.
 */
#include "program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The pointers point into `strings`, which must outlive the result; the null at the end terminates
// the argv or envp array.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// The name keeps its '=', so an extra "PATH=..." replaces the inherited PATH but leaves PATHX
// alone; the extra entries come first.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> merged(extra);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool overridden = false;
        for (const std::string& set : extra) overridden |= set.rfind(name, 0) == 0;
        if (!overridden) merged.push_back(variable);
    }
    return merged;
}

}  // namespace

Program::Program(const ProgramOptions& options) {
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    // If this fails, no descriptor is open yet and pid_ stays -1.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    const bool piped = options.errorToTerminal
                           ? openpty(&err[0], &err[1], nullptr, nullptr, nullptr) == 0
                           : pipe2(err, O_CLOEXEC) == 0;
    if (!piped) {
        close(out[0]);
        close(out[1]);
        return;
    }
    // The pseudo-terminal master is not opened close-on-exec, unlike the pipe ends, so the flag is
    // set here.
    fcntl(err[0], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The child keeps only descriptor 2; a pseudo-terminal slave left open as well would keep the
    // terminal alive after the program closes its standard error.
    posix_spawn_file_actions_addclose(&actions, err[1]);
    // A test runner started in the background has SIGINT ignored; the program gets the defaults.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, number);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // An empty mask, so signals blocked in the test runner are not inherited.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> args = options.args;
    std::vector<std::string> environment = environmentWith(options.environment);
    // args must not be empty; on failure pid_ is forced back to -1 so no later call signals or
    // waits on it.
    if (posix_spawnp(&pid_, args[0].c_str(), &actions, &attributes, pointers(args).data(),
                     pointers(environment).data()) != 0) {
        pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write ends, so the reads see end-of-file once the program and any
    // children close theirs.
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    // Through syscall(): this C library's <sys/pidfd.h> cannot be included from C++.
    if (pid_ > 0) pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

Program::~Program() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        // The wait after SIGKILL reaps the child, bounded at 60 seconds.
        wait(std::chrono::seconds(60));
    }
    for (int fd : {pidFd_, outFd_, errFd_}) {
        if (fd >= 0) close(fd);
    }
}

void Program::signal(int number) const {
    // Skipped once the status is known, because the pid may already have been reused.
    if (pid_ > 0 && !status_) ::kill(pid_, number);
}

void Program::drain(int& fd, std::string& into) {
    char buffer[65536];
    // A single read of at most 64 KiB per call; a loop in wait calls it again while data is ready.
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
        // The end of a pipe; a pseudo-terminal says EIO once the program has closed it.
        close(fd);
        fd = -1;
    }
}

std::optional<int> Program::wait(std::chrono::milliseconds timeout) {
    // A cached status, a failed spawn or a missing pidfd all return without polling.
    if (status_ || pid_ <= 0 || pidFd_ < 0) return status_;
    const Clock::time_point deadline = Clock::now() + timeout;
    // Output is read as it comes, so a program never blocks on a full pipe; at its exit what is
    // left in the pipes is read too (a child it left behind may still hold them open).
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd watched[3] = {{pidFd_, POLLIN, 0}, {outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
        // A negative descriptor after drain closes it is ignored by poll, so a stream already at
        // its end is not watched.
        if (poll(watched, 3, static_cast<int>(left)) < 0 && errno != EINTR) return std::nullopt;
        if (watched[1].revents != 0) drain(outFd_, out_);
        if (watched[2].revents != 0) drain(errFd_, err_);
        // The streams keep being drained until the pidfd reports that the program has ended.
        if (watched[0].revents == 0) continue;
        while (outFd_ >= 0 && poll(&watched[1], 1, 0) == 1) drain(outFd_, out_);
        while (errFd_ >= 0 && poll(&watched[2], 1, 0) == 1) drain(errFd_, err_);
        break;
    }
    int raw = 0;
    if (wait4(pid_, &raw, 0, &usage_) != pid_) return std::nullopt;
    // For example, a program killed by SIGKILL (9) reports 137.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return status_;
}

ProgramRun runProgram(const ProgramOptions& options, std::chrono::milliseconds timeout) {
    Program program(options);
    ProgramRun run;
    // A timeout gives -1; the Program's destructor then kills the program as it goes out of scope.
    run.status = program.wait(timeout).value_or(-1);
    run.out = program.out();
    run.err = program.err();
    return run;
}

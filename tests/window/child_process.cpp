/*
 * Starts helper programs with posix_spawn and tracks them. Each child gets standard input from
 * /dev/null, its output and errors sent to files, a descriptor or /dev/null, the test's
 * environment with the given variables laid over it, and its own process group or session with
 * SIGINT, SIGTERM and SIGPIPE back at their defaults. ChildProcess owns one such child: waitFor
 * polls it with wait4 and keeps its exit status and resource usage, and the destructor kills the
 * whole group of a child whose status was never collected. runCommand uses the same spawn with
 * standard output on a pipe, and returns what it read only when the command exits with status 0
 * before its deadline.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

// The process's own environment, read entry by entry to build each child's.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The extra entries come first, then each inherited NAME=VALUE whose name none of them sets.
// Matching on the whole "NAME=" prefix means an extra DISPLAY=:5 drops an inherited DISPLAY=:0,
// but an extra HOMEDIR=x does not drop HOME.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged(extra);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        bool overridden = false;
        for (const std::string& set : extra)
            overridden |= set.compare(0, name.size() + 1, name + "=") == 0;
        if (!overridden) merged.push_back(variable);
    }
    return merged;
}

// The pointers point into `strings` itself, so that vector must outlive the result and stay
// unchanged while it is used. The trailing null ends the list, as argv and envp need.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

pid_t spawn(const ChildOptions& options) {
    const int outputFd = options.outputFd;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child never reads from the test's own standard input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0) {
        // A descriptor given in outputFd takes precedence over outputPath.
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    } else {
        const std::string out = options.outputPath.empty() ? "/dev/null" : options.outputPath;
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    const std::string err = options.errorPath.empty() ? "/dev/null" : options.errorPath;
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // passedFd becomes the child's descriptor 3, whatever its number is here.
    if (options.passedFd >= 0) posix_spawn_file_actions_adddup2(&actions, options.passedFd, 3);
    if (!options.directory.empty()) {
        // addchdir_np is a glibc extension; the child starts in `directory` while the test's own
        // working directory stays put.
        posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
    }

    // A runner started in the background has SIGINT ignored, and children would inherit that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Group 0 makes the child the leader of a new group whose id is its pid, so kill(-pid) reaches
    // it and everything it starts. POSIX_SPAWN_SETSID does the same with a new session when
    // newSession is set.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                 (options.newSession ? POSIX_SPAWN_SETSID : POSIX_SPAWN_SETPGROUP));

    std::vector<std::string> args = options.args;
    std::vector<std::string> environment = mergedEnvironment(options.environment);
    pid_t pid = -1;
    // On failure pid is set back to -1, so started() is false and the destructor, signal and
    // waitFor do nothing. The pointer vectors are temporaries that live until posix_spawnp
    // returns.
    if (posix_spawnp(&pid, args[0].c_str(), &actions, &attributes, pointers(args).data(),
                     pointers(environment).data()) != 0) {
        pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options) : pid_(spawn(options)) {}

// Only a child whose status was never collected is killed. The whole group gets SIGKILL, then the
// child is reaped for up to ten seconds.
ChildProcess::~ChildProcess() {
    if (pid_ <= 0) return;
    if (!status_) {
        ::kill(-pid_, SIGKILL);
        waitFor(std::chrono::seconds(10));
    }
}

void ChildProcess::signal(int number) const {
    // Only the child itself is signalled, not its group. Nothing is sent once its status is known,
    // because its pid may by then belong to another process.
    if (pid_ > 0 && !status_) ::kill(pid_, number);
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    if (status_ || pid_ <= 0) return status_;
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        int raw = 0;
        // WNOHANG keeps each call from blocking, so the loop can give up at the deadline. It
        // checks every 5 ms, and wait4 fills usage_ with what the ended child used.
        const pid_t ended = wait4(pid_, &raw, WNOHANG, &usage_);
        if (ended == pid_) {
            // A child killed by SIGKILL (9) reports 137.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return status_;
        }
        // An interrupted call is simply tried again. Any other error returns nullopt without
        // recording a status.
        if (ended < 0 && errno != EINTR) return std::nullopt;
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ChildProcess::groupAlive() const {
    // Signal 0 only checks that something exists, and the negative pid asks about the whole group.
    return pid_ > 0 && ::kill(-pid_, 0) == 0;
}

std::optional<std::string> runCommand(const std::vector<std::string>& args,
                                      const std::vector<std::string>& environment,
                                      std::chrono::milliseconds timeout) {
    int pipeFds[2];
    // With O_CLOEXEC the child keeps neither pipe end beyond the one placed on its standard output
    // by dup2.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    // The fields in order are args, environment, an empty directory, outputPath and errorPath,
    // passedFd -1, and outputFd as the pipe's write end.
    ChildOptions options{args, environment, {}, {}, {}, -1, pipeFds[1]};
    const pid_t pid = spawn(options);
    // The write end is closed here so that read returns 0 once the child and anything it started
    // have closed their standard output.
    close(pipeFds[1]);
    if (pid <= 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    std::string output;
    const Clock::time_point deadline = Clock::now() + timeout;
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd readable{pipeFds[0], POLLIN, 0};
        // A timeout or an interrupted poll loops back so that the time left is worked out again.
        if (poll(&readable, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[65536];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    // The group is killed on timeout so that the waitpid that follows cannot block on a hung
    // command.
    if (timedOut) ::kill(-pid, SIGKILL);
    int raw = 0;
    waitpid(pid, &raw, 0);
    if (timedOut || !WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return std::nullopt;
    return output;
}

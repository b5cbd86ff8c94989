/*
 * Runs ffmpeg as a child process through posix_spawnp and bounds every wait on it. startFfmpeg
 * spawns it in its own process group, optionally with a nonblocking pipe on its standard input,
 * and opens a pidfd that becomes readable when it exits. writeToFfmpeg pushes bytes through the
 * pipe, finishFfmpeg closes the pipe and waits on the pidfd, and stopFfmpeg kills the group. Both
 * waits poll in slices of at most one second so that a stop signal is noticed, and give up once
 * stallLimit passes without progress.
 */
#include "app/ffmpeg_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

#include "app/stop_signals.h"

// The runner's environment, passed on to ffmpeg.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the output file and the stop signal.
constexpr std::chrono::milliseconds waitSlice{1000};

std::string stalledMessage(const FfmpegProcess& process, const char* what) {
    return "ffmpeg " + std::string(what) + " for " + std::to_string(process.stallLimit.count()) +
           " s: gave up on it";
}

// Poll timeout for the next slice: time left to the deadline clamped to 0..1000 ms, so a deadline
// 3.5 s away gives 1000 and a past one gives 0.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, waitSlice.count()));
}

// Resets the descriptor to -1, so a second call does nothing.
void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Its own process group, and the default action of the signals this process catches or ignores.
void prepareAttributes(posix_spawnattr_t& attributes) {
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // These signals are set back to their default action in the child, so ffmpeg does not inherit
    // an ignored state from the runner.
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, number);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Group 0 makes the child the leader of a new group whose id is its pid, which kill(-pid) in
    // stopFfmpeg relies on; a terminal's Ctrl-C reaches only the runner's group.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
}

}  // namespace

bool startFfmpeg(const std::vector<std::string>& arguments, bool pipeInput, FfmpegProcess& process,
                 std::string& error) {
    std::vector<char*> argv;
    std::string program = "ffmpeg";
    argv.push_back(program.data());
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipeInput) {
        // O_CLOEXEC keeps both ends out of ffmpeg itself; the dup2 onto standard input gives the
        // child a copy without that flag.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            error = std::string("cannot create a pipe: ") + std::strerror(errno);
            return false;
        }
        // The runner's end never blocks, so a write can give up on an ffmpeg that stopped reading.
        fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    } else {
        // Without a pipe, ffmpeg reads /dev/null rather than the runner's terminal.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawnattr_t attributes;
    prepareAttributes(attributes);
    const int result =
        posix_spawnp(&process.pid, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The read end now belongs to the child and is closed here either way, so ffmpeg sees end of
    // input once the runner closes its write end.
    closeFd(pipeEnds[0]);
    if (result != 0) {
        closeFd(pipeEnds[1]);
        process.pid = -1;
        // posix_spawnp returns its error number instead of setting errno.
        error = std::string("cannot run ffmpeg: ") + std::strerror(result) +
                " (install the Debian package ffmpeg)";
        return false;
    }
    process.input = pipeEnds[1];
    // Through syscall(): this C library's <sys/pidfd.h> cannot be included from C++.
    process.exitWatch = static_cast<int>(syscall(SYS_pidfd_open, process.pid, 0));
    if (process.exitWatch < 0) {
        error = std::string("cannot watch ffmpeg: ") + std::strerror(errno);
        // Kills and reaps the child just started, so none is left behind by a failed start.
        stopFfmpeg(process);
        return false;
    }
    return true;
}

bool writeToFfmpeg(FfmpegProcess& process, const void* bytes, size_t count, std::string& error) {
    const char* next = static_cast<const char*>(bytes);
    Clock::time_point lastProgress = Clock::now();
    while (count > 0) {
        // A partial write moves on and restarts the stall clock; only a write that makes no
        // progress reaches the checks below.
        const ssize_t written = write(process.input, next, count);
        if (written > 0) {
            next += written;
            count -= static_cast<size_t>(written);
            lastProgress = Clock::now();
            continue;
        }
        // EAGAIN means the pipe is full and EINTR an interrupted call; any other error, such as
        // EPIPE after ffmpeg closed its input, ends the write.
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            error = "ffmpeg stopped taking frames";
            return false;
        }
        if (caughtStopSignal() != 0) {
            error = "stopped by a signal";
            return false;
        }
        // Counted from the last byte accepted: with 120 s, it fails once two minutes pass with the
        // pipe full.
        const Clock::time_point deadline = lastProgress + process.stallLimit;
        if (Clock::now() >= deadline) {
            error = stalledMessage(process, "took no frames");
            return false;
        }
        pollfd writable{process.input, POLLOUT, 0};
        // Waits at most one slice for room in the pipe, then loops to retry the write and recheck
        // the signal and the deadline.
        poll(&writable, 1, millisecondsUntil(deadline));
    }
    return true;
}

bool finishFfmpeg(FfmpegProcess& process, const std::string& outputPath, std::string& error) {
    // Closing the input is ffmpeg's end of stream; from here the stall clock watches the output
    // file instead of the pipe.
    closeFd(process.input);
    Clock::time_point lastProgress = Clock::now();
    off_t lastSize = -1;
    for (;;) {
        pollfd ended{process.exitWatch, POLLIN, 0};
        // A readable pidfd means the child has ended; a timeout or any other wake-up falls through
        // to the checks.
        if (poll(&ended, 1, millisecondsUntil(lastProgress + process.stallLimit)) == 1) break;
        if (caughtStopSignal() != 0) {
            error = "stopped by a signal";
            stopFfmpeg(process);
            return false;
        }
        struct stat output {};
        // Any change in the output's size counts as progress, including the file appearing or
        // vanishing (size -1).
        const off_t size = stat(outputPath.c_str(), &output) == 0 ? output.st_size : -1;
        if (size != lastSize) {
            lastSize = size;
            lastProgress = Clock::now();
        } else if (Clock::now() >= lastProgress + process.stallLimit) {
            error = stalledMessage(process, "neither ended nor wrote anything");
            stopFfmpeg(process);
            return false;
        }
    }
    int status = 0;
    while (waitpid(process.pid, &status, 0) < 0 && errno == EINTR) {
    }
    process.pid = -1;
    closeFd(process.exitWatch);
    // True only for a normal exit with status 0; death by a signal or a nonzero exit returns false
    // and leaves `error` untouched.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void stopFfmpeg(FfmpegProcess& process) {
    closeFd(process.input);
    if (process.pid > 0) {
        // The negative pid signals the whole group, so any children ffmpeg started die too, and
        // SIGKILL cannot be caught.
        kill(-process.pid, SIGKILL);
        while (waitpid(process.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    process.pid = -1;
    closeFd(process.exitWatch);
}

// Programs the end-to-end test starts: the X server, the show, the X tools. Each child runs in its
// own process group with default signal handling, whatever the test runner inherited.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct ChildOptions {
    std::vector<std::string> args{};         // args[0] is the program, found on PATH
    std::vector<std::string> environment{};  // NAME=VALUE on top of this process's environment
    std::string directory{};                 // empty: this process's
    std::string outputPath{};                // stdout to this file; empty: /dev/null
    std::string errorPath{};                 // stderr to this file; empty: /dev/null
    int passedFd = -1;                       // given to the child as its fd 3
    int outputFd = -1;                       // stdout to this descriptor instead of outputPath
    bool newSession = false;                 // its own session (setsid), not just its own group
};

class ChildProcess {
public:
    explicit ChildProcess(const ChildOptions& options);
    ~ChildProcess();  // kills the whole group of a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void signal(int number) const;

    // The exit status (128 + the signal's number for a child killed by a signal) once it has
    // ended within `timeout`; nullopt while it is still running.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    // What the ended child used.
    const rusage& usage() const { return usage_; }
    // True while any process of the child's group is left, the child itself included.
    bool groupAlive() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    rusage usage_{};
};

// Runs a short command to its end; its standard output, or nullopt if it failed or timed out.
std::optional<std::string> runCommand(const std::vector<std::string>& args,
                                      const std::vector<std::string>& environment,
                                      std::chrono::milliseconds timeout);

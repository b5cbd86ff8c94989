// A program a test runs without a shell: its standard output and error are collected, standard
// input is /dev/null, and a run that outlives its deadline is killed and reported as such instead
// of hanging the test.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct ProgramOptions {
    std::vector<std::string> args;         // args[0] is the program, found on PATH
    std::vector<std::string> environment;  // NAME=VALUE on top of this process's environment
    bool errorToTerminal = false;          // standard error on a pseudo-terminal, not a pipe
};

class Program {
public:
    explicit Program(const ProgramOptions& options);
    ~Program();  // kills a program still running
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int number) const;
    // The exit status (128 + the signal's number for a program killed by one) once it has ended
    // within `timeout`; nullopt while it still runs.
    std::optional<int> wait(std::chrono::milliseconds timeout);

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }
    // What the ended program used.
    const rusage& usage() const { return usage_; }

private:
    void drain(int& fd, std::string& into);

    pid_t pid_ = -1;
    int pidFd_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::optional<int> status_;
    rusage usage_{};
    std::string out_;
    std::string err_;
};

struct ProgramRun {
    int status = -1;  // -1: still running at the deadline, then killed
    std::string out;
    std::string err;
};

ProgramRun runProgram(const ProgramOptions& options,
                      std::chrono::milliseconds timeout = std::chrono::minutes(10));

#include "app/ffmpeg_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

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
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            error = std::string("cannot create a pipe: ") + std::strerror(errno);
            return false;
        }
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    // A write to a pipe whose reader died must fail, not kill the runner.
    std::signal(SIGPIPE, SIG_IGN);
    const int result =
        posix_spawnp(&process.pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeInput) close(pipeEnds[0]);
    if (result != 0) {
        if (pipeInput) close(pipeEnds[1]);
        error = std::string("cannot run ffmpeg: ") + std::strerror(result) +
                " (install the Debian package ffmpeg)";
        return false;
    }
    process.input = pipeInput ? pipeEnds[1] : -1;
    return true;
}

bool writeToFfmpeg(FfmpegProcess& process, const void* bytes, size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = write(process.input, next, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        next += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool finishFfmpeg(FfmpegProcess& process) {
    if (process.input >= 0) close(process.input);
    process.input = -1;
    int status = 0;
    while (waitpid(process.pid, &status, 0) < 0 && errno == EINTR) {
    }
    process.pid = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ffmpeg run as a program: never through a shell, with its arguments passed as they are.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

struct FfmpegProcess {
    pid_t pid = -1;
    int input = -1;  // its standard input, when started with one
};

// Starts `ffmpeg` with `arguments`; with `pipeInput` its standard input is a pipe to write to.
// False (and a message in `error`) when it cannot be started, e.g. ffmpeg is not installed.
bool startFfmpeg(const std::vector<std::string>& arguments, bool pipeInput, FfmpegProcess& process,
                 std::string& error);
// Writes all bytes to its input; false when ffmpeg has gone away.
bool writeToFfmpeg(FfmpegProcess& process, const void* bytes, size_t count);
// Closes its input and waits for it; true when it exited with status 0.
bool finishFfmpeg(FfmpegProcess& process);

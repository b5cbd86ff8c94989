// ffmpeg run as a program: never through a shell, with its arguments passed as they are, in a
// process group of its own so that only the runner decides when it stops.
//
// A run that hangs cannot hang the runner: when ffmpeg takes no data (or, once its input is
// closed, neither ends nor writes to its output) for `stallLimit`, it is killed and the call
// fails. A caught stop signal (app/stop_signals.h) makes a waiting call fail at once.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// Long enough for any real ffmpeg, however loaded the machine; the environment variable
// FRELK_FFMPEG_STALL_SECONDS sets another bound.
inline constexpr std::chrono::seconds defaultFfmpegStallLimit{120};

struct FfmpegProcess {
    pid_t pid = -1;
    int input = -1;      // its standard input, when started with one
    int exitWatch = -1;  // readable once it has ended (a pidfd)
    std::chrono::seconds stallLimit = defaultFfmpegStallLimit;
};

// Starts `ffmpeg` with `arguments`; with `pipeInput` its standard input is a pipe to write to.
// False (and a message in `error`) when it cannot be started, e.g. ffmpeg is not installed.
bool startFfmpeg(const std::vector<std::string>& arguments, bool pipeInput, FfmpegProcess& process,
                 std::string& error);
// Writes all bytes to its input; false with `error` set when ffmpeg has gone away, stalls or a
// stop signal came.
bool writeToFfmpeg(FfmpegProcess& process, const void* bytes, size_t count, std::string& error);
// Closes its input and waits for it to end, counting growth of the file at `outputPath` as
// progress. True when it exited with status 0; false otherwise, with `error` set when it stalled
// or a stop signal came (and left empty when ffmpeg itself failed).
bool finishFfmpeg(FfmpegProcess& process, const std::string& outputPath, std::string& error);
// Kills it, its whole group, and waits for it; nothing when it is not running.
void stopFfmpeg(FfmpegProcess& process);

// Encoding the displayed frames and the mixed music into one video file through ffmpeg.
//
// The frames go to ffmpeg as they are latched, at a nominal rate, into a temporary video file;
// the music is written as it is mixed into a temporary WAV file. Native timing then gives every
// frame its own time with a second, copying pass that rewrites the timestamps, one formula per run
// of frames in one video mode (retraces are evenly spaced within a mode, so that is exact), and
// adds the music. Every file involved is an output file (formats/output_file.h): the video
// appears under its name only when complete, and nothing is left behind otherwise.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/ffmpeg_process.h"
#include "machine/audio_output.h"
#include "hosts/headless/wav_file.h"
#include "machine/host.h"
#include "formats/output_file.h"
#include "hosts/scanout.h"
#include "hosts/sharp_scale.h"

enum class VideoFormat { h264, lossless };
enum class VideoTiming { native, fixed60 };

struct VideoSettings {
    std::string path;
    VideoFormat format = VideoFormat::h264;
    VideoTiming timing = VideoTiming::native;
    int height = 960;  // the width follows at 4:3
    std::chrono::seconds stallLimit = defaultFfmpegStallLimit;
};

// Frames of one video mode in a row: frame `firstFrame` shows at `start` after the capture
// began, and each one after it `period` later.
struct FrameRun {
    uint64_t firstFrame = 0;
    Nanos start = 0;
    double period = 0;  // nanoseconds
};

struct VideoCapture {
    VideoSettings settings;
    OutputFile output;     // the finished video, written by the second pass
    OutputFile videoPart;  // the frames, written by the encoder
    WavStream audioPart;   // the music from the first captured frame on
    FfmpegProcess encoder;
    SharpScaler scaler;
    std::vector<uint32_t> native;
    std::vector<uint32_t> scaled;
    std::vector<FrameRun> runs;
    VideoMode lastMode = VideoMode::text80x25;
    uint64_t framesWritten = 0;
    Nanos captureStart = -1;
    bool haveFrame = false;  // fixed60: `scaled` holds the frame on display
    std::string error;
};

// Empty when the container that the name of `settings.path` chooses can hold the format; else
// what is wrong, naming the containers each format takes.
std::string videoContainerProblem(const VideoSettings& settings);

// Opens the output and the temporary files and starts the encoder; false with `capture.error`
// set when it cannot.
bool startVideoCapture(VideoCapture& capture, const VideoSettings& settings);
// One latched retrace, shown from `time` on.
void addVideoFrame(VideoCapture& capture, const IndexedFrame& frame, Nanos time);
// Music mixed after the first captured frame was shown.
void addVideoAudio(VideoCapture& capture, const AudioFormat& format,
                   std::span<const int16_t> samples);
// Ends the picture at `endTime`, adds the music and writes the final file. False with
// `capture.error` set on failure; the temporary files are gone either way.
bool finishVideoCapture(VideoCapture& capture, Nanos endTime, const AudioFormat& audioFormat);
// Stops the encoder and removes every file of an unfinished capture.
void abandonVideoCapture(VideoCapture& capture);

// Timestamps per second that the container of `path` keeps.
int64_t timestampUnits(const std::string& path);
// The timestamp formula of native timing in those units, for ffmpeg's setts filter (N: the frame
// number).
std::string nativeTimestampExpression(const std::vector<FrameRun>& runs, int64_t units);

int videoWidthFor(int height);

// Encoding the displayed frames and the mixed music into one video file through ffmpeg.
//
// The frames go to ffmpeg as they are latched, at a nominal rate. Native timing then gives every
// frame its own time with a second, copying pass that rewrites the timestamps, one formula per run
// of frames in one video mode: retraces are evenly spaced within a mode, so that is exact.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/ffmpeg_process.h"
#include "platform/audio_output.h"
#include "platform/host.h"
#include "platform/scanout.h"
#include "platform/sharp_scale.h"

enum class VideoFormat { h264, lossless };
enum class VideoTiming { native, fixed60 };

struct VideoSettings {
    std::string path;
    VideoFormat format = VideoFormat::h264;
    VideoTiming timing = VideoTiming::native;
    int height = 960;  // the width follows at 4:3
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
    FfmpegProcess encoder;
    SharpScaler scaler;
    std::vector<uint32_t> native;
    std::vector<uint32_t> scaled;
    std::vector<uint8_t> packed;  // RGB24 for the pipe
    std::vector<FrameRun> runs;
    VideoMode lastMode = VideoMode::text80x25;
    uint64_t framesWritten = 0;
    Nanos captureStart = -1;
    bool haveFrame = false;  // fixed60: `packed` holds the frame on display
    std::string error;
};

std::string temporaryVideoPath(const VideoSettings& settings);
std::string temporaryAudioPath(const VideoSettings& settings);

// Starts the encoder; false with `capture.error` set when it cannot.
bool startVideoCapture(VideoCapture& capture, const VideoSettings& settings);
// One latched retrace, shown from `time` on.
void addVideoFrame(VideoCapture& capture, const IndexedFrame& frame, Nanos time);
// Ends the picture at `endTime`, adds the music (interleaved samples from the capture's start)
// and writes the final file. False with `capture.error` set on failure.
bool finishVideoCapture(VideoCapture& capture, Nanos endTime, const AudioFormat& audioFormat,
                        std::span<const int16_t> samples);

// Timestamps per second that the container of `path` keeps.
int64_t timestampUnits(const std::string& path);
// The timestamp formula of native timing in those units, for ffmpeg's setts filter (N: the frame
// number).
std::string nativeTimestampExpression(const std::vector<FrameRun>& runs, int64_t units);

int videoWidthFor(int height);

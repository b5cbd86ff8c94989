#include "app/video_capture.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/headless/wav_file.h"
#include "platform/machine.h"

namespace {

constexpr Nanos nanosPerSecond = 1'000'000'000;
constexpr int nominalRate = 70;  // native timing rewrites every timestamp afterwards

// Encoders want even sizes.
int videoHeight(const VideoSettings& settings) {
    return settings.height & ~1;
}

double retracePeriod(VideoMode mode) {
    return static_cast<double>(retraceTime(mode, 999'999)) / 1'000'000.0;
}

std::vector<std::string> codecArguments(VideoFormat format) {
    // No B-frames: packets stay in display order, so their timestamps can be rewritten in place.
    if (format == VideoFormat::lossless) {
        return {"-c:v", "ffv1", "-level", "3", "-slices", "4", "-g", "1", "-pix_fmt", "bgr0"};
    }
    return {"-c:v", "libx264", "-preset", "veryfast", "-crf",
            "18",   "-bf",     "0",       "-pix_fmt", "yuv420p"};
}

bool writeFrame(VideoCapture& capture) {
    if (!writeToFfmpeg(capture.encoder, capture.scaled.data(), capture.scaled.size() * 4)) {
        capture.error = "ffmpeg stopped taking frames";
        return false;
    }
    ++capture.framesWritten;
    return true;
}

// Fixed rate: frame k shows what was on display at k / 60 s.
void emitFixedFramesUntil(VideoCapture& capture, Nanos time) {
    if (!capture.haveFrame) return;
    while (capture.error.empty() &&
           static_cast<Nanos>(capture.framesWritten) * nanosPerSecond / 60 < time) {
        writeFrame(capture);
    }
}

}  // namespace

int videoWidthFor(int height) {
    return (height * 4 / 3 + 1) & ~1;
}

std::string temporaryVideoPath(const VideoSettings& settings) {
    return settings.path + ".video-part.mkv";
}

std::string temporaryAudioPath(const VideoSettings& settings) {
    return settings.path + ".audio-part.wav";
}

bool startVideoCapture(VideoCapture& capture, const VideoSettings& settings) {
    capture.settings = settings;
    const int height = videoHeight(settings);
    const int width = videoWidthFor(height);
    capture.native.resize(size_t(maxFrameWidth) * maxFrameHeight);
    capture.scaled.resize(size_t(width) * height);
    const int rate = settings.timing == VideoTiming::fixed60 ? 60 : nominalRate;
    std::vector<std::string> arguments = {
        "-hide_banner", "-loglevel",
        "error",        "-y",
        "-f",           "rawvideo",
        "-pix_fmt",     "bgr0",
        "-s",           std::to_string(width) + "x" + std::to_string(height),
        "-framerate",   std::to_string(rate),
        "-i",           "-"};
    for (std::string& argument : codecArguments(settings.format)) arguments.push_back(argument);
    arguments.push_back("-an");
    arguments.push_back(temporaryVideoPath(settings));
    return startFfmpeg(arguments, true, capture.encoder, capture.error);
}

void addVideoFrame(VideoCapture& capture, const IndexedFrame& frame, Nanos time) {
    if (!capture.error.empty()) return;
    if (capture.captureStart < 0) capture.captureStart = time;
    const Nanos sinceStart = time - capture.captureStart;
    if (capture.settings.timing == VideoTiming::fixed60) {
        emitFixedFramesUntil(capture, sinceStart);
    } else if (capture.runs.empty() || frame.mode != capture.lastMode) {
        capture.runs.push_back({capture.framesWritten, sinceStart, retracePeriod(frame.mode)});
    }
    capture.lastMode = frame.mode;

    frameToRgb(frame, capture.native.data());
    const int height = videoHeight(capture.settings);
    prepareSharpScaler(capture.scaler, frame.width, frame.height, videoWidthFor(height), height);
    scaleSharp(capture.scaler, capture.native.data(), capture.scaled.data());
    if (capture.settings.timing == VideoTiming::fixed60) {
        capture.haveFrame = true;
    } else {
        writeFrame(capture);
    }
}

int64_t timestampUnits(const std::string& path) {
    // Matroska keeps milliseconds whatever it is given; MP4 and the rest take microseconds.
    const std::string extension = std::filesystem::path(path).extension().string();
    return strcasecmp(extension.c_str(), ".mkv") == 0 || strcasecmp(extension.c_str(), ".webm") == 0
               ? 1000
               : 1000000;
}

// Commas are escaped: ffmpeg reads an unescaped one as the end of the filter.
std::string nativeTimestampExpression(const std::vector<FrameRun>& runs, int64_t units) {
    std::string expression;
    for (size_t i = 0; i < runs.size(); ++i) {
        char term[160];
        std::snprintf(term, sizeof term, "floor((%lld+(N-%llu)*%.6f)/%lld+0.5)",
                      static_cast<long long>(runs[i].start),
                      static_cast<unsigned long long>(runs[i].firstFrame), runs[i].period,
                      static_cast<long long>(1'000'000'000 / units));
        if (i + 1 < runs.size()) {
            expression +=
                "if(lt(N\\," + std::to_string(runs[i + 1].firstFrame) + ")\\," + term + "\\,";
        } else {
            expression += term;
        }
    }
    expression.append(runs.empty() ? 0 : runs.size() - 1, ')');
    return expression.empty() ? "TS" : expression;
}

bool finishVideoCapture(VideoCapture& capture, Nanos endTime, const AudioFormat& audioFormat,
                        std::span<const int16_t> samples) {
    if (capture.settings.timing == VideoTiming::fixed60 && capture.captureStart >= 0) {
        emitFixedFramesUntil(capture, endTime - capture.captureStart);
    }
    const bool encoded = finishFfmpeg(capture.encoder);
    if (capture.error.empty() && !encoded) capture.error = "ffmpeg could not encode the frames";
    if (capture.error.empty() && capture.framesWritten == 0)
        capture.error = "no frame was captured";

    const std::string videoPart = temporaryVideoPath(capture.settings);
    const std::string audioPart = temporaryAudioPath(capture.settings);
    if (capture.error.empty()) writeWav(audioPart, audioFormat, samples, capture.error);
    if (capture.error.empty()) {
        std::vector<std::string> arguments = {"-hide_banner", "-loglevel", "error",   "-y",   "-i",
                                              videoPart,      "-i",        audioPart, "-map", "0:v",
                                              "-map",         "1:a",       "-c:v",    "copy"};
        if (capture.settings.timing == VideoTiming::native) {
            arguments.push_back("-bsf:v");
            const int64_t units = timestampUnits(capture.settings.path);
            arguments.push_back("setts=time_base=1/" + std::to_string(units) +
                                ":ts=" + nativeTimestampExpression(capture.runs, units));
        }
        if (capture.settings.format == VideoFormat::lossless) {
            arguments.insert(arguments.end(), {"-c:a", "flac"});
        } else {
            arguments.insert(arguments.end(), {"-c:a", "aac", "-b:a", "192k"});
        }
        arguments.push_back(capture.settings.path);
        FfmpegProcess muxer;
        if (startFfmpeg(arguments, false, muxer, capture.error) && !finishFfmpeg(muxer)) {
            capture.error = "ffmpeg could not write " + capture.settings.path;
        }
    }
    std::remove(videoPart.c_str());
    std::remove(audioPart.c_str());
    return capture.error.empty();
}

/*
 * Produces a video file in two passes through ffmpeg. startVideoCapture opens the final output and
 * two scratch files, one for video and one WAV, and starts an encoder that reads raw BGR0 frames
 * from a pipe. addVideoFrame turns each latched frame to RGB and scales it to the output size.
 * With native timing it writes the frame at once; with fixed60 it holds the frame and repeats it
 * into 1/60 s slots. addVideoAudio appends the mixed music to the WAV. finishVideoCapture closes
 * the encoder, then runs a second ffmpeg that copies the video, rewrites its timestamps for native
 * timing, encodes the audio and muxes both into the container the extension chooses. The first
 * error is kept in capture.error, and every later step is skipped while it is set.
 */
#include "app/video_capture.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "machine/machine.h"

namespace {

// Turns frame counts into the Nanos that frame times are kept in.
constexpr Nanos nanosPerSecond = 1'000'000'000;
constexpr int nominalRate = 70;  // native timing rewrites every timestamp afterwards

// The containers the capture writes. Each is named to ffmpeg, since the temporary files' names
// say nothing about it.
struct Container {
    const char* extension;
    const char* muxer;
    // Matroska keeps milliseconds whatever it is given; MP4 and QuickTime take microseconds.
    int64_t timestampUnits;
    bool takesLossless;  // FFV1 and FLAC; every container here takes H.264 and AAC
};

// Searched by extension, ignoring case; extensionList names them in this order.
constexpr Container containers[] = {
    {".mkv", "matroska", 1000, true},
    {".mp4", "mp4", 1000000, false},
    {".mov", "mov", 1000000, false},
};

// Null when the path's extension matches no entry, a path without an extension included.
const Container* containerFor(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    for (const Container& container : containers) {
        if (strcasecmp(extension.c_str(), container.extension) == 0) return &container;
    }
    return nullptr;
}

// With lossless true, only the containers that take FFV1 and FLAC are listed. The names are joined
// with commas and " or " before the last: all three give ".mkv, .mp4 or .mov", and lossless gives
// ".mkv" alone.
std::string extensionList(bool lossless) {
    std::vector<const char*> names;
    for (const Container& container : containers) {
        if (!lossless || container.takesLossless) names.push_back(container.extension);
    }
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        list += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
        list += names[i];
    }
    return list;
}

// Encoders want even sizes.
int videoHeight(const VideoSettings& settings) {
    // Clearing bit 0 rounds an odd height down: 961 becomes 960.
    return settings.height & ~1;
}

// Gives the spacing stored in FrameRun::period, which the timestamp formula adds to a run's start.
double retracePeriod(VideoMode mode) {
    return static_cast<double>(retraceTime(mode, 999'999)) / 1'000'000.0;
}

std::vector<std::string> codecArguments(VideoFormat format) {
    // No B-frames: packets stay in display order, so their timestamps can be rewritten in place.
    if (format == VideoFormat::lossless) {
        // -g 1 makes every frame a keyframe, and bgr0 keeps the raw input's pixel format.
        return {"-c:v", "ffv1", "-level", "3", "-slices", "4", "-g", "1", "-pix_fmt", "bgr0"};
    }
    return {"-c:v", "libx264", "-preset", "veryfast", "-crf",
            "18",   "-bf",     "0",       "-pix_fmt", "yuv420p"};
}

// Sends the whole scaled frame down the encoder's pipe, at four bytes a pixel. framesWritten
// counts only frames that went through. A failed write leaves its reason in capture.error, which
// ends later writes.
bool writeFrame(VideoCapture& capture) {
    if (!writeToFfmpeg(capture.encoder, capture.scaled.data(), capture.scaled.size() * 4,
                       capture.error)) {
        return false;
    }
    ++capture.framesWritten;
    return true;
}

// Fixed rate: frame k shows what was on display at k / 60 s.
void emitFixedFramesUntil(VideoCapture& capture, Nanos time) {
    // Before the first frame there is nothing to repeat.
    if (!capture.haveFrame) return;
    // Repeats the held frame until the next slot is at or after `time`. With 3 frames written and
    // time 60 ms, slot 3 at 50 ms is below it, so one frame is written; slot 4 at 66.7 ms is not,
    // so the loop stops. An error ends the loop too.
    while (capture.error.empty() &&
           static_cast<Nanos>(capture.framesWritten) * nanosPerSecond / 60 < time) {
        writeFrame(capture);
    }
}

}  // namespace

// The 4:3 width, rounded up to even when it is odd: height 960 gives 1280, and 202 gives 269,
// rounded to 270.
int videoWidthFor(int height) {
    return (height * 4 / 3 + 1) & ~1;
}

// Refuses an unknown extension, and a lossless format in a container that cannot take FFV1 and
// FLAC.
std::string videoContainerProblem(const VideoSettings& settings) {
    const Container* container = containerFor(settings.path);
    if (container != nullptr &&
        (settings.format == VideoFormat::h264 || container->takesLossless)) {
        return {};
    }
    return "--video " + settings.path + ": the name chooses the container: h264 (H.264 and AAC) " +
           "goes in " + extensionList(false) + ", lossless (FFV1 and FLAC) in " +
           extensionList(true);
}

// If an open fails, the first error is kept, taking the output, then the video part, then the
// audio part. Whatever was opened is then removed. On success the caller must end with
// finishVideoCapture or abandonVideoCapture.
bool startVideoCapture(VideoCapture& capture, const VideoSettings& settings) {
    capture.settings = settings;
    capture.encoder.stallLimit = settings.stallLimit;
    if (!openOutput(capture.output, settings.path) ||
        !openScratchFile(capture.videoPart, settings.path) ||
        !openWavScratch(capture.audioPart, settings.path)) {
        for (const OutputFile* file :
             {&capture.output, &capture.videoPart, &capture.audioPart.file}) {
            if (capture.error.empty()) capture.error = file->error;
        }
        abandonVideoCapture(capture);
        return false;
    }
    const int height = videoHeight(settings);
    const int width = videoWidthFor(height);
    // native is big enough for any mode's frame up to the maximum size; scaled is the output size.
    // Both hold one uint32_t a pixel.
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
    // The scratch video is always Matroska with no audio, whatever the final container; the second
    // pass copies it.
    arguments.insert(arguments.end(),
                     {"-an", "-f", "matroska", outputWritePath(capture.videoPart)});
    if (startFfmpeg(arguments, true, capture.encoder, capture.error)) return true;
    abandonVideoCapture(capture);
    return false;
}

void addVideoFrame(VideoCapture& capture, const IndexedFrame& frame, Nanos time) {
    // Once an error is set, every later frame is ignored.
    if (!capture.error.empty()) return;
    // The first frame sets captureStart, so every time below is measured from it.
    if (capture.captureStart < 0) capture.captureStart = time;
    const Nanos sinceStart = time - capture.captureStart;
    // In fixed60, the slots up to this frame's time are filled with the previously held frame
    // before `scaled` is overwritten. That keeps slot k showing what was on display at k/60 s.
    if (capture.settings.timing == VideoTiming::fixed60) {
        emitFixedFramesUntil(capture, sinceStart);
    } else if (capture.runs.empty() || frame.mode != capture.lastMode) {
        capture.runs.push_back({capture.framesWritten, sinceStart, retracePeriod(frame.mode)});
    }
    capture.lastMode = frame.mode;

    frameToRgb(frame, capture.native.data());
    const int height = videoHeight(capture.settings);
    // The scaler is given this frame's own size on every call.
    prepareSharpScaler(capture.scaler, frame.width, frame.height, videoWidthFor(height), height);
    scaleSharp(capture.scaler, capture.native.data(), capture.scaled.data());
    // In fixed60 the frame is only held; a later call or finishVideoCapture writes it into its
    // slots.
    if (capture.settings.timing == VideoTiming::fixed60) {
        capture.haveFrame = true;
    } else {
        writeFrame(capture);
    }
}

void addVideoAudio(VideoCapture& capture, const AudioFormat& format,
                   std::span<const int16_t> samples) {
    // A failed append records the WAV file's error.
    if (capture.error.empty() && !appendWav(capture.audioPart, format, samples)) {
        capture.error = capture.audioPart.file.error;
    }
}

int64_t timestampUnits(const std::string& path) {
    const Container* container = containerFor(path);
    // An unknown extension falls back to microseconds.
    return container != nullptr ? container->timestampUnits : 1000000;
}

// Commas are escaped: ffmpeg reads an unescaped one as the end of the filter.
std::string nativeTimestampExpression(const std::vector<FrameRun>& runs, int64_t units) {
    std::string expression;
    // One if() is nested per run boundary. Runs starting at frames 0 and 100 give
    // if(lt(N,100),term0,term1), with escaped commas.
    for (size_t i = 0; i < runs.size(); ++i) {
        char term[160];
        // Each term takes the run's start plus (N - firstFrame) periods, divides by nanoseconds
        // per unit and rounds to nearest. With units 1000 the divisor is 1,000,000: start 0,
        // period 14,000,000 and N = 3 give floor(42 + 0.5) = 42.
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
    // The closing parentheses number one fewer than the runs.
    expression.append(runs.empty() ? 0 : runs.size() - 1, ')');
    // With no runs the formula is TS, which keeps each packet's own timestamp.
    return expression.empty() ? "TS" : expression;
}

bool finishVideoCapture(VideoCapture& capture, Nanos endTime, const AudioFormat& audioFormat) {
    // captureStart is still -1 when no frame arrived; nothing is emitted then, and the zero-frame
    // check below fails the capture.
    if (capture.settings.timing == VideoTiming::fixed60 && capture.captureStart >= 0) {
        emitFixedFramesUntil(capture, endTime - capture.captureStart);
    }
    // The encoder must be finished before the WAV is finished and the two are muxed. Each step
    // runs only while no error is set.
    std::string waitError;
    if (capture.error.empty() &&
        !finishFfmpeg(capture.encoder, outputWritePath(capture.videoPart), waitError)) {
        capture.error = waitError.empty() ? "ffmpeg could not encode the frames" : waitError;
    }
    if (capture.error.empty() && capture.framesWritten == 0)
        capture.error = "no frame was captured";
    if (capture.error.empty() && !finishWav(capture.audioPart, audioFormat)) {
        capture.error = capture.audioPart.file.error;
    }
    if (capture.error.empty()) {
        std::vector<std::string> arguments = {
            "-hide_banner", "-loglevel",
            "error",        "-y",
            "-i",           outputWritePath(capture.videoPart),
            "-i",           outputWritePath(capture.audioPart.file),
            "-map",         "0:v",
            "-map",         "1:a",
            "-c:v",         "copy"};
        // Native timing rewrites timestamps with the setts filter during the stream copy, in the
        // final container's time base.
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
        // The muxer comes from the path's container, so the path must have an extension that
        // videoContainerProblem accepts.
        arguments.insert(arguments.end(), {"-f", containerFor(capture.settings.path)->muxer,
                                           outputWritePath(capture.output)});
        FfmpegProcess muxer;
        muxer.stallLimit = capture.settings.stallLimit;
        // When startFfmpeg fails it sets capture.error itself. A muxer that fails without a
        // message gets one naming the path.
        if (startFfmpeg(arguments, false, muxer, capture.error) &&
            !finishFfmpeg(muxer, outputWritePath(capture.output), waitError)) {
            capture.error =
                waitError.empty() ? "ffmpeg could not write " + capture.settings.path : waitError;
        }
    }
    // Only a capture with no error is committed. abandonVideoCapture runs after success and after
    // failure alike.
    if (capture.error.empty() && !commitOutput(capture.output))
        capture.error = capture.output.error;
    abandonVideoCapture(capture);
    return capture.error.empty();
}

void abandonVideoCapture(VideoCapture& capture) {
    // Stops the encoder first, then abandons the video part, the audio part and the output, in
    // that order.
    stopFfmpeg(capture.encoder);
    abandonOutput(capture.videoPart);
    abandonOutput(capture.audioPart.file);
    abandonOutput(capture.output);
}

#include "app/capture_session.h"

#include <cerrno>
#include <cstring>

#include "platform/headless/frame_digest.h"
#include "platform/headless/png_file.h"
#include "platform/headless/wav_file.h"
#include "platform/machine.h"

namespace {

constexpr Nanos nanosPerSecond = 1'000'000'000;

// The 4:3 picture each mode fills: 320x200 pixels are 5:6, so 5x by 6x keeps them whole.
RgbImage aspectCanvas(VideoMode mode) {
    switch (mode) {
        case VideoMode::chunky320x200:
            return {1600, 1200, {}};
        case VideoMode::planar640x480:
            return {1280, 960, {}};
        case VideoMode::text80x25:
            break;
    }
    return {1440, 1080, {}};
}

void snapshot(CaptureSession& session, const Display& display, const char* name) {
    scanOut(display, *session.frame);
    RgbImage native{session.frame->width, session.frame->height, {}};
    native.pixels.resize(size_t(native.width) * native.height);
    frameToRgb(*session.frame, native.pixels.data());
    RgbImage aspect = aspectCanvas(session.frame->mode);
    scaleSharp(native, aspect);
    const std::string base = session.options.pngDirectory + "/" + name;
    if (session.error.empty()) writePng(base + ".png", native, session.error);
    if (session.error.empty()) writePng(base + "-4x3.png", aspect, session.error);
}

const char* currentScene(const CaptureSession& session) {
    return session.scenes.empty() ? "" : session.scenes.back().name.c_str();
}

void reportProgress(CaptureSession& session, bool last) {
    using namespace std::chrono;
    const steady_clock::time_point now = steady_clock::now();
    if (session.options.quiet || (!last && now - session.lastProgress < milliseconds(250))) return;
    session.lastProgress = now;
    const double wall = duration<double>(now - session.wallStart).count();
    const double shown = static_cast<double>(session.shownTime) / nanosPerSecond;
    std::fprintf(stderr, "\rtick %6u  %-12s %8.0f ticks/s  %7.1fx real time%s", session.ticks,
                 currentScene(session), wall > 0 ? session.ticks / wall : 0.0,
                 wall > 0 ? shown / wall : 0.0, last ? "\n" : "");
}

void onRetrace(CaptureSession& session, const Display& display) {
    ++session.retraces;
    if (session.options.pngRetraces.count(session.retraces)) {
        char name[32];
        std::snprintf(name, sizeof name, "retrace-%06llu",
                      static_cast<unsigned long long>(session.retraces));
        snapshot(session, display, name);
    }
    // Every retrace from the chosen tick on is a video frame: where ticks fall on every second
    // retrace, each picture shows for two frames, as it did on the monitor.
    const uint32_t ticks = machine().timer.ticks;
    const uint32_t last = session.options.toTick;
    if (session.video && ticks >= session.options.fromTick && ticks >= 1 &&
        (last == 0 || ticks <= last)) {
        const Nanos now = machine().host->now();
        if (session.videoStart < 0) session.videoStart = now;
        scanOut(display, *session.frame);
        addVideoFrame(*session.video, *session.frame, now);
    }
}

void onTick(CaptureSession& session, const Display& display, uint32_t tick) {
    if (session.options.toTick != 0 && tick > session.options.toTick) return;  // the stop's own
    session.ticks = tick;
    session.shownTime = machine().host->now();
    if (!session.scenes.empty()) session.scenes.back().lastTick = tick;
    if (session.digest != nullptr) {
        scanOut(display, *session.frame);
        std::fputs(digestLine(tick, *session.frame).c_str(), session.digest);
    }
    if (session.options.pngTicks.count(tick)) {
        char name[32];
        std::snprintf(name, sizeof name, "tick-%06u", tick);
        snapshot(session, display, name);
    }
    reportProgress(session, false);
}

}  // namespace

bool openCaptureSession(CaptureSession& session) {
    const CaptureOptions& options = session.options;
    if (!options.digestPath.empty()) {
        session.digest = std::fopen(options.digestPath.c_str(), "w");
        if (session.digest == nullptr) {
            session.error = options.digestPath + ": " + std::strerror(errno);
            return false;
        }
    }
    if (options.video) {
        session.video.emplace();
        if (!startVideoCapture(*session.video, *options.video)) {
            session.error = session.video->error;
            return false;
        }
    }
    return true;
}

HeadlessOptions captureHostOptions(CaptureSession& session) {
    HeadlessOptions host;
    host.keys = scriptKeys(session.options);
    host.timeOfDay = session.options.timeOfDay;
    host.keepAudio = !session.options.wavPath.empty() || session.options.video.has_value();
    host.echo = true;
    host.stopAfterTick = session.options.toTick;
    host.onRetrace = [&session](const Display& display) { onRetrace(session, display); };
    host.onTickFrame = [&session](const Display& display, uint32_t tick) {
        onTick(session, display, tick);
    };
    host.onScene = [&session](const char* name) {
        const uint32_t tick = machine().timer.ticks;
        session.scenes.push_back({name, tick + 1, tick});
    };
    return host;
}

bool closeCaptureSession(CaptureSession& session, HeadlessHost& host) {
    reportProgress(session, true);
    if (session.digest != nullptr && std::fclose(session.digest) != 0 && session.error.empty()) {
        session.error = session.options.digestPath + ": cannot write the digest";
    }
    session.digest = nullptr;
    const std::vector<int16_t>& audio = host.audio();
    const AudioFormat& format = host.audioFormat();
    if (session.error.empty() && !session.options.wavPath.empty()) {
        writeWav(session.options.wavPath, format, audio, session.error);
    }
    if (session.video) {
        // The music from the moment the first captured frame was shown.
        const Nanos opened = host.audioStart();
        const int64_t skipFrames = opened < 0 ? 0
                                              : audioFramesAt(session.videoStart, format.rate) -
                                                    audioFramesAt(opened, format.rate);
        const size_t skip =
            std::min(audio.size(), size_t(std::max<int64_t>(skipFrames, 0)) * format.channels);
        const bool finished =
            finishVideoCapture(*session.video, host.now(), format, std::span(audio).subspan(skip));
        if (!finished && session.error.empty()) session.error = session.video->error;
    }
    return session.error.empty();
}

/*
 * Drives one capture run through the headless host's callbacks. openCaptureSession checks and
 * opens every output. captureHostOptions wires retraces, ticks, audio and scene changes to the
 * session. closeCaptureSession commits the outputs, and abandonCaptureSession hands them all back
 * to be removed. Every callback shares the CaptureSession: its counters, its one scratch frame
 * that each snapshot, digest line or video frame scans into, and its `error`, which, once set,
 * makes later callbacks skip their output work. Output names are compared before any file is
 * opened, and closing stops at the first failure so that its message is the one kept.
 */
#include "app/capture_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "formats/png.h"
#include "hosts/headless/frame_digest.h"
#include "machine/machine.h"

namespace {

// Host time is in nanoseconds; this turns shownTime into seconds for the progress line.
constexpr Nanos nanosPerSecond = 1'000'000'000;

// The 4:3 picture each mode fills: 320x200 pixels are 5:6, so 5x by 6x keeps them whole.
RgbImage aspectCanvas(VideoMode mode) {
    switch (mode) {
        case VideoMode::chunky320x200:
            // 320x200 times 5 across and 6 down gives 1600x1200, a 4:3 picture.
            return {1600, 1200, {}};
        case VideoMode::planar640x480:
            // 640x480 pixels are square already, so doubling both ways keeps 4:3.
            return {1280, 960, {}};
        case VideoMode::text80x25:
            break;
    }
    // Text mode, and any value not listed above, gets a 1440x1080 canvas.
    return {1440, 1080, {}};
}

// Writes two PNGs per snapshot: the native frame as name.png and its sharp scaling onto the mode's
// 4:3 canvas as name-4x3.png. Each write runs only while `error` is empty, so a failure on the
// first leaves the second unwritten and keeps the first message.
void snapshot(CaptureSession& session, const Display& display, const char* name) {
    // Overwrites the shared scratch frame, so whatever an earlier caller scanned into it is gone.
    scanOut(display, *session.frame);
    RgbImage native{session.frame->width, session.frame->height, {}};
    native.pixels.resize(size_t(native.width) * native.height);
    frameToRgb(*session.frame, native.pixels.data());
    RgbImage aspect = aspectCanvas(session.frame->mode);
    scaleSharp(native, aspect);
    const std::string base = session.options.pngDirectory + "/" + name;
    if (session.error.empty()) writePng(base + ".png", rgbaImage(native), false, session.error);
    if (session.error.empty()) {
        writePng(base + "-4x3.png", rgbaImage(aspect), false, session.error);
    }
}

// Empty before any scene is announced, so the progress line still has a field to print.
const char* currentScene(const CaptureSession& session) {
    return session.scenes.empty() ? "" : session.scenes.back().name.c_str();
}

void reportProgress(CaptureSession& session, bool last) {
    using namespace std::chrono;
    const steady_clock::time_point now = steady_clock::now();
    // Limited to one line per 250 ms; the final call with `last` always prints, as long as
    // progress is shown at all.
    if (!session.showProgress || (!last && now - session.lastProgress < milliseconds(250))) return;
    session.lastProgress = now;
    const double wall = duration<double>(now - session.wallStart).count();
    const double shown = static_cast<double>(session.shownTime) / nanosPerSecond;
    // The leading \r redraws one line in place. With 3500 ticks in 10 s of wall time the rate
    // reads 350 ticks/s, and 50 s shown in those 10 s reads 5.0x; a zero wall time prints 0
    // instead of dividing.
    std::fprintf(stderr, "\rtick %6u  %-12s %8.0f ticks/s  %7.1fx real time%s", session.ticks,
                 currentScene(session), wall > 0 ? session.ticks / wall : 0.0,
                 wall > 0 ? shown / wall : 0.0, last ? "\n" : "");
}

// Copies the encoder's message only when no error is set yet, so the first failure wins.
void takeVideoError(CaptureSession& session) {
    if (session.error.empty() && session.video && !session.video->error.empty()) {
        session.error = session.video->error;
    }
}

void onRetrace(CaptureSession& session, const Display& display) {
    // Counted before the error check, so warnUnreachedSnapshots still learns how far the run went;
    // numbering starts at 1.
    ++session.retraces;
    if (!session.error.empty()) return;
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
    // With the default fromTick of 1, `ticks >= 1` keeps out the frames before the first tick, and
    // a toTick of 0 sets no upper bound. For example, fromTick 100 and toTick 200 record every
    // retrace while the timer reads 100 through 200.
    if (session.video && ticks >= session.options.fromTick && ticks >= 1 &&
        (last == 0 || ticks <= last)) {
        const Nanos now = machine().host->now();
        // The first recorded frame's host time is what lets onAudio start feeding music to the
        // video.
        if (session.videoStart < 0) session.videoStart = now;
        scanOut(display, *session.frame);
        addVideoFrame(*session.video, *session.frame, now);
        takeVideoError(session);
    }
}

void onTick(CaptureSession& session, const Display& display, uint32_t tick) {
    // Later ticks change nothing, so `ticks` and shownTime stay at the last tick meant to be
    // shown.
    if (session.options.toTick != 0 && tick > session.options.toTick) return;  // the stop's own
    session.ticks = tick;
    // Virtual host time, not wall time; reportProgress divides it by wall time for the real-time
    // factor.
    session.shownTime = machine().host->now();
    // Keeps the current scene's end at the latest tick seen.
    if (!session.scenes.empty()) session.scenes.back().lastTick = tick;
    reportProgress(session, false);
    if (!session.error.empty()) return;
    if (!session.options.digestPath.empty()) {
        // The digest line is built from a fresh scan of the display, one line per tick, in tick
        // order.
        scanOut(display, *session.frame);
        const std::string line = digestLine(tick, *session.frame);
        if (!writeOutput(session.digest,
                         {reinterpret_cast<const uint8_t*>(line.data()), line.size()})) {
            session.error = session.digest.error;
        }
    }
    if (session.options.pngTicks.count(tick)) {
        char name[32];
        // Pads to six digits, so tick 42 becomes tick-000042 and files up to tick 999999 sort in
        // run order.
        std::snprintf(name, sizeof name, "tick-%06u", tick);
        snapshot(session, display, name);
    }
}

// The music from the moment the output was opened for the WAV file, and from the first captured
// frame on for the video: everything mixed before that frame was shown is mixed before it is
// latched.
void onAudio(CaptureSession& session, const AudioFormat& format, std::span<const int16_t> samples) {
    if (!session.error.empty()) return;
    if (!session.options.wavPath.empty() && !appendWav(session.wav, format, samples)) {
        session.error = session.wav.file.error;
    }
    // videoStart stays -1 until onRetrace records the first frame, so music mixed earlier never
    // reaches the video.
    if (session.video && session.videoStart >= 0) {
        addVideoAudio(*session.video, format, samples);
        takeVideoError(session);
    }
}

// Passes only a folder that exists, is a directory, and can be written and entered. Otherwise
// `error` gets the folder name and the system's message, for example ENOTDIR's for a plain file.
bool checkFolder(const std::string& folder, std::string& error) {
    struct stat status {};
    int problem = 0;
    if (stat(folder.c_str(), &status) != 0) {
        problem = errno;
    } else if (!S_ISDIR(status.st_mode)) {
        problem = ENOTDIR;
    } else if (access(folder.c_str(), W_OK | X_OK) != 0) {
        problem = errno;
    }
    if (problem != 0) error = folder + ": " + std::strerror(problem);
    return problem == 0;
}

// Two outputs under one name would leave only the one finished last.
bool checkDistinctOutputs(const CaptureOptions& options, std::string& error) {
    // Each flag paired with its path; an absent video gives an empty path, which the loop skips.
    const std::pair<const char*, std::string> outputs[] = {
        {"--wav", options.wavPath},
        {"--digest", options.digestPath},
        {"--contact-sheet", options.contactSheetPath},
        {"--video", options.video ? options.video->path : std::string()}};
    std::error_code ignored;
    // Compares every pair once. weakly_canonical resolves the existing part of each path and
    // normalises the rest, so two spellings of one file can match; its error code is ignored.
    for (size_t i = 0; i < std::size(outputs); ++i) {
        for (size_t j = i + 1; j < std::size(outputs); ++j) {
            if (outputs[i].second.empty() || outputs[j].second.empty()) continue;
            if (std::filesystem::weakly_canonical(outputs[i].second, ignored) ==
                std::filesystem::weakly_canonical(outputs[j].second, ignored)) {
                error = std::string(outputs[i].first) + " and " + outputs[j].first +
                        " name the same file: " + outputs[i].second;
                return false;
            }
        }
    }
    return true;
}

template <typename T>
void warnUnreached(const std::set<T>& asked, uint64_t last, const char* what) {
    // Collects the asked numbers that are 0 or past the last one reached, smallest first as the
    // set orders them.
    std::vector<T> missed;
    for (const T number : asked) {
        if (number == 0 || number > last) missed.push_back(number);
    }
    if (missed.empty()) return;
    constexpr size_t listed = 3;
    std::string list;
    for (size_t i = 0; i < missed.size() && i < listed; ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(missed[i]);
    }
    // At most three are named; seven misses print the first three followed by "and 4 more".
    if (missed.size() > listed) list += " and " + std::to_string(missed.size() - listed) + " more";
    std::fprintf(stderr,
                 "frelkfest-capture: warning: no snapshot of %s %s: the run showed %ss 1 to %llu\n",
                 what, list.c_str(), what, static_cast<unsigned long long>(last));
}

}  // namespace

bool openCaptureSession(CaptureSession& session) {
    const CaptureOptions& options = session.options;
    // Progress is shown only when not quiet and standard error is a terminal.
    session.showProgress = !options.quiet && isatty(STDERR_FILENO) == 1;
    if (!checkDistinctOutputs(options, session.error)) return false;
    // The PNG folder is checked only when some snapshot was asked for.
    const bool snapshots = !options.pngTicks.empty() || !options.pngRetraces.empty();
    if (snapshots && !checkFolder(options.pngDirectory, session.error)) return false;
    if (!options.digestPath.empty() && !openOutput(session.digest, options.digestPath)) {
        session.error = session.digest.error;
        return false;
    }
    if (!options.wavPath.empty() && !openWav(session.wav, options.wavPath)) {
        session.error = session.wav.file.error;
        return false;
    }
    if (!options.contactSheetPath.empty() &&
        !openOutput(session.contactSheet, options.contactSheetPath)) {
        session.error = session.contactSheet.error;
        return false;
    }
    if (options.video) {
        // The capture object exists from here even if starting fails, so its error can be read.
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
    host.echo = true;
    host.stopAfterTick = session.options.toTick;
    // Every callback holds the session by reference, so the session must outlive the host's run.
    host.onRetrace = [&session](const Display& display) { onRetrace(session, display); };
    host.onTickFrame = [&session](const Display& display, uint32_t tick) {
        onTick(session, display, tick);
    };
    host.onAudio = [&session](const AudioFormat& format, std::span<const int16_t> samples) {
        onAudio(session, format, samples);
    };
    host.onScene = [&session](const char* name) {
        // A scene begins on the tick after the current one. Its lastTick starts at the current
        // tick until onTick moves it: a scene announced at tick 500 gets firstTick 501 and
        // lastTick 500 until tick 501 arrives.
        const uint32_t tick = machine().timer.ticks;
        session.scenes.push_back({name, tick + 1, tick});
    };
    return host;
}

void endProgress(CaptureSession& session) {
    reportProgress(session, true);
}

bool closeCaptureSession(CaptureSession& session, HeadlessHost& host) {
    const CaptureOptions& options = session.options;
    // Each finishing step runs only while no error is set, so one failure leaves the later outputs
    // uncommitted.
    if (session.error.empty() && !options.digestPath.empty() && !commitOutput(session.digest)) {
        session.error = session.digest.error;
    }
    const AudioFormat& format = host.audioFormat();
    if (session.error.empty() && !options.wavPath.empty() &&
        !(finishWav(session.wav, format) && commitOutput(session.wav.file))) {
        session.error = session.wav.file.error;
    }
    // The host's current time marks where the video ends.
    if (session.error.empty() && session.video &&
        !finishVideoCapture(*session.video, host.now(), format)) {
        session.error = session.video->error;
    }
    return session.error.empty();
}

void abandonCaptureSession(CaptureSession& session) {
    // All three output files go to abandonOutput, whichever of them were opened.
    if (session.video) abandonVideoCapture(*session.video);
    abandonOutput(session.digest);
    abandonOutput(session.wav.file);
    abandonOutput(session.contactSheet);
}

void warnUnreachedSnapshots(const CaptureSession& session) {
    // Tick requests are measured against the last tick onTick recorded, retrace requests against
    // the retrace count.
    warnUnreached(session.options.pngTicks, session.ticks, "tick");
    warnUnreached(session.options.pngRetraces, session.retraces, "retrace");
}

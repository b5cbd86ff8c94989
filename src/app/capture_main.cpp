// frelkfest-capture: the whole show on virtual time, with snapshots, a digest, the mixed music,
// a video file and a contact sheet.
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/capture_host.h"
#include "app/capture_options.h"
#include "app/capture_session.h"
#include "app/contact_sheet.h"
#include "app/stop_signals.h"
#include "formats/png.h"
#include "machine/machine.h"
#include "sequence/sequence.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "frelkfest-capture: %s\n", message.c_str());
    return outputFailureStatus;
}

// How long ffmpeg may stall, from FRELK_FFMPEG_STALL_SECONDS (tests make it short); false when the
// variable holds no number of seconds from 1 to a day.
bool readStallLimit(std::chrono::seconds& limit) {
    const char* text = std::getenv("FRELK_FFMPEG_STALL_SECONDS");
    if (text == nullptr) return true;
    const char* end = text + std::strlen(text);
    int64_t seconds = 0;
    const auto [at, error] = std::from_chars(text, end, seconds);
    if (error != std::errc() || at != end || seconds < 1 || seconds > 86400) return false;
    limit = std::chrono::seconds(seconds);
    return true;
}

// A second, silent run that picks the frame from the middle of every part of the show: the run
// is deterministic, so the parts fall on the same ticks as in the first.
bool writeContactSheet(const CaptureOptions& options, const std::vector<ScenePeriod>& scenes,
                       OutputFile& sheet, std::string& error) {
    std::vector<ContactCell> cells;
    std::vector<uint32_t> middles;
    for (const ScenePeriod& scene : scenes) {
        if (scene.lastTick < scene.firstTick) continue;
        middles.push_back((scene.firstTick + scene.lastTick) / 2);
        cells.push_back({scene.name, {}});
    }
    if (cells.empty()) {
        error = "no part of the show was shown: nothing for the contact sheet";
        return false;
    }
    const auto frame = std::make_unique<IndexedFrame>();  // large: a 640x480 picture
    HeadlessOptions host;
    host.keys = scriptKeys(options);
    host.timeOfDay = options.timeOfDay;
    host.stopAfterTick = middles.back();
    host.onTickFrame = [&middles, &cells, &frame](const Display& display, uint32_t tick) {
        for (size_t i = 0; i < middles.size(); ++i) {
            if (middles[i] == tick) {
                scanOut(display, *frame);
                cells[i].picture = frameImage(*frame);
            }
        }
    };
    HeadlessHost silent(host);
    CaptureHost stoppable(silent, error);
    runMainFlow(stoppable, runShow);
    if (caughtStopSignal() != 0) return false;
    // A part that is all black in its middle (the hold at the music switch) shows nothing.
    std::erase_if(cells, [](const ContactCell& cell) {
        return std::all_of(cell.picture.pixels.begin(), cell.picture.pixels.end(),
                           [](uint32_t pixel) { return pixel == 0; });
    });
    if (writePng(sheet, composeContactSheet(cells), false)) return true;
    error = sheet.error;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<CaptureOptions> parsed = parseCaptureOptions({argv + 1, argv + argc}, error);
    if (!parsed) return fail(error + " (see --help)");
    CaptureOptions& options = *parsed;
    if (options.help) {
        std::fputs(captureUsage, stdout);
        return 0;
    }
    if (options.video && !readStallLimit(options.video->stallLimit)) {
        return fail("FRELK_FFMPEG_STALL_SECONDS must be a number of seconds from 1 to 86400");
    }
    // Output paths are the user's, relative to where the runner was started, not to the data.
    std::vector<std::string*> outputs = {&options.pngDirectory, &options.wavPath,
                                         &options.digestPath, &options.contactSheetPath};
    if (options.video) outputs.push_back(&options.video->path);
    for (std::string* path : outputs) {
        if (path->empty()) continue;
        std::filesystem::path normal = std::filesystem::absolute(*path).lexically_normal();
        if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
        *path = normal.string();
    }
    if (chdir(options.dataDirectory.c_str()) != 0) {
        return fail(options.dataDirectory + ": " + std::strerror(errno));
    }

    catchStopSignals();
    CaptureSession session(options);
    int status = 0;
    if (openCaptureSession(session)) {
        HeadlessHost headless(captureHostOptions(session));
        CaptureHost host(headless, session.error);
        status = runMainFlow(host, runShow);
        endProgress(session);
        if (session.error.empty() && caughtStopSignal() == 0) {
            closeCaptureSession(session, headless);
        }
        if (session.error.empty() && caughtStopSignal() == 0 && !options.contactSheetPath.empty()) {
            writeContactSheet(options, session.scenes, session.contactSheet, session.error);
        }
    }
    if (const int signal = caughtStopSignal()) {
        abandonCaptureSession(session);
        std::fprintf(stderr, "frelkfest-capture: stopped by SIG%s; unfinished files removed\n",
                     sigabbrev_np(signal));
        return 128 + signal;
    }
    if (!session.error.empty()) {
        abandonCaptureSession(session);
        fail(session.error);
        return status != 0 ? status : outputFailureStatus;
    }
    warnUnreachedSnapshots(session);
    return status;
}

// frelkfest-capture: the whole show on virtual time, with snapshots, a digest, the mixed music,
// a video file and a contact sheet.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/capture_options.h"
#include "app/capture_session.h"
#include "app/contact_sheet.h"
#include "platform/headless/png_file.h"
#include "platform/machine.h"
#include "show/sequence.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "frelkfest-capture: %s\n", message.c_str());
    return 2;
}

// A second, silent run that picks the frame from the middle of every part of the show: the run
// is deterministic, so the parts fall on the same ticks as in the first.
bool writeContactSheet(const CaptureOptions& options, const std::vector<ScenePeriod>& scenes,
                       std::string& error) {
    static std::vector<ContactCell> cells;
    cells.clear();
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
    static IndexedFrame frame;
    HeadlessOptions host;
    host.keys = scriptKeys(options);
    host.timeOfDay = options.timeOfDay;
    host.stopAfterTick = middles.back();
    host.onTickFrame = [&middles](const Display& display, uint32_t tick) {
        for (size_t i = 0; i < middles.size(); ++i) {
            if (middles[i] == tick) {
                scanOut(display, frame);
                cells[i].picture = frameImage(frame);
            }
        }
    };
    HeadlessHost silent(host);
    runMainFlow(silent, runShow);
    // A part that is all black in its middle (the hold at the music switch) shows nothing.
    std::erase_if(cells, [](const ContactCell& cell) {
        return std::all_of(cell.picture.pixels.begin(), cell.picture.pixels.end(),
                           [](uint32_t pixel) { return pixel == 0; });
    });
    return writePng(options.contactSheetPath, composeContactSheet(cells), error);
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
    // Output paths are the user's, relative to where the runner was started, not to the data.
    std::vector<std::string*> outputs = {&options.pngDirectory, &options.wavPath,
                                         &options.digestPath, &options.contactSheetPath};
    if (options.video) outputs.push_back(&options.video->path);
    for (std::string* path : outputs) {
        if (!path->empty()) *path = std::filesystem::absolute(*path).string();
    }
    if (chdir(options.dataDirectory.c_str()) != 0) {
        return fail(options.dataDirectory + ": " + std::strerror(errno));
    }

    CaptureSession session(options);
    if (!openCaptureSession(session)) return fail(session.error);
    HeadlessHost host(captureHostOptions(session));
    const int status = runMainFlow(host, runShow);
    closeCaptureSession(session, host);
    if (session.error.empty() && !options.contactSheetPath.empty()) {
        writeContactSheet(options, session.scenes, session.error);
    }
    if (!session.error.empty()) {
        fail(session.error);
        return status != 0 ? status : 2;
    }
    return status;
}

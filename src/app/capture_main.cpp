// frelkfest-capture: the whole show on virtual time, with snapshots, a digest and the mixed music.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/capture_options.h"
#include "platform/headless/frame_digest.h"
#include "platform/headless/png_file.h"
#include "platform/headless/wav_file.h"
#include "platform/machine.h"
#include "platform/scanout.h"
#include "show/sequence.h"

namespace {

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

struct Capture {
    const CaptureOptions& options;
    std::FILE* digest = nullptr;
    std::unique_ptr<IndexedFrame> frame = std::make_unique<IndexedFrame>();
    uint64_t retraces = 0;
    std::string error;

    void snapshot(const Display& display, const std::string& name) {
        scanOut(display, *frame);
        RgbImage native{frame->width, frame->height, {}};
        native.pixels.resize(size_t(native.width) * native.height);
        frameToRgb(*frame, native.pixels.data());
        RgbImage aspect = aspectCanvas(frame->mode);
        scaleSharp(native, aspect);
        const std::string base = options.pngDirectory + "/" + name;
        if (error.empty()) writePng(base + ".png", native, error);
        if (error.empty()) writePng(base + "-4x3.png", aspect, error);
    }

    void onRetrace(const Display& display) {
        ++retraces;
        if (options.pngRetraces.count(retraces)) {
            char name[32];
            std::snprintf(name, sizeof name, "retrace-%06llu", static_cast<unsigned long long>(retraces));
            snapshot(display, name);
        }
    }

    void onTick(const Display& display, uint32_t tick) {
        if (digest != nullptr) {
            scanOut(display, *frame);
            std::fputs(digestLine(tick, *frame).c_str(), digest);
        }
        if (options.pngTicks.count(tick)) {
            char name[32];
            std::snprintf(name, sizeof name, "tick-%06u", tick);
            snapshot(display, name);
        }
    }
};

int fail(const std::string& message) {
    std::fprintf(stderr, "frelkfest-capture: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<CaptureOptions> parsed = parseCaptureOptions({argv + 1, argv + argc}, error);
    if (!parsed) return fail(error + " (see --help)");
    CaptureOptions& options = *parsed;
    // Output paths are the user's, relative to where the runner was started, not to the data.
    for (std::string* path : {&options.pngDirectory, &options.wavPath, &options.digestPath}) {
        if (!path->empty()) *path = std::filesystem::absolute(*path).string();
    }
    if (options.help) {
        std::fputs(captureUsage, stdout);
        return 0;
    }
    if (chdir(options.dataDirectory.c_str()) != 0) {
        return fail(options.dataDirectory + ": " + std::strerror(errno));
    }

    Capture capture{options, nullptr, std::make_unique<IndexedFrame>(), 0, {}};
    if (!options.digestPath.empty()) {
        capture.digest = std::fopen(options.digestPath.c_str(), "w");
        if (capture.digest == nullptr) return fail(options.digestPath + ": " + std::strerror(errno));
    }
    HeadlessOptions hostOptions;
    hostOptions.keys = scriptKeys(options);
    hostOptions.timeOfDay = options.timeOfDay;
    hostOptions.keepAudio = !options.wavPath.empty();
    hostOptions.echo = true;
    hostOptions.onRetrace = [&](const Display& display) { capture.onRetrace(display); };
    hostOptions.onTickFrame = [&](const Display& display, uint32_t tick) { capture.onTick(display, tick); };

    HeadlessHost host(std::move(hostOptions));
    const int status = runMainFlow(host, runShow);

    if (capture.digest != nullptr && std::fclose(capture.digest) != 0 && capture.error.empty()) {
        capture.error = options.digestPath + ": cannot write the digest";
    }
    if (capture.error.empty() && !options.wavPath.empty()) {
        writeWav(options.wavPath, host.audioFormat(), host.audio(), capture.error);
    }
    if (!capture.error.empty()) {
        fail(capture.error);
        return status != 0 ? status : 2;
    }
    return status;
}

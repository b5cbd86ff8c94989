/*
 * Plays the show headless with a host that offers no sound output and collects what a window must
 * show. That includes the set-up screen, scanned a few retraces before Enter is pressed, and every
 * still picture: a frame held unchanged for at least stillTicks ticks that is not a single colour.
 * playReference hooks StillFinder into the tick callback, runs the main flow from the data
 * directory, and closes the last run with finishRun once the show has ended.
 */
#include "show_reference.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "hosts/headless/headless_host.h"
#include "hosts/scanout.h"
#include "machine/machine.h"
#include "sequence/sequence.h"

namespace {

// The headless host with no sound output of its own, as a machine without a sound card.
class NoSoundHost final : public Host {
public:
    explicit NoSoundHost(HeadlessOptions options) : inner_(std::move(options)) {}

    Nanos now() override { return inner_.now(); }
    void sleepUntil(Nanos deadline) override { inner_.sleepUntil(deadline); }
    void latchFrame(const Display& display, bool ticked, uint32_t ticks) override {
        inner_.latchFrame(display, ticked, ticks);
    }
    std::optional<int> pollInput(KeyBuffer& keys, uint32_t ticks) override {
        return inner_.pollInput(keys, ticks);
    }
    std::time_t timeOfDay() override { return inner_.timeOfDay(); }
    void writeOut(std::string_view text) override { inner_.writeOut(text); }
    void writeErr(std::string_view text) override { inner_.writeErr(text); }
    // Reporting no audio outputs is the only change from the headless host; every other call is
    // passed straight through to it.
    std::span<AudioOutput* const> audioOutputs() override { return {}; }

    const std::string& out() const { return inner_.out(); }

private:
    HeadlessHost inner_;
};

RgbImage toRgb(const IndexedFrame& frame) {
    RgbImage image{frame.width, frame.height,
                   std::vector<uint32_t>(size_t(frame.width) * frame.height)};
    frameToRgb(frame, image.pixels.data());
    return image;
}

bool sameFrame(const IndexedFrame& a, const IndexedFrame& b) {
    // Only the first width*height indices are compared, so anything past the visible picture in
    // the buffers is ignored; the mode and dac must match as well.
    return a.mode == b.mode && a.dac == b.dac &&
           std::equal(a.indices.begin(), a.indices.begin() + a.width * a.height, b.indices.begin());
}

// Follows the ticked frames and keeps the ones held long enough.
struct StillFinder {
    std::unique_ptr<IndexedFrame> current = std::make_unique<IndexedFrame>();
    std::unique_ptr<IndexedFrame> held = std::make_unique<IndexedFrame>();
    uint32_t heldSince = 0;
    uint64_t heldSinceRetrace = 0;
    uint32_t lastTick = 0;
    std::vector<StillPicture> stills;

    void onTick(const Display& display, uint32_t tick) {
        scanOut(display, *current);
        // A held width of zero means nothing is held yet, so the first tick always starts a run.
        // On a change, the old run is finished before the swap, and the old held buffer is then
        // reused for the next scan.
        if (held->width == 0 || !sameFrame(*current, *held)) {
            finishRun();
            std::swap(current, held);
            heldSince = tick;
            heldSinceRetrace = machine().retracesLatched;
        }
        lastTick = tick;
    }

    void finishRun() {
        // Both ends count: a frame held from tick 10 through tick 209 lasts 209 - 10 + 1 = 200
        // ticks, just enough.
        if (held->width == 0 || lastTick - heldSince + 1 < stillTicks) return;
        RgbImage image = toRgb(*held);
        // All pixels equal to the first one means a blank or filled screen, which is not kept as a
        // still.
        const uint32_t first = image.pixels[0];
        const bool oneColour = std::all_of(image.pixels.begin(), image.pixels.end(),
                                           [first](uint32_t pixel) { return pixel == first; });
        if (oneColour) return;
        stills.push_back({std::move(image), held->mode, heldSince, lastTick, heldSinceRetrace});
    }
};

}  // namespace

ShowReference playReference(const std::string& dataDirectory, std::optional<uint32_t> spaceAtTick) {
    ShowReference reference;
    StillFinder finder;
    auto frame = std::make_unique<IndexedFrame>();
    uint64_t retraces = 0;

    HeadlessOptions options;
    options.keys.push_back({0, setupEnterRetrace, {scan::enter, 13}});
    if (spaceAtTick) options.keys.push_back({*spaceAtTick, 0, {scan::space, ' '}});
    options.onRetrace = [&](const Display& display) {
        // With Enter at retrace 35, this scans at retrace 30, while the sound card list is still
        // shown.
        if (++retraces == setupEnterRetrace - 5) {
            scanOut(display, *frame);
            reference.setupScreen = toRgb(*frame);
        }
    };
    options.onTickFrame = [&](const Display& display, uint32_t tick) {
        finder.onTick(display, tick);
    };

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dataDirectory);
    NoSoundHost host(std::move(options));
    reference.status = runMainFlow(host, runShow);
    std::filesystem::current_path(previous);

    // The last picture has no later change to finish its run, so it is closed here.
    finder.finishRun();
    reference.out = host.out();
    reference.stills = std::move(finder.stills);
    return reference;
}

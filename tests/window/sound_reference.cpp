/*
 * Builds the sound reference from one headless run with its audio kept. For each retrace it
 * records the virtual time and timer tick, along with each scene's start time and the mixed music
 * as packed stereo frames. framesOfSoundReference repeats the run with the same keys and scans out
 * only the retraces asked for, numbering them from zero in the order they occur, as the shown list
 * does.
 */
#include "sound_reference.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "hosts/scanout.h"
#include "machine/machine.h"
#include "sequence/sequence.h"

namespace {

// Runs the show in `dataDirectory` with `options`, returning the host for what it collected.
int playIn(const std::string& dataDirectory, HeadlessHost& host) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dataDirectory);
    const int status = runMainFlow(host, runShow);
    std::filesystem::current_path(previous);
    return status;
}

HeadlessOptions keyedOptions(const std::vector<ScriptedKey>& keys) {
    HeadlessOptions options;
    options.keys = keys;
    return options;
}

}  // namespace

Nanos SoundReference::sceneStart(const std::string& name) const {
    const auto found = std::find_if(scenes.begin(), scenes.end(),
                                    [&](const SceneStart& scene) { return scene.name == name; });
    // A name that no scene has gives -1.
    return found == scenes.end() ? -1 : found->time;
}

size_t SoundReference::shownAt(Nanos time) const {
    // upper_bound requires shown to be in time order. With times 0, 16 and 33, time 20 finds index
    // 2 and returns 1, the frame still showing; a time before the first frame gives 0.
    const auto after =
        std::upper_bound(shown.begin(), shown.end(), time,
                         [](Nanos at, const ShownFrame& frame) { return at < frame.time; });
    return after == shown.begin() ? 0 : static_cast<size_t>(after - shown.begin()) - 1;
}

SoundReference playSoundReference(const std::string& dataDirectory,
                                  const std::vector<ScriptedKey>& keys) {
    SoundReference reference;
    HeadlessOptions options = keyedOptions(keys);
    options.keepAudio = true;
    // The callbacks read host->now() through this pointer, which is filled in before the run
    // starts.
    std::unique_ptr<HeadlessHost> host;
    options.onRetrace = [&](const Display&) {
        reference.shown.push_back({host->now(), machine().timer.ticks});
    };
    options.onScene = [&](const char* name) { reference.scenes.push_back({name, host->now()}); };
    host = std::make_unique<HeadlessHost>(std::move(options));
    reference.status = playIn(dataDirectory, *host);
    reference.out = host->out();
    const std::vector<int16_t>& audio = host->audio();
    // The audio interleaves left and right samples, so two samples form one frame, and an odd last
    // sample is dropped.
    reference.music.resize(audio.size() / 2);
    std::memcpy(reference.music.data(), audio.data(), reference.music.size() * 4);
    reference.musicStart = host->audioStart();
    return reference;
}

std::map<size_t, RgbImage> framesOfSoundReference(const std::string& dataDirectory,
                                                  const std::vector<ScriptedKey>& keys,
                                                  const std::set<size_t>& wanted) {
    std::map<size_t, RgbImage> frames;
    HeadlessOptions options = keyedOptions(keys);
    auto scanned = std::make_unique<IndexedFrame>();
    size_t retrace = 0;
    options.onRetrace = [&](const Display& display) {
        // The post-increment leaves retrace one past this retrace's index, hence retrace - 1
        // below.
        if (wanted.count(retrace++) == 0) return;
        scanOut(display, *scanned);
        RgbImage image{scanned->width, scanned->height,
                       std::vector<uint32_t>(size_t(scanned->width) * scanned->height)};
        frameToRgb(*scanned, image.pixels.data());
        frames.emplace(retrace - 1, std::move(image));
    };
    HeadlessHost host(std::move(options));
    playIn(dataDirectory, host);
    return frames;
}

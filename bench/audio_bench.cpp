// The music kit's mixing for one tick of the frame clock: the samples of one 70 Hz frame of the
// show's first module, rendered at the set-up's default 44.1 hz 16-bit stereo with the master
// volume applied, pulled the way the headless runner pulls them as virtual time passes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "hosts/headless/headless_host.h"
#include "machine/kit/music.h"
#include "machine/machine.h"

namespace {

benchmark::State* running = nullptr;

void mixTicks() {
    musicSetDefaults();
    musicInit();
    MusicModule* music = musicLoadModule("FRELK1.S3M", s3mPlayer, nullptr);
    musicPlayModule(music, 0);
    Host& host = *machine().host;
    const Nanos tick = retraceTime(VideoMode::chunky320x200, 0);
    for (auto _ : *running) host.sleepUntil(host.now() + tick);
    musicFreeModule(music);
    musicClose();
}

void audioMixTick(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(FRELK_DATA_DIR);
    running = &state;
    HeadlessHost host(HeadlessOptions{});
    if (runMainFlow(host, mixTicks) != 0) state.SkipWithError(host.err().c_str());
    std::filesystem::current_path(previous);
    state.SetItemsProcessed(audioFramesAt(host.now(), host.audioFormat().rate));
}
BENCHMARK(audioMixTick);

}  // namespace

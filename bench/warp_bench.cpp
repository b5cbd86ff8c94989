// One warp frame: 280x180 pixels, three layer look-ups at most each.
#include <benchmark/benchmark.h>

#include <memory>

#include "scenes/warp/warp_frame.h"

namespace {

void warpFrame(benchmark::State& state) {
    WarpWaves waves;
    buildWarpWaves(waves, 64, 64);
    // About one texel in three a hole, as in the show's texture, so the lower layers are fetched.
    WarpTexture texture;
    uint32_t seed = 7;
    for (uint8_t& texel : texture) {
        seed = seed * 1103515245u + 12345u;
        const uint8_t value = static_cast<uint8_t>(seed >> 16);
        texel = value % 3 == 0 ? 0 : value;
    }
    auto screen = std::make_unique<Screen>();
    WarpPhases phases;
    for (auto _ : state) {
        advanceWarpPhases(phases);
        drawWarpFrame(waves, texture, phases, *screen);
        benchmark::DoNotOptimize(screen->data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (warpWindowRight - warpWindowLeft) *
                            (warpWindowBottom - warpWindowTop));
}

BENCHMARK(warpFrame);

}  // namespace

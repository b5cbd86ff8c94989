// One floor frame: 147 rows projected and 320x147 pixels stepped in fixed point.
#include <benchmark/benchmark.h>

#include <memory>

#include "scenes/floor/floor_rows.h"

namespace {

void floorFrame(benchmark::State& state) {
    auto tables = std::make_unique<FloorTables>();
    buildFloorTables(*tables);
    auto texture = std::make_unique<FloorTexture>();
    // A fixed seed fills the texture with the same texels on every run, so timings compare across
    // runs. Each linear congruential step keeps the bits from 16 up and folds them to values 0 to
    // 15.
    uint32_t seed = 11;
    for (uint8_t& texel : *texture) {
        seed = seed * 1103515245u + 12345u;
        texel = static_cast<uint8_t>((seed >> 16) % 16);
    }
    auto rows = std::make_unique<FloorRows>();
    auto screen = std::make_unique<Screen>();
    FloorMotion motion;
    for (auto _ : state) {
        advanceFloorMotion(motion, *tables);
        projectFloorRows(*tables, motion, *rows);
        drawFloorRows(*rows, *texture, *screen);
        benchmark::DoNotOptimize(screen->data());
        benchmark::ClobberMemory();
    }
    // Items are pixels, screenWidth columns by floorRowCount rows for each frame.
    state.SetItemsProcessed(state.iterations() * screenWidth * floorRowCount);
}

BENCHMARK(floorFrame);

}  // namespace

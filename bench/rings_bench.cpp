// The rings scene's frame (twenty sprites drawn and moved into a back buffer) and the burst (211
// passes over 5635 particles, run on the headless machine with its frame waits).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/blocks.h"
#include "machine/frame_timer.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "scenes/explode/explosion.h"
#include "scenes/rings/ring_drawing.h"
#include "show/frame_clock.h"
#include "show/random.h"

namespace {

// The largest boxes (78 pixels a side) half squashed, half clipped, scattered over the screen.
void ringsFrame(benchmark::State& state) {
    // The random generator belongs to a run of the show.
    HeadlessHost host(HeadlessOptions{});
    runMainFlow(host, [&state] {
        std::vector<uint8_t> picture(64 * 64);
        for (size_t i = 0; i < picture.size(); ++i)
            picture[i] = static_cast<uint8_t>(i % 3 ? i : 0);
        auto backBuffer = std::make_unique<Screen>();
        RingCanvas canvas{backBuffer->data()};
        RingSprites sprites;
        seedRandom(1);
        for (int i = 0; i < ringSpriteCount; ++i) {
            RingSprite& sprite = sprites[i];
            sprite = RingSprite{picture.data(),
                                static_cast<int16_t>(randomBelow(320)),
                                static_cast<int16_t>(randomBelow(200)),
                                39,
                                39,
                                64,
                                64,
                                static_cast<int16_t>(i / 3 + 5),
                                3,
                                static_cast<uint8_t>(i % 2)};
        }
        for (auto _ : state) {
            for (RingSprite& sprite : sprites) {
                drawRingSprite(sprite, canvas);
                moveRingSprite(sprite);
            }
            benchmark::DoNotOptimize(backBuffer->data());
            backBuffer->fill(0);
            benchmark::ClobberMemory();
        }
    });
}

void wholeBurst() {
    setVideoMode(VideoMode::chunky320x200);
    timerStartFrameSync(frameLengthUnits(VideoMode::chunky320x200), frameTick, nullptr, nullptr);
    seedRandom(1);
    PixelBlock picture{obtainBlock(115 * 49), 115 * 49};
    std::fill_n(picture.bytes.get(), picture.size, 1);
    blitPicture(100, 100, 115, 49, picture);
    if (prepareExplosion() == 0) runExplosion(picture, 100, 100);
    releaseExplosion();
}

void burst(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessHost host(HeadlessOptions{});
        runMainFlow(host, wholeBurst);
    }
    state.SetItemsProcessed(state.iterations() * 211);  // passes
}

BENCHMARK(ringsFrame);
BENCHMARK(burst)->Unit(benchmark::kMillisecond);

}  // namespace

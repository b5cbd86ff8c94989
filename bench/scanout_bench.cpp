// Scan-out cost per frame in each mode: the host does this once per presented frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "hosts/scanout.h"

namespace {

// Busy display memory, so no branch or table look-up is favoured by a blank screen.
std::unique_ptr<Display> busyDisplay(VideoMode mode) {
    // Chunky, planar and text memory are all filled from one linear congruential sequence, each
    // byte taking bits 16 to 23 of the seed, so every mode under test reads non-blank data.
    auto display = std::make_unique<Display>();
    resetDisplay(*display, mode);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    for (uint8_t& value : display->chunky) {
        value = next();
    }
    for (auto& plane : display->planes) {
        for (uint8_t& value : plane) {
            value = next();
        }
    }
    for (uint8_t& value : display->text) {
        value = next();
    }
    // A non-zero start address and line compare are set before latchRetrace is called, so the
    // scan-out does not run only from the values resetDisplay left.
    display->startAddress = 1200;
    display->lineCompare = 300;
    latchRetrace(*display);
    return display;
}

// Only scanOut is timed: the display is built once outside the loop, and DoNotOptimize with
// ClobberMemory keeps the frame's writes from being dropped.
void scanOutMode(benchmark::State& state, VideoMode mode) {
    const auto display = busyDisplay(mode);
    auto frame = std::make_unique<IndexedFrame>();
    for (auto _ : state) {
        scanOut(*display, *frame);
        benchmark::DoNotOptimize(frame->indices.data());
        benchmark::ClobberMemory();
    }
    // Items are output pixels, read from the frame's width and height after the loop, so a mode
    // with a larger frame counts more per iteration.
    state.SetItemsProcessed(state.iterations() * frame->width * frame->height);
}

void frameToRgbMode(benchmark::State& state, VideoMode mode) {
    const auto display = busyDisplay(mode);
    auto frame = std::make_unique<IndexedFrame>();
    // One scan-out before the loop gives the indexed frame its size and contents, so the loop
    // times only the conversion to RGB.
    scanOut(*display, *frame);
    // The buffer is sized for the largest frame, so one buffer serves every mode.
    auto rgb = std::make_unique<uint32_t[]>(maxFrameWidth * maxFrameHeight);
    for (auto _ : state) {
        frameToRgb(*frame, rgb.get());
        benchmark::DoNotOptimize(rgb.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frame->width * frame->height);
}

// 13h, 12h and 03h are the VGA mode numbers of chunky 320x200, planar 640x480 and 80x25 text.
BENCHMARK_CAPTURE(scanOutMode, mode13h, VideoMode::chunky320x200);
BENCHMARK_CAPTURE(scanOutMode, mode12h, VideoMode::planar640x480);
BENCHMARK_CAPTURE(scanOutMode, mode03h, VideoMode::text80x25);
BENCHMARK_CAPTURE(frameToRgbMode, mode13h, VideoMode::chunky320x200);
BENCHMARK_CAPTURE(frameToRgbMode, mode12h, VideoMode::planar640x480);
BENCHMARK_CAPTURE(frameToRgbMode, mode03h, VideoMode::text80x25);

}  // namespace

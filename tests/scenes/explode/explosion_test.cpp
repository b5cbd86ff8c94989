#include "scenes/explode/explosion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "machine/blocks.h"
#include "show/random.h"
#include "support/scene_run.h"

namespace {

constexpr int burstWidth = 115;
constexpr int burstHeight = 49;

PixelBlock burstPicture(uint8_t colour) {
    PixelBlock pixels{obtainBlock(burstWidth * burstHeight), burstWidth * burstHeight};
    std::fill_n(pixels.bytes.get(), pixels.size, colour);
    return pixels;
}

int litPixels(const Screen& screen) {
    return static_cast<int>(
        std::count_if(screen.begin(), screen.end(), [](uint8_t v) { return v; }));
}

int litInRow(const Screen& screen, int row) {
    return static_cast<int>(std::count_if(
        &screen[row * screenWidth], &screen[(row + 1) * screenWidth], [](uint8_t v) { return v; }));
}

int litInColumn(const Screen& screen, int column) {
    int lit = 0;
    for (int row = 0; row < screenHeight; ++row) lit += screen[row * screenWidth + column] != 0;
    return lit;
}

// The burst as the show runs it: generator fresh from program start, picture at (100, 100).
struct Burst {
    int status = 0;
    size_t blocksLeft = 0;
    uint32_t passes = 0;
    std::vector<Screen> frames;  // what each tick showed from the first pass on
    Screen after{};
};

Burst runShowBurst() {
    Burst burst;
    HeadlessOptions options;
    options.onTickFrame = [&burst](const Display& display, uint32_t) {
        burst.frames.push_back(display.chunky);
    };
    const FlowEnd end = runSceneFlow(
        [&burst] {
            seedRandom(1);
            PixelBlock picture = burstPicture(1);
            blitPicture(100, 100, burstWidth, burstHeight, picture);
            ASSERT_EQ(prepareExplosion(), 0);
            const uint32_t start = frameCount();
            burst.frames.clear();
            runExplosion(picture, 100, 100);
            burst.passes = frameCount() - start;
            burst.after = screenMemory();
            releaseExplosion();
        },
        options);
    burst.status = end.status;
    burst.blocksLeft = end.blocksLeft;
    return burst;
}

}  // namespace

TEST(Random, StartsAtOneInEveryRunAndTakesBitsSixteenToThirty) {
    for (int run = 0; run < 2; ++run) {
        runFlow([] {
            std::vector<int32_t> values;
            for (int i = 0; i < 5; ++i) values.push_back(nextRandom());
            EXPECT_EQ(values, (std::vector<int32_t>{346, 130, 10982, 1090, 11656}));
            // Scaled as r x n / 32768: 346 x 30 / 32768 = 0, 130 x 320 / 32768 = 1,
            // 10982 x 3 / 32768 = 1.
            seedRandom(1);
            EXPECT_EQ(randomBelow(30), 0);
            EXPECT_EQ(randomBelow(320), 1);
            EXPECT_EQ(randomBelow(3), 1);
            seedRandom(0xFFFFFFFFu);  // the state wraps modulo 2^32: -22695477 + 1 = 0xFEA5B1CC
            EXPECT_EQ(nextRandom(), 0x7EA5);
        });
    }
}

TEST(Explosion, AtItsPlaceTheBurstEndsAfter211PassesOnABlackScreenOnePassATick) {
    Burst burst = runShowBurst();
    ASSERT_EQ(burst.status, 0);
    EXPECT_EQ(burst.passes, 211u);
    EXPECT_EQ(litPixels(burst.after), 0);
    ASSERT_EQ(burst.frames.size(), 211u);
    EXPECT_GT(litPixels(burst.frames[209]), 0);  // the last particles are still up the pass before
    EXPECT_EQ(litPixels(burst.frames[210]), 0);
    EXPECT_EQ(burst.blocksLeft, 0u);
}

// Golden counts from a separate model of the burst written from the rules: with offsets floored
// instead of truncated, the first pass would light 2904 pixels, 45 in row 99, 20 in column 99,
// 58 in row 100 and 17 in column 100.
TEST(Explosion, OffsetsTruncateTowardZeroSoSlowParticlesLingerOnTheTopRowAndLeftColumn) {
    Burst burst = runShowBurst();
    ASSERT_FALSE(burst.frames.empty());
    const Screen& first = burst.frames[0];
    EXPECT_EQ(litPixels(first), 2879);
    EXPECT_EQ(litInRow(first, 99), 53);
    EXPECT_EQ(litInColumn(first, 99), 16);
    EXPECT_EQ(litInRow(first, 100), 86);
    EXPECT_EQ(litInColumn(first, 100), 27);
    EXPECT_EQ(litPixels(burst.frames[1]), 3693);
}

TEST(Explosion, ParticlesPastTheBlockDrawColourZero) {
    int lit = -1;
    const FlowEnd end = runSceneFlow([&] {
        seedRandom(1);
        // A picture whose file held only its first row: the rest of the grid flies off unseen.
        PixelBlock firstRow{obtainBlock(burstWidth), burstWidth};
        std::fill_n(firstRow.bytes.get(), burstWidth, 5);
        ASSERT_EQ(prepareExplosion(), 0);
        runExplosion(firstRow, 100, 100);
        releaseExplosion();
        lit = litPixels(screenMemory());
    });
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(end.blocksLeft, 0u);
}

TEST(Explosion, AMissingArrayIsReportedAndNothingIsKept) {
    for (uint32_t failing = 1; failing <= 6; ++failing) {
        uint8_t result = 0;
        const FlowEnd end = runSceneFlow([&] {
            failBlockRequest(failing);
            result = prepareExplosion();
            releaseExplosion();
        });
        EXPECT_EQ(result, 1) << "array " << failing;
        EXPECT_EQ(end.blocksLeft, 0u) << "array " << failing;
    }
}

TEST(Explosion, ArraysAreReleasedWhenTheProgramEndsInTheMiddleOfTheBurst) {
    const FlowEnd end = runSceneFlow([] {
        ASSERT_EQ(prepareExplosion(), 0);
        exitProgram(7);
    });
    EXPECT_EQ(end.status, 7);
    EXPECT_EQ(end.blocksLeft, 0u);
}

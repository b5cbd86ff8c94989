#include "scenes/warp/warp_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "machine/blocks.h"
#include "scenes/warp/warp_frame.h"
#include "support/scene_run.h"
#include "support/temp_dir.h"
#include "support/vek_bytes.h"

namespace {

// Texels with holes (about one in three) in a fixed scatter; every palette component 63, so the
// fades show in any entry.
std::vector<uint8_t> scatteredTexels(size_t count) {
    std::vector<uint8_t> texels(count);
    uint32_t seed = 7;
    for (uint8_t& texel : texels) {
        seed = seed * 1103515245u + 12345u;
        const uint8_t value = static_cast<uint8_t>(seed >> 16);
        texel = value % 3 == 0 ? 0 : value;
    }
    return texels;
}

void writeTexture(uint16_t side) {
    const uint16_t size = static_cast<uint16_t>(side * side);
    TempDir::write("texture.VEK", vekBytes(side, side, size, 63, scatteredTexels(size)));
}

// What the scene should draw as its `frames`-th frame from a texture of `side` x `side`.
class ExpectedFrames {
public:
    explicit ExpectedFrames(uint16_t side) {
        buildWarpWaves(waves_, side, side);
        const std::vector<uint8_t> texels = scatteredTexels(size_t{side} * side);
        std::copy(texels.begin(), texels.end(), texture_.begin());
    }
    const Screen& frame(int frames) {
        while (drawn_ < frames) {
            advanceWarpPhases(phases_);
            ++drawn_;
        }
        drawWarpFrame(waves_, texture_, phases_, *screen_);
        return *screen_;
    }

private:
    WarpWaves waves_;
    WarpTexture texture_{};
    WarpPhases phases_;
    int drawn_ = 0;
    std::unique_ptr<Screen> screen_ = std::make_unique<Screen>();
};

bool insideWindow(int offset) {
    const int x = offset % screenWidth;
    const int y = offset / screenWidth;
    return x >= 20 && x < 300 && y >= 10 && y < 190;
}

bool windowMatches(const Screen& shown, const Screen& expected) {
    for (int offset = 0; offset < screenBytes; ++offset) {
        if (insideWindow(offset) && shown[offset] != expected[offset]) return false;
    }
    return true;
}

bool borderIsBlack(const Screen& screen) {
    for (int offset = 0; offset < screenBytes; ++offset) {
        if (!insideWindow(offset) && screen[offset] != 0) return false;
    }
    return true;
}

// Red of entry 1 as the DAC shows it at tick `i` of an undisturbed run: black, 64 fade-in
// steps, the hold, and 32 fade-out steps of 2 starting from the pass after tick 1051.
uint8_t expectedRed(uint32_t i) {
    if (i == 1) return 0;
    if (i <= 65) return static_cast<uint8_t>(std::min<uint32_t>(i - 1, 63));
    if (i <= 1051) return 63;
    return static_cast<uint8_t>(std::max(63 - 2 * static_cast<int>(i - 1051), 0));
}

}  // namespace

// One pass a tick: the frame shown at tick i is the (i-1)-th drawn, the first with phases 9 and
// 8; the fade-out is armed by the pass that sees 1050 ticks and takes 32 more passes.
TEST(WarpScene, FadesInRunsItsTicksAndFadesOutDrawingOneFrameATick) {
    TempDir dir;
    writeTexture(64);
    ExpectedFrames expected(64);
    std::vector<uint8_t> red;
    int badFrames = 0;
    int badBorders = 0;
    const SceneRun run = runScene(runWarpScene, {}, [&](const Display& display, uint32_t tick) {
        red.push_back(display.dac[3]);
        if (!borderIsBlack(display.chunky)) ++badBorders;
        const bool drawn = tick == 1 ? std::all_of(display.chunky.begin(), display.chunky.end(),
                                                   [](uint8_t pixel) { return pixel == 0; })
                                     : windowMatches(display.chunky, expected.frame(tick - 1));
        if (!drawn) ++badFrames;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.startTick, 0u);
    EXPECT_EQ(run.endTick, 1083u);
    ASSERT_EQ(red.size(), 1083u);
    for (uint32_t i = 1; i <= red.size(); ++i)
        ASSERT_EQ(red[i - 1], expectedRed(i)) << "tick " << i;
    EXPECT_EQ(badFrames, 0);
    EXPECT_EQ(badBorders, 0);
    EXPECT_EQ(run.dac, Palette{});
    EXPECT_EQ(run.blocksLeft, 0u);
}

TEST(WarpScene, AKeyEndsTheSceneBeforeTheNextPassAndIsConsumed) {
    struct Case {
        uint32_t keyTick;
        uint8_t red;  // the palette stays where the last upload left it
    };
    for (Case c : {Case{30, 29}, Case{500, 63}, Case{1060, 45}}) {
        TempDir dir;
        writeTexture(64);
        ExpectedFrames expected(64);
        const SceneRun run = runScene(runWarpScene, {keyAtTick(c.keyTick)});
        EXPECT_EQ(run.endTick, c.keyTick) << c.keyTick;
        EXPECT_EQ(run.dac[3], c.red) << c.keyTick;
        EXPECT_TRUE(windowMatches(run.screen, expected.frame(int(c.keyTick) - 1))) << c.keyTick;
        EXPECT_EQ(run.keysWaiting, 0) << c.keyTick;
    }
}

// A key pressed before the scene (during an earlier picture) is still waiting at the first test.
TEST(WarpScene, AKeyWaitingBeforeTheFirstPassLeavesAClearedScreenUnderBlack) {
    TempDir dir;
    writeTexture(64);
    const SceneRun run = runScene(runWarpScene, {keyAtTick(0)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.endTick - run.startTick, 1u);
    EXPECT_TRUE(
        std::all_of(run.screen.begin(), run.screen.end(), [](uint8_t p) { return p == 0; }));
    EXPECT_EQ(run.dac, Palette{});
    EXPECT_EQ(run.keysWaiting, 0);
}

TEST(WarpScene, AMissingTextureEndsTheProgramLikeAnyPictureOfTheShow) {
    TempDir dir;
    const SceneRun run = runScene(runWarpScene);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.err, ": No such file or directory\n");
    EXPECT_EQ(run.blocksLeft, 0u);
}

// An 8x8 picture: its 64 bytes are texels 0..63 of the first row, the rest of the grid reads as
// holes, and the waves are scaled by 8.
TEST(WarpScene, ASmallTextureReadsAsHolesPastItsData) {
    TempDir dir;
    writeTexture(8);
    ExpectedFrames expected(8);
    const SceneRun run = runScene(runWarpScene, {keyAtTick(100)});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(windowMatches(run.screen, expected.frame(99)));
}

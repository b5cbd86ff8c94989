/*
 * Checks the warp scene's per-frame phases and its frame drawing against worked values. phaseRun
 * steps a default WarpPhases through advanceWarpPhases and records every frame, which two tests
 * scan for wrap points and table ranges. textureWith and pixelOf let a case place single texels
 * exactly where a layer reads, draw one whole frame, and read back one pixel. Every drawing first
 * calls buildWarpWaves for a 64x64 texture, since drawWarpFrame reads the tables it fills and the
 * texel coordinates in the cases assume that size.
 */
#include "scenes/warp/warp_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One texel to set: its row and column in the square texture grid and the colour index to put
// there.
struct Texel {
    int row;
    int column;
    uint8_t value;
};

// Starts from an all-zero texture, so every texel a case does not list is 0, the value the layer
// tests treat as a hole; texels are stored row by row, warpTextureSide to a row.
WarpTexture textureWith(std::initializer_list<Texel> texels) {
    WarpTexture texture{};
    for (const Texel& t : texels) texture[t.row * warpTextureSide + t.column] = t.value;
    return texture;
}

// Draws the whole frame just to read pixel (x, y), with waves built for a 64x64 texture to match
// the texel coordinates the cases use.
uint8_t pixelOf(const WarpTexture& texture, WarpPhases phases, int x, int y) {
    WarpWaves waves;
    buildWarpWaves(waves, 64, 64);
    auto screen = std::make_unique<Screen>();
    drawWarpFrame(waves, texture, phases, *screen);
    return (*screen)[y * screenWidth + x];
}

// Element i holds the phases after i + 1 advances, so run[0] is the first drawn frame's pair.
std::vector<WarpPhases> phaseRun(int frames) {
    std::vector<WarpPhases> run;
    WarpPhases phases;
    for (int i = 0; i < frames; ++i) {
        advanceWarpPhases(phases);
        run.push_back(phases);
    }
    return run;
}

}  // namespace

TEST(WarpPhases, FirstFrameUses9And8AndEachPhaseWrapsItsOwnWay) {
    const std::vector<WarpPhases> run = phaseRun(26500);
    EXPECT_EQ(run[0].bendPhase, 9);
    EXPECT_EQ(run[0].wavePhase, 8);
    // wavePhase: 3, 8, ..., 358, then 0 (363 is above 360), 5, ..., 360, then 0 (365).
    EXPECT_EQ(run[70].wavePhase, 358);
    EXPECT_EQ(run[71].wavePhase, 0);
    EXPECT_EQ(run[143].wavePhase, 360);
    EXPECT_EQ(run[144].wavePhase, 0);
    // bendPhase: 2, 9, ..., 359, then 6 (366 - 360).
    EXPECT_EQ(run[50].bendPhase, 359);
    EXPECT_EQ(run[51].bendPhase, 6);
    // wavePhase may reach 0 because it restarts there, while bendPhase subtracts 360 on wrap and
    // so never falls below 1.
    for (const WarpPhases& phases : run) {
        ASSERT_GE(phases.wavePhase, 0);
        ASSERT_LE(phases.wavePhase, 360);
        ASSERT_GE(phases.bendPhase, 1);
        ASSERT_LE(phases.bendPhase, 360);
    }
}

// Over every phase pair the scene ever reaches, the look-ups stay inside the tables, and the one
// that can fall below 0 first does so in frame 364.
TEST(WarpPhases, TableIndexesStayWithinTheirTables) {
    WarpWaves waves;
    buildWarpWaves(waves, 64, 64);
    // The largest index each look-up reaches, as this test models them: height at p plus the
    // window's last row and column, bend at bendPhase plus the row, and width at the row's bent
    // value plus a column.
    int heightMax = 0;
    int bendMax = 0;
    int widthMax = 0;
    int widthMin = 0;
    int firstNegativeFrame = 0;
    WarpPhases firstNegative;
    const std::vector<WarpPhases> run = phaseRun(26500);
    for (size_t frame = 0; frame < run.size(); ++frame) {
        const WarpPhases phases = run[frame];
        const int p = phases.bendPhase + phases.wavePhase;
        heightMax = std::max(heightMax, p + (warpWindowBottom - 1) + (warpWindowRight - 1));
        for (int y = warpWindowTop; y < warpWindowBottom; ++y) {
            bendMax = std::max(bendMax, phases.bendPhase + y);
            // Adding warpWindowLeft gives the smallest width index in the row, the only one that
            // can go negative; for (30, 0) at row 189 bendWave[219] is -62, so bent is -32 and the
            // left column 20 gives -12.
            const int bent = p + waves.bendWave[phases.bendPhase + y];
            widthMax = std::max(widthMax, bent + warpWindowRight - 1);
            widthMin = std::min(widthMin, bent + warpWindowLeft);
            if (bent + warpWindowLeft < 0 && firstNegativeFrame == 0) {
                // frame + 1 makes the count 1-based, matching the frame numbers in the comments,
                // and keeps 0 meaning none found yet.
                firstNegativeFrame = static_cast<int>(frame) + 1;
                firstNegative = phases;
            }
        }
    }
    EXPECT_EQ(heightMax, 1208);
    EXPECT_EQ(bendMax, 549);
    EXPECT_EQ(widthMax, 1119);
    EXPECT_EQ(widthMin, -15);
    // widthWave is stored shifted by widthWaveZero, so negative indexes down to -widthWaveZero
    // still land inside it.
    EXPECT_GE(widthMin, -widthWaveZero);
    EXPECT_EQ(firstNegativeFrame, 364);
    EXPECT_EQ(firstNegative.bendPhase, 30);
    EXPECT_EQ(firstNegative.wavePhase, 0);
}

// The first frame's top-left window pixel (20, 10): A = 58, B = 50, C = 62, so the top layer
// reads texel (44, 35), the middle (56, 28) and the bottom (36, 0).
TEST(WarpFrame, UpperLayersCoverTheLowerOnesExceptThroughTheirHoles) {
    // {9, 8} is the first frame's pair, run[0] in the phase test.
    const WarpPhases first{9, 8};
    struct Case {
        const char* name;
        WarpTexture texture;
        uint8_t pixel;
    };
    // Zeroing the upper layers' texels lets the pixel fall through to the next layer; the last
    // case sets only near misses beside the top layer's texel, so nothing drawn shows and the
    // pixel stays 0.
    const Case cases[] = {
        {"all three", textureWith({{44, 35, 5}, {56, 28, 6}, {36, 0, 7}}), 5},
        {"top only", textureWith({{44, 35, 5}}), 5},
        {"through the top", textureWith({{56, 28, 6}, {36, 0, 7}}), 6},
        {"through both", textureWith({{36, 0, 7}}), 7},
        {"nothing", textureWith({{43, 35, 9}, {44, 34, 9}}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelOf(c.texture, first, 20, 10), c.pixel) << c.name;
}

// Frame 364, pixel (20, 189): the bent width index is 30 - 62 + 20 = -12, read as entry 348
// (B = 63): the top layer's texel is (52, 41).
TEST(WarpFrame, ABendBelowIndexZeroReadsTheWaveOnePeriodOn) {
    // {30, 0} is the first pair whose width index goes negative; texel (52, 41) is read only if
    // -12 maps to entry 348.
    EXPECT_EQ(pixelOf(textureWith({{52, 41, 9}}), WarpPhases{30, 0}, 20, 189), 9);
}

// Screen 0xEE and texture 1 keep drawn and untouched pixels apart: every pixel with x 20 to 299
// and y 10 to 189 must read 1, every other 0xEE.
TEST(WarpFrame, DrawsTheWindowOnlyAndEveryPixelOfIt) {
    WarpWaves waves;
    buildWarpWaves(waves, 64, 64);
    WarpTexture texture;
    texture.fill(1);
    auto screen = std::make_unique<Screen>();
    screen->fill(0xEE);
    drawWarpFrame(waves, texture, WarpPhases{9, 8}, *screen);
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            const bool inside = x >= 20 && x < 300 && y >= 10 && y < 190;
            ASSERT_EQ((*screen)[y * screenWidth + x], inside ? 1 : 0xEE) << x << "," << y;
        }
    }
}

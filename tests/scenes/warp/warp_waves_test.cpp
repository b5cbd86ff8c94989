/*
 * Checks the three tables buildWarpWaves fills from a texture's width and height: values at the
 * sine quarter points, how each texture side scales its own wave, and the wrap of negative width
 * indexes.
 */
#include "scenes/warp/warp_waves.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

WarpWaves wavesFor(uint16_t width, uint16_t height) {
    WarpWaves waves;
    buildWarpWaves(waves, width, height);
    return waves;
}

// Takes a signed index, which may go down to -widthWaveZero, because the table is stored shifted
// by widthWaveZero.
int widthWave(const WarpWaves& waves, int index) {
    return waves.widthWave[widthWaveZero + index];
}

}  // namespace

TEST(WarpWaves, StartAndPeakWhereTheSinesDo) {
    const WarpWaves waves = wavesFor(64, 64);
    EXPECT_EQ(std::vector<int16_t>(waves.heightWave.begin(), waves.heightWave.begin() + 6),
              (std::vector<int16_t>{42, 43, 43, 43, 44, 44}));
    EXPECT_EQ(std::vector<int16_t>(waves.bendWave.begin(), waves.bendWave.begin() + 6),
              (std::vector<int16_t>{0, 1, 3, 5, 6, 8}));
    struct Case {
        int index;
        int height;
        int width;
        int bend;
    };
    // Indexes 450 and 810 are 90 plus one and two periods and give the same values as 90.
    for (Case c : {Case{0, 42, 64, 0}, Case{90, 64, 42, 100}, Case{180, 42, 21, 0},
                   Case{270, 21, 42, -100}, Case{450, 64, 42, 100}, Case{810, 64, 42, 100}}) {
        EXPECT_EQ(waves.heightWave[c.index], c.height) << c.index;
        EXPECT_EQ(widthWave(waves, c.index), c.width) << c.index;
        EXPECT_EQ(waves.bendWave[c.index], c.bend) << c.index;
    }
    const auto [heightLow, heightHigh] =
        std::minmax_element(waves.heightWave.begin(), waves.heightWave.end());
    EXPECT_EQ(*heightLow, 21);
    EXPECT_EQ(*heightHigh, 64);
}

TEST(WarpWaves, TheTexturesHeightScalesTheHeightWaveAndItsWidthTheWidthWave) {
    // A 32x128 texture lifts the height peak to 128 and starts the width wave at 32, while the
    // bend peak stays 100 for any size.
    const WarpWaves waves = wavesFor(32, 128);
    EXPECT_EQ(waves.heightWave[90], 128);
    EXPECT_EQ(waves.heightWave[270], 42);
    EXPECT_EQ(widthWave(waves, 0), 32);
    EXPECT_EQ(widthWave(waves, 180), 10);
    EXPECT_EQ(waves.bendWave[90], 100);
}

TEST(WarpWaves, NegativeWidthIndexesWrapModulo360) {
    const WarpWaves waves = wavesFor(64, 64);
    for (int index = -widthWaveZero; index < 0; ++index) {
        ASSERT_EQ(widthWave(waves, index), widthWave(waves, index + 360)) << index;
    }
    // -12 reads entry 348, which holds 63.
    EXPECT_EQ(widthWave(waves, -12), 63);
}

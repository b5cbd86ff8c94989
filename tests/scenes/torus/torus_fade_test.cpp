/*
 * Checks the torus palette and its fades: buildTorusPalette fills a green ramp, stepTorusFade
 * makes one fade pass and returns the palette to upload (or nullptr when nothing changes), and
 * torusFadeDone reads the animation step count. fadeStep is the state they share. It counts
 * fade-in passes up to fadeInPasses, is moved to fadeOutFirst once the steps pass torusRunSteps,
 * and the scene ends when it passes fadeOutLast.
 */
#include "scenes/torus/torus_fade.h"

#include <gtest/gtest.h>

#include <array>

TEST(TorusPalette, IsAGreenRampEndingInWhite) {
    Palette palette{};
    buildTorusPalette(palette);
    const auto entry = [&](int n) {
        return std::array{palette[3 * n], palette[3 * n + 1], palette[3 * n + 2]};
    };
    EXPECT_EQ(entry(0), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(entry(7), (std::array<uint8_t, 3>{0, 1, 0}));
    // The expected values fit green n / 4 and red and blue n / 8, truncated: entry 118 gives 29
    // and 14.
    EXPECT_EQ(entry(118), (std::array<uint8_t, 3>{14, 29, 14}));
    EXPECT_EQ(entry(254), (std::array<uint8_t, 3>{31, 63, 31}));
    EXPECT_EQ(entry(255), (std::array<uint8_t, 3>{63, 63, 63}));
}

TEST(TorusFade, RaisesTheShownPaletteByTwoAPassWithoutOvershooting) {
    Palette shown{};
    Palette target{};
    target[0] = 63;
    target[1] = 1;
    int32_t fadeStep = 0;
    // A fade-in pass raises each shown component by 2 but never past its target, so 0 becomes 2
    // toward 63 and only 1 toward 1.
    EXPECT_EQ(stepTorusFade(fadeStep, shown, target), &shown);
    EXPECT_EQ(fadeStep, 1);
    EXPECT_EQ(shown[0], 2);
    EXPECT_EQ(shown[1], 1);
    for (int pass = 1; pass < 32; ++pass) stepTorusFade(fadeStep, shown, target);
    EXPECT_EQ(shown, target);  // 32 passes take a component from 0 to 63
    while (fadeStep < fadeInPasses) stepTorusFade(fadeStep, shown, target);
    EXPECT_EQ(stepTorusFade(fadeStep, shown, target), nullptr);  // steady
    EXPECT_EQ(fadeStep, fadeInPasses);
}

TEST(TorusFade, FadesOutTheFullPaletteInThirtyTwoPassesAndThenEnds) {
    Palette shown{};
    Palette target{};
    buildTorusPalette(target);
    int32_t fadeStep = fadeInPasses;
    EXPECT_FALSE(torusFadeDone(fadeStep, torusRunSteps));
    EXPECT_EQ(fadeStep, fadeInPasses);
    EXPECT_FALSE(torusFadeDone(fadeStep, torusRunSteps + 1));
    EXPECT_EQ(fadeStep, fadeOutFirst);

    int passes = 0;
    bool done = false;
    while (!done) {
        // Fading out lowers the target palette itself, 63 to 61 in the first pass, and returns it
        // for upload.
        EXPECT_EQ(stepTorusFade(fadeStep, shown, target), &target);
        ++passes;
        if (passes == 1) {
            EXPECT_EQ(target[254 * 3 + 1], 61);
        }
        done = torusFadeDone(fadeStep, torusRunSteps + 1 + passes);
    }
    // 63 falls by 2 to 1 in 31 passes and reaches 0 in the 32nd.
    EXPECT_EQ(passes, 32);
    EXPECT_EQ(fadeStep, fadeOutLast + 1);
    EXPECT_EQ(target, Palette{});
}

// A frame that took many retraces can carry the animation past its end while the colours are
// still coming up: the fade-out then lowers the full target palette, not the shown one.
TEST(TorusFade, AnEndReachedWhileFadingInCutsTheFadeInShort) {
    Palette shown{};
    Palette target{};
    buildTorusPalette(target);
    int32_t fadeStep = 0;
    for (int pass = 0; pass < 5; ++pass) stepTorusFade(fadeStep, shown, target);
    EXPECT_FALSE(torusFadeDone(fadeStep, torusRunSteps + 9));
    EXPECT_EQ(fadeStep, fadeOutFirst);
    EXPECT_EQ(stepTorusFade(fadeStep, shown, target), &target);
    EXPECT_EQ(target[254 * 3 + 1], 61);
    EXPECT_EQ(shown[254 * 3 + 1], 10);
}

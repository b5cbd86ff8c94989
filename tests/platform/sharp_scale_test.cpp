#include "platform/sharp_scale.h"

#include <gtest/gtest.h>

namespace {

// A checkerboard of single pixels: the hardest picture to keep crisp.
RgbImage checkerboard(int width, int height) {
    RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.pixels.push_back((x + y) % 2 ? 0xFFFFFF : 0x000000);
    }
    return image;
}

}  // namespace

TEST(SharpScale, WholeFactorsRepeatPixelsExactly) {
    const RgbImage source = checkerboard(320, 200);
    RgbImage target{1600, 1200, {}};  // 5:6 pixels at 5x by 6x
    scaleSharp(source, target);
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            ASSERT_EQ(target.pixels[size_t(y) * 1600 + x],
                      source.pixels[size_t(y / 6) * 320 + x / 5])
                << x << "," << y;
        }
    }
}

TEST(SharpScale, BlendsOnlyAtTheSeamsOfTheWholeFactorPicture) {
    // 320x200 to 1280x960: 4x across is exact; the 800 enlarged lines become 960, and only the
    // samples that fall between the last copy of one source line and the first of the next mix
    // two of them: about one line in four. Plain linear scaling would mix nearly every line.
    const RgbImage source = checkerboard(320, 200);
    RgbImage target{1280, 960, {}};
    scaleSharp(source, target);
    int mixedLines = 0;
    for (int y = 0; y < 960; ++y) {
        const uint32_t first = target.pixels[size_t(y) * 1280];
        const bool pure = first == 0 || first == 0xFFFFFF;
        mixedLines += pure ? 0 : 1;
        for (int x = 0; x < 1280; x += 4) {
            ASSERT_EQ(target.pixels[size_t(y) * 1280 + x + 3], target.pixels[size_t(y) * 1280 + x]);
        }
    }
    EXPECT_GT(mixedLines, 0);
    EXPECT_LE(mixedLines, 960 / 4);
}

TEST(SharpScale, KeepsAFlatColourFlatAtAnySize) {
    for (auto [width, height] : {std::pair{720, 400}, {640, 480}, {320, 200}}) {
        RgbImage source{width, height, std::vector<uint32_t>(size_t(width) * height, 0x2A15C0)};
        RgbImage target{1021, 767, {}};
        scaleSharp(source, target);
        for (uint32_t pixel : target.pixels) ASSERT_EQ(pixel, 0x2A15C0u);
    }
}

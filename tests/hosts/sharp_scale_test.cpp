#include "hosts/sharp_scale.h"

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

namespace {

uint32_t referenceBlend(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t mixed =
            ((a >> shift & 0xFF) * (256 - weight) + (b >> shift & 0xFF) * weight) >> 8;
        result |= mixed << shift;
    }
    return result;
}

}  // namespace

// Every pixel as the taps define it (across first, then down), against the scaler's shortcuts:
// whole columns blended at the source's width, rows copied, and a picture drawn inside a wider
// surface whose other pixels it must leave alone.
TEST(SharpScale, ShortcutsAndStridesGiveEveryPixelTheTapsDefine) {
    constexpr uint32_t untouched = 0xABCDEF;
    for (auto [from, to] : {std::pair{std::pair{320, 200}, std::pair{1280, 960}},
                            {{320, 200}, {1500, 1100}},
                            {{640, 480}, {1280, 960}},
                            {{720, 400}, {1280, 960}}}) {
        RgbImage source{from.first, from.second, {}};
        for (int i = 0; i < from.first * from.second; ++i) {
            source.pixels.push_back(uint32_t(i) * 2654435761u >> 8);
        }
        SharpScaler scaler;
        prepareSharpScaler(scaler, from.first, from.second, to.first, to.second);
        const size_t stride = size_t(to.first) + 37;
        std::vector<uint32_t> surface(stride * to.second, untouched);
        scaleSharp(scaler, source.pixels.data(), surface.data(), stride);
        for (int y = 0; y < to.second; ++y) {
            const SharpScaler::Tap& row = scaler.rows[y];
            const uint32_t* upper = &source.pixels[size_t(row.first) * from.first];
            const uint32_t* lower = &source.pixels[size_t(row.second) * from.first];
            for (int x = 0; x < to.first; ++x) {
                const SharpScaler::Tap& column = scaler.columns[x];
                const uint32_t top =
                    referenceBlend(upper[column.first], upper[column.second], column.weight);
                const uint32_t bottom =
                    referenceBlend(lower[column.first], lower[column.second], column.weight);
                ASSERT_EQ(surface[y * stride + x], referenceBlend(top, bottom, row.weight))
                    << to.first << "x" << to.second << " at " << x << "," << y;
            }
            for (size_t x = to.first; x < stride; ++x)
                ASSERT_EQ(surface[y * stride + x], untouched);
        }
    }
}

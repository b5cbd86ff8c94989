#include <gtest/gtest.h>

#include <algorithm>

#include "data/show_pictures.h"

namespace {

int brightness(const Palette& palette, int entry) {
    return palette[entry * 3] + palette[entry * 3 + 1] + palette[entry * 3 + 2];
}

}  // namespace

// The scene adds 180, 165, ..., 0 to every texel but 0: texels of 1..15 keep the 13 bands apart
// and below the logo's entries.
TEST(FloorMapPicture, TexelsFitTheBandsAndTheBandsDarkenWithDistance) {
    const Picture floor = makeFloorMapPicture();
    EXPECT_EQ(floor.width, 128);
    EXPECT_EQ(floor.height, 128);
    ASSERT_EQ(floor.pixels.size(), 128u * 128u);
    EXPECT_EQ(*std::max_element(floor.pixels.begin(), floor.pixels.end()), 15);
    EXPECT_GT(std::count(floor.pixels.begin(), floor.pixels.end(), 0), 0);
    for (int texel = 1; texel <= 15; ++texel) {
        // Band 0 is the nearest, at the bottom of the screen; 180 the farthest.
        for (int band = 15; band <= 180; band += 15) {
            EXPECT_LE(brightness(floor.palette, band + texel),
                      brightness(floor.palette, band - 15 + texel))
                << "texel " << texel << " band " << band;
        }
        EXPECT_LT(brightness(floor.palette, 180 + texel), brightness(floor.palette, texel) / 2)
            << "texel " << texel;
    }
    EXPECT_EQ(brightness(floor.palette, 0), 0);
}

TEST(FloorLogoPicture, FitsAboveTheFloorAndUsesOnlyEntries200To255) {
    const Picture logo = makeFloorLogoPicture();
    EXPECT_EQ(logo.width, 320);
    EXPECT_LE(logo.height, 50);
    EXPECT_GE(*std::min_element(logo.pixels.begin(), logo.pixels.end()), 200);
    EXPECT_GT(
        std::count_if(logo.pixels.begin(), logo.pixels.end(), [](uint8_t p) { return p > 200; }),
        1000);
}

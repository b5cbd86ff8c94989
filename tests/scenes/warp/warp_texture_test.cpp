#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/show_pictures.h"

// The warp reads a 64x64 grid and shows the lower layers through texel 0.
TEST(WarpTexturePicture, IsA64By64TileWithHolesAndManyColours) {
    const Picture texture = makeWarpTexturePicture();
    EXPECT_EQ(texture.width, 64);
    EXPECT_EQ(texture.height, 64);
    ASSERT_EQ(texture.pixels.size(), 4096u);
    const size_t holes = std::count(texture.pixels.begin(), texture.pixels.end(), 0);
    EXPECT_GT(holes, 4096u / 4);
    EXPECT_LT(holes, 4096u * 3 / 4);
    const std::set<uint8_t> used(texture.pixels.begin(), texture.pixels.end());
    EXPECT_GE(used.size(), 128u);
}

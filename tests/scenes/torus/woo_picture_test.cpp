#include <gtest/gtest.h>

#include <set>

#include "data/show_pictures.h"
#include "formats/vek.h"
#include "scenes/torus/torus_fade.h"

TEST(WooPicture, IsA48By9TagInTheTorusColoursOverATransparentGround) {
    const Picture woo = makeWooPicture();
    EXPECT_EQ(woo.width, 48);
    EXPECT_EQ(woo.height, 9);
    EXPECT_NO_THROW(encodeVek(woo.width, woo.height, woo.palette, woo.pixels));

    Palette scene{};
    buildTorusPalette(scene);
    EXPECT_EQ(woo.palette, scene);

    const std::set<uint8_t> used(woo.pixels.begin(), woo.pixels.end());
    EXPECT_TRUE(used.contains(0)) << "no transparent pixels";
    EXPECT_TRUE(used.contains(255)) << "no white";
    EXPECT_GE(used.size(), 8u);
    // The edge rows and columns are transparent or rim, so the tag sits apart from the torus.
    for (int x = 0; x < woo.width; ++x) {
        EXPECT_LT(woo.pixels[x], 64) << x;
        EXPECT_LT(woo.pixels[8 * 48 + x], 64) << x;
    }
}

// The generated ring pictures suit the scene: one palette for all three, 0 only where see-through.
#include <gtest/gtest.h>

#include <set>

#include "data/show_pictures.h"

TEST(RingPictures, ShareTheShownPaletteAndAreTransparentAroundAndInsideTheRing) {
    const Picture shown = makeStuddedRingPicture();  // frelk4.vek: its palette is the one shown
    EXPECT_EQ(shown.palette[0] | shown.palette[1] | shown.palette[2], 0);
    for (Picture (*make)() :
         {makeGoldRingPicture, makeStripedRingPicture, makeStuddedRingPicture}) {
        const Picture ring = make();
        ASSERT_EQ(ring.width, 64);
        ASSERT_EQ(ring.height, 64);
        ASSERT_EQ(ring.pixels.size(), 64u * 64u);
        EXPECT_EQ(ring.palette, shown.palette);
        const auto at = [&ring](int x, int y) { return ring.pixels[y * 64 + x]; };
        for (int corner : {0, 63}) {
            EXPECT_EQ(at(corner, 0), 0);
            EXPECT_EQ(at(corner, 63), 0);
        }
        EXPECT_EQ(at(32, 32), 0);  // the hole
        EXPECT_NE(at(32, 8), 0);   // the top of the tube
        EXPECT_NE(at(8, 32), 0);   // its left side
        // Every colour used is a lit palette entry, with enough of them for the shading.
        std::set<uint8_t> used(ring.pixels.begin(), ring.pixels.end());
        used.erase(0);
        EXPECT_GE(used.size(), 24u);
        for (uint8_t entry : used) {
            EXPECT_NE(
                ring.palette[entry * 3] | ring.palette[entry * 3 + 1] | ring.palette[entry * 3 + 2],
                0)
                << int{entry};
        }
    }
}

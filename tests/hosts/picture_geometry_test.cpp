#include "hosts/sdl/picture_geometry.h"

#include <gtest/gtest.h>

TEST(PictureGeometry, PictureIsTheLargestCentred4By3Rectangle) {
    struct Case {
        PixelSize output;
        PixelRect picture;
    };
    for (const Case& c : {
             Case{{1280, 960}, {0, 0, 1280, 960}},      // exactly 4:3: no bars
             Case{{1920, 1080}, {240, 0, 1440, 1080}},  // wide: bars left and right
             Case{{1500, 960}, {110, 0, 1280, 960}},
             Case{{1280, 1100}, {0, 70, 1280, 960}},   // tall: bars above and below
             Case{{641, 480}, {0, 0, 640, 480}},       // an odd pixel stays on the right
             Case{{1001, 1000}, {0, 125, 1001, 750}},  // 4:3 of an odd width rounds down
             Case{{0, 0}, {0, 0, 0, 0}},               // minimised
         }) {
        EXPECT_EQ(pictureRect(c.output), c.picture) << c.output.width << "x" << c.output.height;
    }
}

TEST(PictureGeometry, SharpStageUsesTheLargestWholeFactorPerAxis) {
    struct Case {
        PixelSize frame;
        PixelSize picture;
        PixelSize stage;
    };
    for (const Case& c : {
             Case{{320, 200}, {1280, 960}, {1280, 800}},    // 4 x 4.8: linear covers the 0.8
             Case{{320, 200}, {1600, 1200}, {1600, 1200}},  // 5 x 6: whole, no filtering left
             Case{{640, 480}, {1280, 960}, {1280, 960}},
             Case{{640, 480}, {1440, 1080}, {1280, 960}}, Case{{720, 400}, {1280, 960}, {720, 800}},
             Case{{720, 400}, {640, 480}, {720, 400}},  // smaller than the frame: factor 1
         }) {
        EXPECT_EQ(sharpStageSize(c.frame, c.picture), c.stage)
            << c.frame.width << "x" << c.frame.height << " in " << c.picture.width << "x"
            << c.picture.height;
    }
}

TEST(PictureGeometry, DefaultWindowIsTheLargestMultipleOf640x480ThatFitsWithItsFrame) {
    struct Case {
        PixelSize usable;
        PixelSize window;
    };
    for (const Case& c : {
             Case{{1920, 1040}, {1280, 960}},  // 1080p less a panel
             Case{{1920, 1020}, {640, 480}},   // no room left for the title bar
             Case{{1600, 1200}, {1280, 960}},
             Case{{2560, 1400}, {1280, 960}},  // the height decides
             Case{{3840, 2100}, {2560, 1920}}, Case{{1366, 728}, {640, 480}},
             Case{{640, 480}, {640, 480}},  // too small for any margin: still one full 640x480
         }) {
        EXPECT_EQ(defaultWindowSize(c.usable), c.window)
            << c.usable.width << "x" << c.usable.height;
    }
}
